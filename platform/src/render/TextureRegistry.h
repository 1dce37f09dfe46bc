#pragma once

namespace plat {

class Texture;
struct DeviceState;

// Every live Texture, kept in the current runtime's device state, so that losing the
// rendering device can drop their SDL textures before SDL frees the renderer under them.
// Internal to the platform.
class TextureRegistry {
public:
    static void add(Texture* texture);
    static void remove(Texture* texture);
    static void dropAll(DeviceState& device);
};

}  // namespace plat
