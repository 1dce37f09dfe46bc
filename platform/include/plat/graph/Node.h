#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plat/core/AffineTransform.h"
#include "plat/core/Geometry.h"
#include "plat/core/Ref.h"
#include "plat/graph/Scheduler.h"

namespace plat {

class Action;
class Renderer;
struct KeptCalls;

// A scene-graph node. Coordinates are design points with y up. The node's position
// is where its anchor point sits in the parent's space; the anchor is a fraction of
// the content size ((0, 0) bottom left, (1, 1) top right). Scale and rotation
// (degrees, clockwise) turn the node around its anchor.
//
// Ownership: a parent holds one reference to each child. Opacity multiplies down the
// tree: a node is drawn with the product of its own and its ancestors' opacities.
// Children with negative z are drawn before their parent, the others after it; equal
// z keeps the order the children were added in.
class Node : public Ref, public UpdateTarget {
public:
    // A new empty node, autoreleased.
    static Node* create();
    ~Node() override;

    // Adds child (retained) with a draw order and tag; a running parent enters it.
    // The child must not have a parent yet. Without z or tag the child keeps its own.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // Removes child; cleanup stops its actions and updates (and its children's).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    // Removes this node from its parent (nothing when it has none).
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // First child with the tag, or null.
    Node* getChildByTag(int tag) const;
    // Children in the order they were added (not sorted by z).
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    // The parent, or null. Not owned.
    Node* getParent() const { return parent_; }

    void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchor_; }
    // The anchor in the node's own points: anchor times content size.
    Point getAnchorPointInPoints() const;
    // Size of the node's own content in its own points.
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale; use only when x and y scales are equal or x is wanted.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // An invisible node draws nothing, children included; it still updates.
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // 0 transparent .. 255 opaque; multiplied with the ancestors' opacity when drawn.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    // Draw order among siblings (lower first).
    void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // Starts action on this node (retained by the action manager until it ends or is
    // stopped). Actions of a node that is not running wait until it enters. Returns action.
    Action* runAction(Action* action);
    // Removes a running action without calling its stop().
    void stopAction(Action* action);
    // Removes every action of this node without calling their stop().
    void stopAllActions();
    // Brings this node's actions with the tag to their end at once, stop() included.
    void finishActionsByTag(int tag);
    // Running actions of this node.
    std::size_t numberOfRunningActions() const;

    // Calls update(dt) every frame while the node runs; lower priorities go first.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    // Per-frame work of a scheduled node; dt in seconds.
    void update(float dt) override;

    // Maps a point from world (scene) space into this node's own space.
    Point convertToNodeSpace(const Point& worldPoint) const;
    // Maps a point from this node's own space into world (scene) space.
    Point convertToWorldSpace(const Point& nodePoint) const;
    // The node's content rectangle mapped into the parent's space, as axis-aligned bounds.
    Rect boundingBox() const;
    // This node's own space to its parent's space (cached until a property changes).
    const AffineTransform& nodeToParentTransform() const;
    // This node's own space to world space, through every ancestor.
    AffineTransform nodeToWorldTransform() const;

    // Called when the node joins a running scene (after it is attached) and when it leaves.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and updates of this node and every descendant.
    virtual void cleanup();
    // True between onEnter and onExit.
    bool isRunning() const { return running_; }

    // Draws this node's own content (children excluded) with drawTransform() and
    // drawOpacity(); the base node draws nothing.
    virtual void draw(Renderer& renderer);
    // Draws this node and its children in z order (skipped when invisible);
    // parentOpacity is 0..1.
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld, float parentOpacity);

protected:
    Node();
    // Node-to-world transform and opacity (0..1) of the current visit, valid inside draw().
    const AffineTransform& drawTransform() const { return world_; }
    float drawOpacity() const { return worldOpacity_; }
    // Changes whenever drawTransform() or drawOpacity() may have changed since a visit.
    unsigned drawVersion() const { return drawVersion_; }
    // What draw() shows changed in some other way (texture, colour, text): the next frame
    // draws this node again. Every kind of node that draws calls it for each such change.
    void drawingChanged();

private:
    void sortChildren();
    // A bare node (not a kind that draws) without children: its visit would draw nothing.
    bool drawsNothing() const;
    void detachChild(Node* child, bool cleanup);
    // Position, anchor, size, scale, rotation or parent changed.
    void transformChanged();
    // Works out world_ and worldOpacity_ again unless neither this node nor the parent moved;
    // true when it did.
    bool updateWorld(const AffineTransform& parentWorld, float parentOpacity);
    // What this node draws from its item `item` on may have changed, and so may what each
    // ancestor draws from the item holding it on.
    void markChangedFrom(unsigned item);
    // Something of this node that its parent's drawing shows changed.
    void changedInParent();
    // Draws item `item` of the visit: a child or (at ownItem_) this node's own content.
    void visitItem(Renderer& renderer, std::size_t item);
    // A visit that hands over what the items before `from` drew last frame and keeps what the
    // others draw now.
    void visitKeeping(Renderer& renderer, std::size_t from);

    // What every frame's visit reads comes first, so a still node costs as few cache lines
    // as can be: a board of hundreds of pieces is visited each frame.
    bool visible_ = true;
    bool drawOrderDirty_ = false;
    // local_ changed after world_ was worked out (localDirty_ alone is cleared by any read).
    bool worldDirty_ = true;
    std::uint8_t opacity_ = 255;
    int zOrder_ = 0;
    float worldOpacity_ = 1;
    unsigned drawVersion_ = 0;
    // The first item of the visit (see visitItem) whose drawing may differ from last frame's;
    // kNothingChanged when none. An ancestor's mark never lies after the item holding a marked
    // node, so a change stops climbing where it meets a mark that covers it.
    unsigned changedFrom_ = 0;
    // This node's item in its parent's visit, and the item of its own content in its visit.
    unsigned drawIndex_ = 0;
    unsigned ownItem_ = 0;
    std::vector<Node*> drawOrder_;
    // What the subtree drew, for a node with many children drawn.
    std::unique_ptr<KeptCalls> kept_;
    AffineTransform parentWorld_;
    AffineTransform world_;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    unsigned arrival_ = 0;

    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    int tag_ = -1;
    bool running_ = false;

    mutable AffineTransform local_;
    mutable bool localDirty_ = true;
};

}  // namespace plat
