#pragma once

#include <string>
#include <vector>

#include "plat/media/AudioBackend.h"

namespace plat {

// Plays nothing and records each call as a readable line, for tests and the headless host:
//   "music play background1.mp3 loop" / "... once", "music pause", "music resume",
//   "music stop", "effect preload click.wav", "effect play click.wav once" / "... loop",
//   "effects stop", "end".
class RecordingAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopAllEffects() override;
    void shutdown() override;

    const std::vector<std::string>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

private:
    std::vector<std::string> events_;
    unsigned nextEffectId_ = 1;
};

}  // namespace plat
