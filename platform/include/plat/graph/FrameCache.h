#pragma once

#include <map>
#include <string>

#include "plat/core/Ref.h"

namespace plat {

class SpriteFrame;

// Atlas frames by full name ("progressmark1.png"). The cache holds one reference
// to each frame; frames live until removed.
class FrameCache {
public:
    static FrameCache& instance();

    // Reads an XML property-list atlas (resolved with FileUtils::fullPathForFilename)
    // and adds its frames; the texture is the one the atlas names, in the atlas's
    // folder (the atlas name with ".png" when it names none). A frame name already
    // present is replaced. False when the atlas or its texture cannot be read.
    [[nodiscard]] bool addSpriteFramesWithFile(const std::string& plist);
    // Adds frame (retained) under name, replacing an earlier one.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame called name, or null. Not retained for the caller.
    SpriteFrame* getSpriteFrame(const std::string& name) const;
    void removeAllSpriteFrames();
    std::size_t size() const { return frames_.size(); }

private:
    friend class Runtime;
    FrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace plat
