/*
 * Tracks live textures in an unordered list on the device state, so that dropAll() can tell each
 * one to let go of its device texture.
 */
#include "render/TextureRegistry.h"

#include <algorithm>
#include <vector>

#include "plat/render/Texture.h"
#include "plat/system/Runtime.h"
#include "system/RuntimeParts.h"

namespace plat {

namespace {
std::vector<Texture*>& live() { return Runtime::current().device().textures; }
}  // namespace

void TextureRegistry::add(Texture* texture) { live().push_back(texture); }

void TextureRegistry::remove(Texture* texture) {
    auto& all = live();
    auto it = std::find(all.begin(), all.end(), texture);
    if (it == all.end()) return;
    *it = all.back();
    // The last entry has filled the gap, so removal shifts nothing but does not keep the order.
    all.pop_back();
}

void TextureRegistry::dropAll(DeviceState& device) {
    for (Texture* texture : device.textures) texture->dropDeviceTexture();
}

}  // namespace plat
