#pragma once

// Looks for what a scene shows in its graph. Header only, for the unit and the flow programs.

#include <string>

#include "plat/graph/FrameCache.h"
#include "plat/graph/Node.h"
#include "plat/graph/Sprite.h"
#include "ui/Toast.h"

namespace playtest {

// Whether node or any node below it is a sprite showing the atlas frame name (".png" added).
inline bool ShowsFrame(const plat::Node* node, const std::string& name) {
    const plat::SpriteFrame* frame = plat::FrameCache::instance().getSpriteFrame(name + ".png");
    if (!frame) return false;
    if (const auto* sprite = dynamic_cast<const plat::Sprite*>(node)) {
        if (sprite->isFrameDisplayed(frame)) return true;
    }
    for (const plat::Node* child : node->getChildren()) {
        if (ShowsFrame(child, name)) return true;
    }
    return false;
}

// The first toast among node's children, or null.
inline const CToast* ToastOf(const plat::Node* node) {
    for (const plat::Node* child : node->getChildren()) {
        if (const auto* toast = dynamic_cast<const CToast*>(child)) return toast;
    }
    return nullptr;
}

}  // namespace playtest
