/*
 * Keeps one texture per image file, keyed by the full path FileUtils builds, so a relative name
 * and its absolute form share an entry. The map holds a reference to each texture while callers
 * get a bare pointer, which does not keep the texture alive once its entry is removed.
 */
#include "plat/render/TextureCache.h"

#include "plat/render/Texture.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Runtime.h"

namespace plat {

TextureCache& TextureCache::instance() { return Runtime::current().textures(); }

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string full = FileUtils::fullPathForFilename(path);
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second.get();
    RefPtr<Texture> texture(Texture::create());
    // Only a texture that loaded enters the map, so a failed path is tried again on the next call.
    if (!texture->initWithFile(full)) return nullptr;
    Texture* result = texture.get();
    textures_.emplace(full, std::move(texture));
    return result;
}

Texture* TextureCache::textureForKey(const std::string& path) const {
    auto it = textures_.find(FileUtils::fullPathForFilename(path));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::reloadAllTextures() {
    // A file that fails stays an empty texture (and says why); the others still reload.
    for (auto& entry : textures_) (void)entry.second->reload();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference: nobody else holds this texture.
        if (it->second->referenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace plat
