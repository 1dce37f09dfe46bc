#pragma once

namespace plat {
class Sprite;
}

// Something that packs JPEG pictures into atlas textures and shows each one as a sprite.
class ImagePackageInterface {
public:
    virtual ~ImagePackageInterface() = default;
    // Packs the picture `name` (a path given to CImage::Load) at full size.
    virtual bool AddJpg(const char* name) = 0;
    // Packs the picture reduced by `factor` in each direction.
    virtual bool AddJpg(const char* name, int factor) = 0;
    // A new autoreleased sprite of the packed picture, or null.
    virtual plat::Sprite* CreateSprite(const char* name) = 0;
};
