/*
 * Holds the scene tree: a node owns its children by reference, places them through its transform
 * and draws them in order. Setters store a value and mark what changed; visit() later brings the
 * world transform, opacity and draw order up to date and draws. What a node draws is a list of
 * items, the children in drawOrder_ with the node itself at ownItem_, and changedFrom_ is the
 * first item changed since the last visit. Nodes with many children use that to reuse kept calls.
 * onEnter and onExit resume and pause the actions and updates of a subtree.
 */
#include "plat/graph/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <typeinfo>

#include "plat/graph/ActionManager.h"
#include "plat/graph/Actions.h"
#include "plat/graph/Director.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/Renderer.h"
#include "render/KeptCalls.h"

namespace plat {

namespace {

// Sets field to value; true (and the next frame is drawn) when that changed it.
template <class T>
bool change(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    RenderDevice::markChanged();
    return true;
}

constexpr unsigned kNothingChanged = ~0u;

// A node with fewer children drawn is visited whole: keeping its calls saves less than it costs.
constexpr std::size_t kKeptFrom = 8;

unsigned nextArrival() {
    static unsigned counter = 0;
    return ++counter;
}

}  // namespace

Node* Node::create() {
    Node* node = new Node();
    node->autorelease();
    return node;
}

Node::Node() = default;

// A child may outlive this node if something else holds it, so its parent_ is cleared before the
// release.
Node::~Node() {
    Director& director = Director::instance();
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleUpdate(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::addChild(Node* child) {
    if (child) addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->tag_);
}

// Takes a reference to the child. A null child, one that has a parent, or the node itself is
// refused. arrival_ is renewed on each add, so a child added again goes after its siblings of
// equal zOrder.
void Node::addChild(Node* child, int zOrder, int tag) {
    assert(child && "addChild needs a node");
    assert(!child->parent_ && "the child already has a parent: remove it first");
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    child->transformChanged();
    children_.push_back(child);
    drawOrderDirty_ = true;
    // Without children this node was left out of its parent's draw order.
    if (parent_ && children_.size() == 1) parent_->drawOrderDirty_ = true;
    RenderDevice::markChanged();
    markChangedFrom(0);
    if (running_) child->onEnter();
}

// The child must already be out of children_. Its onExit and cleanup run while parent_ is still
// set, and the release comes last because it may destroy the child.
void Node::detachChild(Node* child, bool cleanupChild) {
    if (child->running_) child->onExit();
    if (cleanupChild) child->cleanup();
    child->parent_ = nullptr;
    drawOrderDirty_ = true;
    RenderDevice::markChanged();
    markChangedFrom(0);
    child->release();
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    // A child removed during a visit must not be drawn from the stale order.
    drawOrder_.erase(std::remove(drawOrder_.begin(), drawOrder_.end(), child), drawOrder_.end());
    detachChild(child, cleanupChild);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanupChild);
}

// The node may be destroyed when this returns, if the parent held the last reference.
void Node::removeFromParent(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

// The children are moved out first, so hooks that add or remove children do not disturb the loop.
void Node::removeAllChildren(bool cleanupChildren) {
    std::vector<Node*> old;
    old.swap(children_);
    drawOrder_.clear();
    for (Node* child : old) detachChild(child, cleanupChildren);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::setPosition(const Point& position) {
    if (change(position_, position)) transformChanged();
}

void Node::setAnchorPoint(const Point& anchor) {
    if (change(anchor_, anchor)) transformChanged();
}

Point Node::getAnchorPointInPoints() const {
    return Point(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

void Node::setContentSize(const Size& size) {
    if (change(contentSize_, size)) transformChanged();
}

void Node::setScale(float scale) {
    const bool x = change(scaleX_, scale);
    // change() on scaleY_ stands first in the test, so it runs even when x is already true.
    if (change(scaleY_, scale) || x) transformChanged();
}

void Node::setScaleX(float scaleX) {
    if (change(scaleX_, scaleX)) transformChanged();
}

void Node::setScaleY(float scaleY) {
    if (change(scaleY_, scaleY)) transformChanged();
}

void Node::setRotation(float degrees) {
    if (change(rotation_, degrees)) transformChanged();
}

void Node::setZOrder(int zOrder) {
    if (!change(zOrder_, zOrder) || !parent_) return;
    parent_->drawOrderDirty_ = true;
    // A new order shifts the item indexes, so the whole parent is marked.
    parent_->markChangedFrom(0);
}

// While the node is not running, a first action is added paused; onEnter resumes it.
Action* Node::runAction(Action* action) {
    assert(action && "runAction needs an action");
    if (!action) return nullptr;
    Director::instance().getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    Director::instance().getActionManager().removeAction(action);
}

void Node::stopAllActions() {
    Director::instance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::finishActionsByTag(int tag) {
    Director::instance().getActionManager().finishActionsByTag(this, tag);
}

std::size_t Node::numberOfRunningActions() const {
    return Director::instance().getActionManager().numberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate(int priority) {
    Director::instance().getScheduler().scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() { Director::instance().getScheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::setVisible(bool visible) {
    if (change(visible_, visible)) changedInParent();
}

void Node::setOpacity(std::uint8_t opacity) {
    if (change(opacity_, opacity)) changedInParent();
}

void Node::drawingChanged() {
    RenderDevice::markChanged();
    markChangedFrom(ownItem_);
}

// Records the first changed item here, then this node's own index in its parent, and so on
// upwards. It stops at a node already marked at that item or an earlier one. If changedFrom_ is 5
// and item 2 changes, it becomes 2; a change to item 7 would alter nothing.
void Node::markChangedFrom(unsigned item) {
    for (Node* node = this; node && item < node->changedFrom_; node = node->parent_) {
        node->changedFrom_ = item;
        item = node->drawIndex_;
    }
}

// Marks from the parent upwards; the node itself finds a new transform or opacity in
// updateWorld().
void Node::changedInParent() {
    if (parent_) parent_->markChangedFrom(drawIndex_);
}

// The position is where the anchor point lands, so the transformed anchor is subtracted from it. A
// 100 x 50 node with anchor (0.5, 0.5) at (200, 100), unrotated and unscaled, gets tx = 150 and ty
// = 75. The result is kept until localDirty_ is set again.
const AffineTransform& Node::nodeToParentTransform() const {
    if (localDirty_) {
        const float radians = rotation_ * float(M_PI) / 180.0f;
        // Clockwise on screen is a negative angle in y-up space.
        const float cs = std::cos(radians);
        const float sn = -std::sin(radians);
        AffineTransform& t = local_;
        t.a = cs * scaleX_;
        t.b = sn * scaleX_;
        t.c = -sn * scaleY_;
        t.d = cs * scaleY_;
        const Point anchor = getAnchorPointInPoints();
        t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
        localDirty_ = false;
    }
    return local_;
}

// Built from the parents each time, not from world_, which is as old as the last visit.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return nodeToWorldTransform().inverted().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// running_ is set before the children enter, so a child added by one of their hooks is entered by
// addChild; the test of the child's running_ keeps it from entering twice.
void Node::onEnter() {
    running_ = true;
    Director& director = Director::instance();
    director.getActionManager().resumeTarget(this);
    director.getScheduler().resumeTarget(this);
    // A child may remove siblings from its onEnter; walk a snapshot that holds them.
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : snapshot)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

// Children leave first, the reverse of onEnter, and the node still counts as running while they
// do.
void Node::onExit() {
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : snapshot)
        if (child->parent_ == this && child->running_) child->onExit();
    Director& director = Director::instance();
    director.getActionManager().pauseTarget(this);
    director.getScheduler().pauseTarget(this);
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleUpdate();
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : snapshot) child->cleanup();
}

void Node::draw(Renderer&) {}

// The exact type is tested, since a subclass may draw something itself.
bool Node::drawsNothing() const { return children_.empty() && typeid(*this) == typeid(Node); }

void Node::sortChildren() {
    drawOrder_.clear();
    // Each piece of a board holds an empty node for its group: not visiting those halves the
    // visits of a still board.
    for (Node* child : children_)
        if (!child->drawsNothing()) drawOrder_.push_back(child);
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* l, const Node* r) {
        return l->zOrder_ != r->zOrder_ ? l->zOrder_ < r->zOrder_ : l->arrival_ < r->arrival_;
    });
    drawOrderDirty_ = false;
    // Children left out of drawOrder_ keep index 0, so a mark coming up through one covers the
    // whole parent.
    for (Node* child : children_) child->drawIndex_ = 0;
    ownItem_ = 0;
    while (ownItem_ < drawOrder_.size() && drawOrder_[ownItem_]->zOrder_ < 0) ++ownItem_;
    // With zOrders -1, 0 and 2, ownItem_ is 1 and the children get indexes 0, 2 and 3.
    for (std::size_t i = 0; i < drawOrder_.size(); ++i)
        drawOrder_[i]->drawIndex_ = unsigned(i < ownItem_ ? i : i + 1);
}

// The two flags are cleared apart: asking for the transform between frames clears localDirty_,
// while world_ still has to be worked out at the next visit. Descendants are not touched; they
// notice a different parentWorld when visited.
void Node::transformChanged() {
    localDirty_ = worldDirty_ = true;
    changedInParent();
}

bool Node::updateWorld(const AffineTransform& parentWorld, float parentOpacity) {
    // Opacity multiplies down the tree: 51 under a parent at 0.5 gives 0.1.
    const float opacity = parentOpacity * (opacity_ / 255.0f);
    // A board of still pieces is visited every frame; what did not move keeps what it drew.
    if (!worldDirty_ && opacity == worldOpacity_ && parentWorld == parentWorld_) return false;
    parentWorld_ = parentWorld;
    world_ = parentWorld * nodeToParentTransform();
    worldOpacity_ = opacity;
    worldDirty_ = false;
    ++drawVersion_;
    return true;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, float parentOpacity) {
    if (!visible_) return;
    if (updateWorld(parentWorld, parentOpacity)) changedFrom_ = 0;
    if (drawOrderDirty_) {
        sortChildren();
        changedFrom_ = 0;
    }
    // Marks made from here on are for the next frame.
    const unsigned from = changedFrom_;
    changedFrom_ = kNothingChanged;
    if (drawOrder_.size() >= kKeptFrom && renderer.keepsCalls()) {
        visitKeeping(renderer, from);
        return;
    }
    // This visit has used up the marks, so calls kept earlier could no longer be told out of date.
    kept_.reset();
    // drawOrder_ only shrinks during the loop (removeChild), so indexes stay valid
    // as long as they are re-checked.
    std::size_t i = 0;
    for (; i < drawOrder_.size() && drawOrder_[i]->zOrder_ < 0; ++i)
        drawOrder_[i]->visit(renderer, world_, worldOpacity_);
    draw(renderer);
    for (; i < drawOrder_.size(); ++i) drawOrder_[i]->visit(renderer, world_, worldOpacity_);
}

void Node::visitItem(Renderer& renderer, std::size_t item) {
    if (item == ownItem_) {
        draw(renderer);
        return;
    }
    // With ownItem_ at 2, items 0 and 1 are children 0 and 1, and item 3 is child 2.
    const std::size_t child = item < ownItem_ ? item : item - 1;
    if (child < drawOrder_.size()) drawOrder_[child]->visit(renderer, world_, worldOpacity_);
}

// Draws from the item that takeOver() returns onwards and calls endItem() after each, so that
// kept_ ends up with one end per item. With nothing changed, from is the largest unsigned value
// and is cut down to the item count.
void Node::visitKeeping(Renderer& renderer, std::size_t from) {
    if (!kept_) kept_ = std::make_unique<KeptCalls>();
    const std::size_t items = drawOrder_.size() + 1;
    for (std::size_t i = renderer.takeOver(*kept_, std::min(from, items)); i < items; ++i) {
        visitItem(renderer, i);
        renderer.endItem(*kept_);
    }
    // A child taken away meanwhile moved the items after it: draw them all again next time.
    if (kept_->ends.size() != drawOrder_.size() + 1) {
        kept_->ends.clear();
        changedFrom_ = 0;
        return;
    }
    renderer.keepRest(*kept_);
}

}  // namespace plat
