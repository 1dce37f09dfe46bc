#pragma once

#include <memory>

namespace plat {

class AudioPlayer;
class AutoreleasePool;
class Director;
class FrameCache;
class KeyDispatcher;
class TextureCache;
class TouchDispatcher;
class View;
struct ClockSetting;
struct DeviceState;
struct FileSettings;
struct HostHandlers;

// Everything the platform keeps for the life of a game, in one owned object. The members
// are made in the order below, each over what it needs, and end in the reverse order: the
// director ends its scenes first, while the caches, the pool and the device their nodes
// still reach are there; the clock and the host's handlers go last. The text raster's open
// fonts (a cache of the process) are closed with it.
//
// A host makes one before it installs anything (renderer, audio backend, handlers, clock)
// and ends it before it shuts SDL down. The classes' instance() accessors return the
// members of the current runtime: the one made last of those alive. Code that never makes
// one (a short test, a tool) gets one for the process, made on first use and never ended.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();

    ClockSetting& clock() { return *clock_; }
    FileSettings& files() { return *files_; }
    DeviceState& device() { return *device_; }
    AutoreleasePool& pool() { return *pool_; }
    AudioPlayer& audio() { return *audio_; }
    TextureCache& textures() { return *textures_; }
    FrameCache& frames() { return *frames_; }
    KeyDispatcher& keys() { return *keys_; }
    TouchDispatcher& touches() { return *touches_; }
    View& view() { return *view_; }
    Director& director() { return *director_; }

private:
    struct ProcessWide {};
    // The process's own runtime leaves the host channel's process-wide handlers in place, so
    // handlers installed before it was first needed stay.
    explicit Runtime(ProcessWide);

    // Makes the runtime current for as long as its members live, then hands back to the
    // one that was current before.
    struct Current {
        explicit Current(Runtime* self);
        ~Current();
        Runtime* self;
        Runtime* previous;
    };

    Current current_;
    std::unique_ptr<ClockSetting> clock_;     // real time unless a virtual clock is installed
    std::unique_ptr<HostHandlers> host_;      // where messages and log lines go
    bool installedHost_ = false;              // false for the process's own runtime
    HostHandlers* previousHost_ = nullptr;    // in use before host_, restored at the end
    std::unique_ptr<FileSettings> files_;     // resource root, writable folder
    std::unique_ptr<DeviceState> device_;     // the rendering device and its live textures
    std::unique_ptr<AutoreleasePool> pool_;   // drained by the director every frame
    std::unique_ptr<AudioPlayer> audio_;      // music and effects through its backend
    std::unique_ptr<TextureCache> textures_;  // file textures by path
    std::unique_ptr<FrameCache> frames_;      // atlas frames, holding their textures
    std::unique_ptr<KeyDispatcher> keys_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<View> view_;  // design size to surface pixels
    // With its scheduler and action manager; its scenes reach everything above.
    std::unique_ptr<Director> director_;
};

}  // namespace plat
