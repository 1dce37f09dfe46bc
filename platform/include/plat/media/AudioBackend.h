#pragma once

#include <string>

namespace plat {

// What actually makes sound. The player hands names over unchanged; a backend that reads
// files resolves them as resources (FileUtils::fullPathForFilename).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `path` as the one background track, replacing what was playing.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    // Continues a paused track where it stopped.
    virtual void resumeMusic() = 0;
    // Stops the track; its data may stay loaded.
    virtual void stopMusic() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    // Fire-and-forget effect; returns an id, 0 when nothing plays.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopAllEffects() = 0;
    // Releases the device and all loaded sounds; a later call may open them again.
    virtual void shutdown() = 0;
};

}  // namespace plat
