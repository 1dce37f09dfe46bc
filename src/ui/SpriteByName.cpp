/*
 * Picks the source of a sprite by the name's ending alone: picture names load a file, the rest go
 * to the frame manager.
 */
#include "ui/SpriteByName.h"

#include <cstring>

#include "foundation/FrameMgr.h"
#include "plat/graph/Sprite.h"

namespace fund {

namespace {

bool EndsWith(const char* text, const char* suffix) {
    const std::size_t length = std::strlen(text);
    const std::size_t suffixLength = std::strlen(suffix);
    // Length is tested first because the unsigned subtraction would wrap: "a" against ".png" is 1
    // - 4.
    return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

}  // namespace

bool IsPictureFileName(const char* name) {
    return EndsWith(name, ".png") || EndsWith(name, ".jpg");
}

plat::Sprite* CreateSpriteByName(const char* name) {
    if (IsPictureFileName(name)) return plat::Sprite::create(name);
    return plat::Sprite::createWithSpriteFrame(CFrameMgr::Instance()->GetFrame(name));
}

}  // namespace fund
