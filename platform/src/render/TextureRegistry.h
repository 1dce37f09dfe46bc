#pragma once

namespace plat {

class Texture;

// Every live Texture, so that losing the rendering device can drop their SDL
// textures before SDL frees the renderer under them. Internal to the platform.
class TextureRegistry {
public:
    static void add(Texture* texture);
    static void remove(Texture* texture);
    static void dropAll();
};

}  // namespace plat
