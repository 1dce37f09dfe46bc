#pragma once

#include <map>
#include <string>

#include "plat/core/Ref.h"

namespace plat {

class Texture;

// File textures shared by path. The cache holds one reference to each.
class TextureCache {
public:
    static TextureCache& instance();

    // The texture of a picture file (resolved with FileUtils::fullPathForFilename),
    // loading it on first use; null when it cannot be read or decoded (the texture logs
    // why). Not retained for the caller.
    [[nodiscard]] Texture* addImage(const std::string& path);
    // The cached texture of path, or null.
    Texture* textureForKey(const std::string& path) const;
    // Reads every cached file again (after the rendering device was lost).
    void reloadAllTextures();
    // Drops textures only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }

private:
    friend class Runtime;
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace plat
