#pragma once

#include "plat/input/MenuItem.h"

namespace plat {

// A menu item made of three image nodes: normal, selected (shown while a touch holds the
// item) and disabled (shown while it is disabled). Missing selected or disabled images
// fall back to the normal one. The images become children of the item (retained by it),
// placed at its bottom left corner; the item's content size is the normal image's.
class MenuItemSprite : public MenuItem {
public:
    // Autoreleased; null without a normal image. Images must not have a parent yet.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  Handler handler = nullptr);

    // For subclasses that build their images first. False without a normal image.
    [[nodiscard]] bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                            Handler handler);

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }
    // Replaces one image (null removes it); the item keeps its content size from the
    // normal image.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();

    // Children of this node; the child list holds the references.
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace plat
