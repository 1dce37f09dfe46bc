/*
 * Shows one of up to three child nodes to match the state of a menu item. The state itself is kept
 * by MenuItem: the overrides here change it there first and then call updateImages(), which shows
 * the fitting image and hides the rest. The normal image is required at init and gives the item
 * its content size, and with it the area that takes touches.
 */
#include "plat/input/MenuItemSprite.h"

namespace plat {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Handler handler) {
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normal, selected, disabled, std::move(handler))) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          Handler handler) {
    if (!normal) return false;
    setHandler(std::move(handler));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// slot refers to the image member itself, so assigning it updates the item. Passing the node
// already held returns early and leaves it in the tree.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (slot == image) return;
    // The old image must leave the tree before slot is overwritten, as updateImages() could no
    // longer reach it to hide it.
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // Images cover the item's own rectangle exactly.
        image->setAnchorPoint(Point(0, 0));
        image->setPosition(Point(0, 0));
        addChild(image);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selected_, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::updateImages() {
    // Disabled outranks selected, and a state without its own image falls back to the normal one:
    // a selected item with no selected image keeps showing normal_.
    Node* shown = normal_;
    if (!isEnabled()) {
        if (disabled_) shown = disabled_;
    } else if (isSelected()) {
        if (selected_) shown = selected_;
    }
    for (Node* image : {normal_, selected_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace plat
