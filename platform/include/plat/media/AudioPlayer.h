#pragma once

#include <memory>
#include <string>

#include "plat/media/AudioBackend.h"
#include "plat/media/RecordingAudioBackend.h"

namespace plat {

// The simple audio player: one background track and fire-and-forget effects. File names are
// resource names or absolute paths. Rendering thread only.
class AudioPlayer {
public:
    // The player of the current plat::Runtime.
    static AudioPlayer& instance();

    // Replaces the backend (tests install a RecordingAudioBackend). Null puts back the default.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The backend in use; the SDL2_mixer one is made on first need. Owned by the player.
    AudioBackend& backend();

    void playBackgroundMusic(const std::string& path, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    void preloadEffect(const std::string& path);
    // Returns an effect id, 0 when nothing plays.
    unsigned playEffect(const std::string& path, bool loop);
    void stopAllEffects();
    // Shuts the backend down (device closed, sounds freed); the backend stays installed.
    void end();

private:
    friend class Runtime;
    AudioPlayer() = default;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace plat
