/*
 * Lets one touch at a time choose among the items that are the menu's children. A touch that
 * begins on a usable item is claimed; while it moves, the item under it is the selected one, and
 * lifting it there activates that item. The menu receives touches from onEnter() until onExit(),
 * and letGo() is the one place that resets the tracking state.
 */
#include "plat/input/Menu.h"

#include <algorithm>

#include "plat/input/Touch.h"
#include "plat/input/TouchDispatcher.h"

namespace plat {

Menu::Menu() {
    setAnchorPoint(Point(0, 0));
    setPosition(Point(0, 0));
}

Menu::~Menu() { TouchDispatcher::instance().removeDelegate(this); }

Menu* Menu::create() {
    auto* menu = new Menu();
    menu->autorelease();
    return menu;
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    for (MenuItem* item : items) {
        if (item) menu->addChild(item);
    }
    return menu;
}

void Menu::onEnter() {
    Node::onEnter();
    // The last argument makes the menu swallow touches: once it claims one, the dispatcher does
    // not offer it to the handlers that follow.
    TouchDispatcher::instance().addTargetedDelegate(this, touchPriority_, true);
}

void Menu::onExit() {
    TouchDispatcher::instance().removeDelegate(this);
    // A removed delegate gets no cancel for a touch it still holds. Without this the item would
    // stay selected, and tracking_ would make touchBegan() refuse every later touch.
    letGo();
    Node::onExit();
}

// A hidden ancestor hides the menu as well, so its own flag is not enough.
bool Menu::visibleInTree() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemAt(const Point& scenePoint) const {
    // Draw order is z, then order of adding; the topmost item is the last drawn.
    std::vector<Node*> order(getChildren().begin(), getChildren().end());
    std::stable_sort(order.begin(), order.end(),
                     [](const Node* a, const Node* b) { return a->getZOrder() < b->getZOrder(); });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->containsScenePoint(scenePoint)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::letGo() {
    if (held_) held_->unselected();
    held_ = nullptr;
    tracking_ = false;
    touchId_ = -1;
}

bool Menu::touchBegan(Touch* touch) {
    if (tracking_ || !enabled_ || !visibleInTree()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    held_.reset(item);
    item->selected();
    tracking_ = true;
    touchId_ = touch->getId();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    MenuItem* item = itemAt(touch->getLocation());
    if (item == held_.get()) return;
    if (held_) held_->unselected();
    // Becomes null when the finger slides off the items. tracking_ stays set, so sliding onto an
    // item again selects it.
    held_.reset(item);
    if (item) item->selected();
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    // letGo() clears held_, so a copy is needed. Resetting first also means the handler finds the
    // menu ready for a new touch.
    RefPtr<MenuItem> held = held_;
    letGo();
    // The item must still be under the finger, enabled and visible when it is let go.
    if (held && itemAt(touch->getLocation()) == held.get()) {
        // The handler may drop the last other reference to this menu; this one keeps it alive
        // until activate() returns.
        RefPtr<Menu> self(this);
        held->activate();
    }
}

void Menu::touchCancelled(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    letGo();
}

}  // namespace plat
