#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "plat/system/Host.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace plat {

class Texture;
class VirtualClock;

// The parts of plat::Runtime that have no public class of their own. Internal to the
// platform: each is used only by the sources of its own subsystem.

struct ClockSetting {
    VirtualClock* virtualClock = nullptr;  // not owned; null: the real clock
};

struct HostHandlers {
    // Download workers of the hosts may log from their own thread.
    std::mutex mutex;
    Host::MessageHandler message;
    Host::LogHandler log;
};

// Makes handlers (not owned; null: the process's own) the ones plat::Host uses and returns
// those it used before. The host channel keeps the pointer itself because the tools link it
// and the atomic writer without the rest of the platform.
HostHandlers* useHostHandlers(HostHandlers* handlers);
// The handlers plat::Host uses now.
HostHandlers& hostHandlersInUse();

struct FileSettings {
    std::string root;
    std::string directory;
    std::string writable;
    bool popupNotify = true;
};

// A streaming SDL texture no Texture uses, kept for reuse (render/TexturePool.h).
struct SpareTexture {
    SDL_Texture* texture;
    int width;
    int height;
};

// The rendering device, every live Texture and the spare streaming textures, so that losing
// the device can drop their SDL textures before SDL frees the renderer under them. Ending it
// drops the textures, then the device when it was made here (an attached renderer belongs to
// its host).
struct DeviceState {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // owned together with renderer when offscreen
    bool owned = false;
    bool software = false;
    unsigned generation = 1;
    unsigned renderers = 1;  // changes each time the renderer is dropped
    unsigned changes = 1;    // what the screen shows changed; starts unlike any drawn count
    unsigned presented = 0;
    std::vector<Texture*> textures;
    std::vector<SpareTexture> spares;  // oldest first

    DeviceState() = default;
    ~DeviceState();
    DeviceState(const DeviceState&) = delete;
    DeviceState& operator=(const DeviceState&) = delete;
};

}  // namespace plat
