#pragma once

#include <string>

// The one place that plays sound: background music and effects, as the options allow.
class CAudio {
public:
    // Created on first use; preloads the effects (click, slide, victory, hit, placed).
    static CAudio* Instance();
    ~CAudio();

    // Remembers the track; plays it only while the music option is on.
    void PlayMusic(const char* file, bool loop);
    // The game's looping background track.
    void StartMusic();
    // Off stops the music; on restarts the remembered track from its beginning, if any.
    void TurnMusic(bool on);
    // Plays an effect while the effects option is on.
    void PlaySoundFx(const char* file, bool loop);
    void ButtonClick();
    void Slide();
    void Hit();
    // A tile has just reached its right place.
    void Placed();
    void Victory();
    // Background: effects stop, music pauses. Foreground: music resumes, effects do not.
    void Pause();
    void Resume();

    const std::string& GetCurrentMusic() const { return currentMusic; }

private:
    CAudio();

    std::string currentMusic;
};
