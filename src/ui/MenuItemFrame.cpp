/*
 * Builds a button by finding its images first and handing them to the menu item base second.
 * FindImages fills the image array and the touch rectangle, the factory initialises the base from
 * that array, and GetRect later centres the stored size on the item's current position.
 */
#include "ui/MenuItemFrame.h"

#include <algorithm>
#include <string>

#include "foundation/FrameMgr.h"
#include "plat/graph/Sprite.h"
#include "ui/SpriteByName.h"

CMenuItemFrame* CMenuItemFrame::itemFromNormalFrame(const char* name,
                                                    std::function<void(plat::Ref*)> handler,
                                                    int imageCount) {
    // Loads the atlas before the first lookup.
    CFrameMgr::Instance();
    auto* item = new CMenuItemFrame();
    item->FindImages(name, imageCount);
    plat::Sprite* const* images = item->images;
    auto call = [handler](plat::MenuItem* sender) { handler(sender); };
    // On failure the reference from new is released here; on success it goes to the autorelease
    // pool.
    if (!item->initWithNormalSprite(images[0], images[1], images[2], call)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

void CMenuItemFrame::FindImages(const char* name, int imageCount) {
    if (fund::IsPictureFileName(name)) {
        images[0] = plat::Sprite::create(name);
    } else {
        // The array has three slots, so an imageCount of 5 is cut to 3.
        const int count = std::min(imageCount, 3);
        for (int i = 1; i <= count; ++i) {
            const std::string numbered = std::string(name) + std::to_string(i);
            plat::SpriteFrame* frame = CFrameMgr::Instance()->GetFrame(numbered.c_str());
            // Only the normal image has a fallback without a number.
            if (!frame && i == 1) frame = CFrameMgr::Instance()->GetFrame(name);
            // For "Ok" the slots take "Ok1", "Ok2" and "Ok3" in order.
            images[i - 1] = plat::Sprite::createWithSpriteFrame(frame);
        }
    }
    if (images[0]) {
        const plat::Size& size = images[0]->getContentSize();
        rect = plat::Rect(0, 0, size.width, size.height);
    }
}

plat::Rect CMenuItemFrame::GetRect() const {
    const plat::Point& position = getPosition();
    // A 100 by 40 image at (50, 60) gives a rectangle with its origin at (0, 40).
    return plat::Rect(position.x - rect.size.width / 2, position.y - rect.size.height / 2,
                      rect.size.width, rect.size.height);
}
