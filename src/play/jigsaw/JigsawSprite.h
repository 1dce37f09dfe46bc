#pragma once

#include <vector>

#include "plat/core/Geometry.h"
#include "plat/graph/Sprite.h"
#include "play/jigsaw/Edge.h"

namespace plat {
class Texture;
}

namespace Jigsaw {

class JigsawConnectInfo;

// One jigsaw piece: a sprite of its rectangle of a layer texture, anchored at the centre of
// its cell, that knows its place in the solved grid (column x, row y from the bottom) and turns
// in quarter turns. Groups are flat: a leader is a child of the board; every member is a child
// of the leader's group node and has the leader as parent. Positions are board points, y up.
class JigsawSprite : public plat::Sprite {
public:
    // A new autoreleased piece showing rect (texture pixels, origin top left) of texture, with
    // the anchor taken from edge and a cell of cell texture pixels; null without a texture.
    static JigsawSprite* CreateInstance(plat::Texture* texture, const plat::Rect& rect,
                                        const Edge* edge, int cell, int column, int row);
    ~JigsawSprite() override;

    int GetX() const { return x; }
    int GetY() const { return y; }
    // Cell size in board points.
    int GetWidth() const { return width; }
    // The group leader; null for a leader.
    JigsawSprite* GetParent() const { return parent; }
    void SetParent(JigsawSprite* leader) { parent = leader; }

    // Orientation on screen in degrees (0, 90, 180, 270): own turn plus the leader's.
    int GetRotation() const;
    // Keeps degrees modulo 360 as the piece's own turn and turns the sprite to it.
    void SetRotation(int degrees);
    // A further quarter turn clockwise.
    void Rotate();
    // Turns the vector (a, b) a quarter turn clockwise (y up): it becomes (b, -a).
    static void RotateTranslate(int& a, int& b);
    // degrees / 90 quarter turns (none below 90).
    static void RotateTranslate(int& a, int& b, int degrees);

    // Where this piece's cell centre lies on the board.
    plat::Point GetRealPos() const;
    // Replaces out with this piece followed by its members in child order; returns the count.
    int GetAllSprites(std::vector<JigsawSprite*>& out) const;
    // Members plus this piece.
    int PieceCount() const;
    // Whether some piece centre of this group lies within 0.6 cells of p along both axes.
    bool IsIn(const plat::Point& p) const;
    // Whether a and b turn alike and lie where they belong next to each other, within
    // ScaleByEnv(10) points along and across their shared side.
    static bool IsNeighbor(const JigsawSprite* a, const JigsawSprite* b);
    // Whether some piece of this group is a neighbour of some piece of other's group.
    bool IsNeighbor(const JigsawSprite* other) const;
    // Joins the group of the leader other into this group when they are neighbours.
    bool Connect(JigsawSprite* other);
    // Makes piece a member of this group, taking it from its old leader or the board.
    void ConnectOne(JigsawSprite* piece);
    // Releases member from this group, keeping its orientation on screen.
    void UnconnectOne(JigsawSprite* member);
    // Describes this group: father this piece, children its members.
    void SaveConnectInfo(JigsawConnectInfo& info) const;

protected:
    JigsawSprite(const Edge* edge, int cell, int column, int row);

private:
    [[nodiscard]] bool initPiece(plat::Texture* texture, const plat::Rect& rect);

    // Holds the members; a child of this sprite (which owns it), placed at the anchor.
    plat::Node* group = nullptr;
    JigsawSprite* parent = nullptr;
    int width;
    int x;
    int y;
    int rotation = 0;
    plat::Point anchor;
};

}  // namespace Jigsaw
