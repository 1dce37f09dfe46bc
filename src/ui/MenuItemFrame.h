#pragma once

#include <functional>

#include "foundation/Delegate.h"
#include "plat/input/MenuItemSprite.h"

namespace plat {
class Sprite;
}

// The game's button. Its images come from a picture file (".png"/".jpg" name) or from the
// atlas frames name1.png (normal), name2.png (selected) and name3.png (disabled), with
// name.png standing in for a missing normal frame.
class CMenuItemFrame : public plat::MenuItemSprite {
public:
    // Autoreleased; null when no normal image is found. At most three images are looked
    // up; an imageCount below 1 finds none. handler gets the item as sender; target is not
    // owned and must outlive the item.
    template <class T>
    static CMenuItemFrame* itemFromNormalFrame(const char* name, T* target,
                                               void (T::*handler)(plat::Ref*), int imageCount) {
        return itemFromNormalFrame(
            name, std::function<void(plat::Ref*)>(fund::Bind0(target, handler)), imageCount);
    }
    static CMenuItemFrame* itemFromNormalFrame(const char* name,
                                               std::function<void(plat::Ref*)> handler,
                                               int imageCount);

    // The touch rectangle in the parent's points: the normal image's size centred on the
    // item's position.
    plat::Rect GetRect() const;
    // The normal image. Owned by the item.
    plat::Sprite* GetSprite() const { return images[0]; }

private:
    CMenuItemFrame() = default;
    void FindImages(const char* name, int imageCount);

    plat::Rect rect;
    // Normal, selected, disabled (each may be null); children of the item once it is set up.
    plat::Sprite* images[3] = {nullptr, nullptr, nullptr};
};
