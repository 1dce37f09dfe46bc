/*
 * Plays nothing; each playback call, and shutdown, instead appends a line of text to events_, so
 * the list holds the calls in order.
 */
#include "plat/media/RecordingAudioBackend.h"

namespace plat {
namespace {
// Playing "a.ogg" as looping music records "music play a.ogg loop".
const char* loopWord(bool loop) { return loop ? " loop" : " once"; }
}  // namespace

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    events_.push_back("music play " + path + loopWord(loop));
}
void RecordingAudioBackend::pauseMusic() { events_.push_back("music pause"); }
void RecordingAudioBackend::resumeMusic() { events_.push_back("music resume"); }
void RecordingAudioBackend::stopMusic() { events_.push_back("music stop"); }
void RecordingAudioBackend::preloadEffect(const std::string& path) {
    events_.push_back("effect preload " + path);
}
unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop) {
    events_.push_back("effect play " + path + loopWord(loop));
    // Each play takes a new id, even for a path played before.
    return nextEffectId_++;
}
void RecordingAudioBackend::stopAllEffects() { events_.push_back("effects stop"); }
void RecordingAudioBackend::shutdown() { events_.push_back("end"); }

}  // namespace plat
