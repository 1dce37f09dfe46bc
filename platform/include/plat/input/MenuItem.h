#pragma once

#include <functional>

#include "plat/graph/Node.h"

namespace plat {

// A pressable node inside a Menu. The item is centred on its position (anchor 0.5, 0.5)
// and is hit-tested against its content rectangle in its own space, so the scale,
// rotation and anchors of every ancestor count.
class MenuItem : public Node {
public:
    // Called with the activated item.
    using Handler = std::function<void(MenuItem*)>;

    // Autoreleased; content size 0 until set.
    static MenuItem* create(Handler handler);

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Calls the handler when the item is enabled. The item stays alive during the call
    // even when the handler removes it.
    virtual void activate();
    // A touch holds the item / let go of it.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    // A disabled item takes no touches and is never activated.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Whether a scene point falls inside the item's content rectangle.
    bool containsScenePoint(const Point& scenePoint) const;
    // The item's content rectangle in its parent's space (axis-aligned bounds).
    Rect rect() const { return boundingBox(); }

protected:
    MenuItem();

private:
    Handler handler_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace plat
