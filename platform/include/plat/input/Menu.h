#pragma once

#include <vector>

#include "plat/graph/Node.h"
#include "plat/input/MenuItem.h"
#include "plat/input/TargetedTouchDelegate.h"

namespace plat {

// Holds MenuItems as its children and turns touches into activations. While it is part
// of a running scene it is a targeted touch delegate at kTouchPriority that swallows what
// it claims. A touch that begins on an enabled, visible item holds it (selected image);
// moving off the item lets go of it, moving onto another item holds that one; the item
// under the finger when the touch ends is activated. Position (0, 0) and anchor (0, 0)
// by default, so item positions are in the menu's parent's points.
class Menu : public Node, public TargetedTouchDelegate {
public:
    static constexpr int kTouchPriority = -128;

    // Autoreleased, empty.
    static Menu* create();
    // Autoreleased, with the given items (null entries skipped).
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    ~Menu() override;

    // The priority it registers with when it enters a running scene (kTouchPriority by
    // default); a menu over other menus, such as a dialog's, takes a lower one.
    void setTouchPriority(int priority) { touchPriority_ = priority; }
    int getTouchPriority() const { return touchPriority_; }

    // A disabled menu claims no touches.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item a touch currently holds, or null.
    MenuItem* selectedItem() const { return held_.get(); }

    void onEnter() override;
    void onExit() override;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

protected:
    Menu();

private:
    // The topmost enabled, visible item child under the scene point, or null.
    MenuItem* itemAt(const Point& scenePoint) const;
    bool visibleInTree() const;
    void letGo();

    RefPtr<MenuItem> held_;
    int touchId_ = -1;
    bool tracking_ = false;
    bool enabled_ = true;
    int touchPriority_ = kTouchPriority;
};

}  // namespace plat
