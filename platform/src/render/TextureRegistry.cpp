#include "render/TextureRegistry.h"

#include <algorithm>
#include <vector>

#include "plat/render/Texture.h"

namespace plat {

namespace {
std::vector<Texture*>& live() {
    static std::vector<Texture*>* textures = new std::vector<Texture*>();
    return *textures;
}
}  // namespace

void TextureRegistry::add(Texture* texture) { live().push_back(texture); }

void TextureRegistry::remove(Texture* texture) {
    auto& all = live();
    auto it = std::find(all.begin(), all.end(), texture);
    if (it == all.end()) return;
    *it = all.back();
    all.pop_back();
}

void TextureRegistry::dropAll() {
    for (Texture* texture : live()) texture->dropDeviceTexture();
}

}  // namespace plat
