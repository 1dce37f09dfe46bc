#pragma once

#include <string>

// The two player options, kept in "options.dat" (music byte, effects byte) in the platform's
// private writable folder.
class CGOptions {
public:
    // Created with both options on, then loads the file.
    static CGOptions* Instance();

    bool GetMusic() const { return music; }
    bool GetSoundFx() const { return soundFx; }
    // Inverts the music option and starts or stops the music at once.
    void ToggleMusic();
    // Inverts the effects option; effects already playing go on.
    void ToggleSoundFx();
    // File name = the platform's writable path + name.
    void SetFileName(const char* name);
    const std::string& GetFileName() const { return fileName; }
    // False (options kept) when the file is missing; a one-byte file sets only music.
    bool Load();
    // Writes both bytes, only once an option was toggled in this process.
    bool Save();

private:
    CGOptions();

    bool music = true;
    bool soundFx = true;
    bool changed = false;
    std::string fileName;
};
