#include "play/jigsaw/JigsawSprite.h"

#include <cmath>
#include <unordered_map>

#include "plat/render/Texture.h"
#include "play/jigsaw/JigsawConnectInfo.h"
#include "shell/Enviroment.h"

namespace Jigsaw {

namespace {

// The cell's centre within a rectangle cut at the picture's border: a straight side means the
// rectangle lacks the half-tab margin on that side.
plat::Point CellCentre(const Edge* edge) {
    const float horizontal = edge->left == kStraight    ? 1.0f / 3
                             : edge->right == kStraight ? 2.0f / 3
                                                        : 0.5f;
    const float vertical = edge->top == kStraight      ? 2.0f / 3
                           : edge->bottom == kStraight ? 1.0f / 3
                                                       : 0.5f;
    return {horizontal, vertical};
}

bool Within(int v, int low, int high) { return v >= low && v <= high; }

// One number per grid cell; columns and rows stay far below 4096 and may be -1 at the border.
int CellKey(int column, int row) { return (column + 1) * 4096 + row + 1; }

}  // namespace

JigsawSprite* JigsawSprite::CreateInstance(plat::Texture* texture, const plat::Rect& rect,
                                           const Edge* edge, int cell, int column, int row) {
    if (!texture || !edge) return nullptr;
    auto* piece = new JigsawSprite(edge, cell, column, row);
    if (!piece->initPiece(texture, rect)) {
        piece->release();
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

JigsawSprite::JigsawSprite(const Edge* edge, int cell, int column, int row)
    : width(cell), x(column), y(row), anchor(CellCentre(edge)) {}

JigsawSprite::~JigsawSprite() = default;

bool JigsawSprite::initPiece(plat::Texture* texture, const plat::Rect& rect) {
    if (!initWithTexture(texture, rect)) return false;
    // Extra-large layers are twice the size: show them at half scale, cells in board points.
    if (CEnviroment::Instance()->IsXLargeScreen()) {
        width /= 2;
        setScale(0.5f);
    }
    setAnchorPoint(anchor);
    group = plat::Node::create();
    group->setPosition(rect.size.width * anchor.x, rect.size.height * anchor.y);
    addChild(group);
    return true;
}

int JigsawSprite::GetRotation() const {
    return parent ? (rotation + parent->GetRotation()) % 360 : rotation;
}

void JigsawSprite::SetRotation(int degrees) {
    rotation = (degrees % 360 + 360) % 360;
    setRotation(float(rotation));
}

void JigsawSprite::Rotate() { SetRotation(rotation + 90); }

void JigsawSprite::RotateTranslate(int& a, int& b) {
    const int oldA = a;
    a = b;
    b = -oldA;
}

void JigsawSprite::RotateTranslate(int& a, int& b, int degrees) {
    for (int turns = degrees / 90; turns > 0; --turns) RotateTranslate(a, b);
}

plat::Point JigsawSprite::GetRealPos() const {
    if (!parent) return getPosition();
    int dx = (x - parent->x) * width;
    int dy = (y - parent->y) * width;
    RotateTranslate(dx, dy, parent->GetRotation());
    return parent->getPosition() + plat::Point(float(dx), float(dy));
}

int JigsawSprite::GetAllSprites(std::vector<JigsawSprite*>& out) const {
    out.clear();
    out.push_back(const_cast<JigsawSprite*>(this));
    // Only ConnectOne adds to the group node, and only pieces.
    for (plat::Node* member : group->getChildren())
        out.push_back(static_cast<JigsawSprite*>(member));
    return static_cast<int>(out.size());
}

int JigsawSprite::PieceCount() const { return static_cast<int>(group->getChildrenCount()) + 1; }

bool JigsawSprite::IsIn(const plat::Point& p) const {
    const float reach = 0.6f * float(width);
    std::vector<JigsawSprite*> all;
    GetAllSprites(all);
    for (const JigsawSprite* piece : all) {
        const plat::Point centre = piece->GetRealPos();
        if (std::fabs(centre.x - p.x) <= reach && std::fabs(centre.y - p.y) <= reach) return true;
    }
    return false;
}

bool JigsawSprite::IsNeighbor(const JigsawSprite* a, const JigsawSprite* b) {
    const int turn = a->GetRotation();
    if (turn != b->GetRotation()) return false;
    const int w = a->width;
    const int tol = ScaleByEnv(10);
    const plat::Point d = a->GetRealPos() - b->GetRealPos();
    int dx = static_cast<int>(d.x);
    int dy = static_cast<int>(d.y);
    // Back into the picture's own orientation, where grid right is +x and grid up is +y.
    RotateTranslate(dx, dy, (360 - turn) % 360);
    if (a->x == b->x) {
        if (dx < -tol || dx >= tol) return false;
        if (a->y == b->y + 1) return Within(dy, w - tol, w + tol);
        if (b->y == a->y + 1) return Within(dy, -w - tol, -w + tol);
        return false;
    }
    if (a->y != b->y || dy < -tol || dy >= tol) return false;
    if (a->x == b->x + 1) return Within(dx, w - tol, w + tol);
    if (b->x == a->x + 1) return Within(dx, -w - tol, -w + tol);
    return false;
}

bool JigsawSprite::IsNeighbor(const JigsawSprite* other) const {
    std::vector<JigsawSprite*> mine, theirs;
    GetAllSprites(mine);
    other->GetAllSprites(theirs);
    if (mine.size() > theirs.size()) mine.swap(theirs);
    // The larger group by grid cell, so each piece of the smaller one is checked against its
    // four grid neighbours only: a drop costs the groups' sizes, not their product.
    std::unordered_map<int, const JigsawSprite*> byCell;
    byCell.reserve(theirs.size());
    for (const JigsawSprite* b : theirs) byCell.emplace(CellKey(b->x, b->y), b);
    static constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const JigsawSprite* a : mine)
        for (const auto& side : kSides) {
            const auto found = byCell.find(CellKey(a->x + side[0], a->y + side[1]));
            if (found != byCell.end() && IsNeighbor(a, found->second)) return true;
        }
    return false;
}

bool JigsawSprite::Connect(JigsawSprite* other) {
    // A group is always next to itself; joining it into itself would tear it apart.
    if (!other || other == this || !IsNeighbor(other)) return false;
    std::vector<JigsawSprite*> joining;
    other->GetAllSprites(joining);
    for (JigsawSprite* piece : joining) ConnectOne(piece);
    return true;
}

void JigsawSprite::ConnectOne(JigsawSprite* piece) {
    plat::RefPtr<JigsawSprite> keep(piece);
    if (piece->parent) {
        piece->parent->UnconnectOne(piece);
    } else {
        piece->removeFromParent(true);
    }
    const int turn = piece->GetRotation();
    group->addChild(piece);
    piece->SetRotation(turn - GetRotation());
    piece->parent = this;
    // On extra-large screens the group node counts texture pixels, twice the board points.
    const int unit = CEnviroment::Instance()->IsXLargeScreen() ? 2 * width : width;
    piece->setPosition(float((piece->x - x) * unit), float((piece->y - y) * unit));
    piece->setScale(1.0f);
}

void JigsawSprite::UnconnectOne(JigsawSprite* member) {
    member->SetRotation(member->GetRotation());
    member->parent = nullptr;
    group->removeChild(member, true);
}

void JigsawSprite::SaveConnectInfo(JigsawConnectInfo& info) const {
    info.Reset();
    info.SetFather({x, y});
    std::vector<JigsawSprite*> all;
    GetAllSprites(all);
    for (std::size_t i = 1; i < all.size(); ++i) info.AddChild({all[i]->x, all[i]->y});
}

}  // namespace Jigsaw
