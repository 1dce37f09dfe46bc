#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plat/media/AudioBackend.h"

namespace plat {

// Keeps what the game asks of sound until release(), then hands it to the real backend in the
// same order, so a window or page shows its first screens without waiting for the audio
// device to open and the effects to decode. An effect played while held releases at once:
// a sound the player caused is never dropped.
class HeldAudioBackend : public AudioBackend {
public:
    // Owns `inner`, which must not be null.
    explicit HeldAudioBackend(std::unique_ptr<AudioBackend> inner);

    // Hands the held calls over and passes every later one straight on; again is a no-op.
    void release();
    bool released() const { return released_; }

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopAllEffects() override;
    // Forgets the held calls (they would only open the device to close it) and shuts the real
    // backend down; still held until release().
    void shutdown() override;

private:
    void pass(std::function<void(AudioBackend&)> call);

    std::unique_ptr<AudioBackend> inner_;
    std::vector<std::function<void(AudioBackend&)>> held_;
    bool released_ = false;
};

}  // namespace plat
