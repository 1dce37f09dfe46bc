/*
 * Forwards music and effect calls to an AudioBackend that the player owns. Unless setBackend has
 * supplied one, the first call that needs a backend creates a MixerAudioBackend.
 */
#include "plat/media/AudioPlayer.h"

#include "plat/media/MixerAudioBackend.h"
#include "plat/system/Runtime.h"

namespace plat {

AudioPlayer& AudioPlayer::instance() { return Runtime::current().audio(); }

void AudioPlayer::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
}

// A null backend_ means none chosen yet, so after setBackend(nullptr) the next call builds the
// default again.
AudioBackend& AudioPlayer::backend() {
    if (!backend_) backend_ = std::make_unique<MixerAudioBackend>();
    return *backend_;
}

void AudioPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    backend().playMusic(path, loop);
}
void AudioPlayer::pauseBackgroundMusic() { backend().pauseMusic(); }
void AudioPlayer::resumeBackgroundMusic() { backend().resumeMusic(); }
void AudioPlayer::stopBackgroundMusic() { backend().stopMusic(); }
void AudioPlayer::preloadEffect(const std::string& path) { backend().preloadEffect(path); }
unsigned AudioPlayer::playEffect(const std::string& path, bool loop) {
    return backend().playEffect(path, loop);
}
void AudioPlayer::stopAllEffects() { backend().stopAllEffects(); }
void AudioPlayer::end() {
    // Uses backend_ directly, as backend() would create a mixer just to shut it down.
    if (backend_) backend_->shutdown();
}

}  // namespace plat
