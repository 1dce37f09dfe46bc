#include "plat/input/MenuItem.h"

namespace plat {

MenuItem::MenuItem() { setAnchorPoint(Point(0.5f, 0.5f)); }

MenuItem* MenuItem::create(Handler handler) {
    auto* item = new MenuItem();
    item->handler_ = std::move(handler);
    item->autorelease();
    return item;
}

void MenuItem::activate() {
    if (!enabled_ || !handler_) return;
    // The handler may remove this item from its menu; keep it and the handler alive.
    RefPtr<MenuItem> self(this);
    Handler handler = handler_;
    handler(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

bool MenuItem::containsScenePoint(const Point& scenePoint) const {
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(scenePoint));
}

}  // namespace plat
