#pragma once

#include <map>
#include <string>

#include "plat/media/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace plat {

// Sound through SDL2_mixer. The device opens on first use; when it cannot open (no sound card)
// every call is a silent no-op, and so is a file that is missing or cannot be decoded.
class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend() = default;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;
    ~MixerAudioBackend() override;

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopAllEffects() override;
    void shutdown() override;

    // True once the audio device is open (opens it if not tried yet).
    bool isOpen();
    // True while a track plays or is paused.
    bool isMusicPlaying() const;
    bool isMusicPaused() const;

private:
    bool ensureOpen();
    Mix_Chunk* effect(const std::string& path);

    enum class State { kUntried, kOpen, kFailed };
    State state_ = State::kUntried;
    bool ownsAudioSubsystem_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::map<std::string, Mix_Chunk*> effects_;
};

}  // namespace plat
