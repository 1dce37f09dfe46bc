/*
 * Queues audio calls as closures until release, then replays them in order on the wrapped backend
 * and passes later calls straight through. playEffect cannot wait, since it returns a value, so it
 * triggers the release itself.
 */
#include "plat/media/HeldAudioBackend.h"

#include <cassert>
#include <utility>

namespace plat {

HeldAudioBackend::HeldAudioBackend(std::unique_ptr<AudioBackend> inner) : inner_(std::move(inner)) {
    assert(inner_ && "HeldAudioBackend needs the backend it holds calls for");
}

void HeldAudioBackend::release() {
    if (released_) return;
    // Set before the replay, so that a nested release returns at once.
    released_ = true;
    // A held call cannot add more, since the backend it reaches is the real one.
    for (const auto& call : held_) call(*inner_);
    held_.clear();
    held_.shrink_to_fit();
}

void HeldAudioBackend::pass(std::function<void(AudioBackend&)> call) {
    if (released_) {
        call(*inner_);
    } else {
        held_.push_back(std::move(call));
    }
}

void HeldAudioBackend::playMusic(const std::string& path, bool loop) {
    // The path is captured by value, because a held call can run after the caller's string is
    // gone.
    pass([path, loop](AudioBackend& b) { b.playMusic(path, loop); });
}

void HeldAudioBackend::pauseMusic() {
    pass([](AudioBackend& b) { b.pauseMusic(); });
}

void HeldAudioBackend::resumeMusic() {
    pass([](AudioBackend& b) { b.resumeMusic(); });
}

void HeldAudioBackend::stopMusic() {
    pass([](AudioBackend& b) { b.stopMusic(); });
}

void HeldAudioBackend::preloadEffect(const std::string& path) {
    pass([path](AudioBackend& b) { b.preloadEffect(path); });
}

unsigned HeldAudioBackend::playEffect(const std::string& path, bool loop) {
    // Held calls run first, which keeps the effect in its place in the order.
    release();
    return inner_->playEffect(path, loop);
}

void HeldAudioBackend::stopAllEffects() {
    pass([](AudioBackend& b) { b.stopAllEffects(); });
}

void HeldAudioBackend::shutdown() {
    // Calls still held are dropped, not played.
    held_.clear();
    inner_->shutdown();
}

}  // namespace plat
