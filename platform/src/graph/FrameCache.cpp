/*
 * Keeps sprite frames by name and fills itself from atlas plists. Loading reads the plist, works
 * out which picture belongs to it, gets the texture from the TextureCache and creates frames from
 * the records. If the plist or the picture cannot be loaded, the result is false and no frame has
 * been added.
 */
#include "plat/graph/FrameCache.h"

#include "plat/graph/SpriteFrame.h"
#include "plat/media/AtlasPlist.h"
#include "plat/render/Texture.h"
#include "plat/render/TextureCache.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Runtime.h"

namespace plat {

FrameCache& FrameCache::instance() { return Runtime::current().frames(); }

bool FrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string full = FileUtils::fullPathForFilename(plist);
    const std::vector<unsigned char> data = FileUtils::getFileData(full);
    if (data.empty()) return false;
    AtlasDescription atlas;
    if (!parseAtlasPlist(std::string(data.begin(), data.end()), atlas)) return false;

    const std::size_t slash = full.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    std::string textureName = atlas.textureFileName;
    if (textureName.empty()) {
        // Without a named picture the plist's own name is used, cut at its last dot:
        // atlas.v2.plist gives atlas.v2.png.
        const std::string base = full.substr(folder.size());
        const std::size_t dot = base.rfind('.');
        textureName = (dot == std::string::npos ? base : base.substr(0, dot)) + ".png";
    }
    // The atlas names its picture relative to its own folder.
    const std::string texturePath = textureName[0] == '/' ? textureName : folder + textureName;
    Texture* texture = TextureCache::instance().addImage(texturePath);
    if (!texture) return false;

    for (const AtlasFrameRecord& record : atlas.frames) {
        if (SpriteFrame* frame = SpriteFrame::create(texture, record.frame, record.rotated,
                                                     record.offset, record.sourceSize))
            addSpriteFrame(frame, record.name);
    }
    return true;
}

void FrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // A frame already stored under this name is replaced, so the last one added wins.
    if (frame) frames_[name].reset(frame);
}

// Gives null for an unknown name. The caller gets no reference of its own and must retain the
// frame to keep it past its removal or replacement.
SpriteFrame* FrameCache::getSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void FrameCache::removeAllSpriteFrames() { frames_.clear(); }

}  // namespace plat
