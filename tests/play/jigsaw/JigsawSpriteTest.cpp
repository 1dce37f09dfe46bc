/*
 * Drives one piece sprite, or a few joined ones, on a bare board node with no play scene around
 * them. The fixture builds a picture and a board before each test, and its helper makes pieces
 * that already stand at their solved places, so a test only has to disturb what it is about.
 * Joining hangs a member under its leader's node, after which place, angle and piece count are
 * asked through the group. Checks compare the position a piece reports with the one its node
 * transform draws, so the two cannot drift apart unnoticed.
 */
#include "play/jigsaw/JigsawSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "JigsawFixture.h"
#include "pictures/Image.h"
#include "plat/core/Ref.h"
#include "play/jigsaw/JigsawConnectInfo.h"
#include "play/jigsaw/JigsawSpriteProxy.h"

using Jigsaw::Edge;
using Jigsaw::JigsawSprite;

namespace {

constexpr int kCell = 50;
const plat::Point kOrigin(100, 100);

class JigsawSpriteTest : public jigsawtest::JigsawTest {
protected:
    void SetUp() override {
        JigsawTest::SetUp();
        ASSERT_TRUE(picture.initWithPixels(plat::PixelBuffer(200 * 200 * 4, 200), 200, 200, true));
        board.reset(plat::Node::create());
    }

    // A piece of the grid at (x, y) with tabs on every side, on the board at its solved place.
    JigsawSprite* Piece(int x, int y, const Edge& edge = Edge{1, 2, 1, 2}) {
        // The rectangle is 98 x 98, two cells less two pixels, because tabs reach into the
        // neighbouring cells. Grid y grows upwards, as board points do.
        JigsawSprite* piece = JigsawSprite::CreateInstance(
            picture.GetTexture(), plat::Rect(0, 0, 2 * (kCell - 1), 2 * (kCell - 1)), &edge, kCell,
            x, y);
        board->addChild(piece);
        piece->setPosition(Solved(x, y));
        return piece;
    }
    static plat::Point Solved(int x, int y) {
        return kOrigin + plat::Point(float(x * kCell), float(y * kCell));
    }
    // Where the piece's cell centre is drawn, in board points.
    static plat::Point Drawn(JigsawSprite* piece) {
        // The anchor point maps to the cell centre through the transforms of the piece, its leader
        // and the board. The board has no parent and is never moved, so world points equal board
        // points here. This gives a measure that does not depend on GetRealPos.
        return piece->convertToWorldSpace(piece->getAnchorPointInPoints());
    }

    CImage picture;
    plat::RefPtr<plat::Node> board;
};

::testing::AssertionResult Near(const plat::Point& a, const plat::Point& b) {
    // The comparison is strict on both axes, and a NaN coordinate compares false, so it is
    // reported as a mismatch.
    if (std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

}  // namespace

// An edge value of 0 marks the picture border, where the half cell of room for a tab is cut off.
// With tabs left and right the rectangle is two cells wide and the centre lies at 1 / 2. Without
// the left margin it is 1.5 cells wide and the centre lies 0.5 cells in, so x is 1 / 3; without
// the right margin it is 1 / 1.5, or 2 / 3.
TEST_F(JigsawSpriteTest, AnchorIsTheCellCentreOfARectangleCutAtTheBorder) {
    struct Case {
        Edge edge;
        float x, y;
    } cases[] = {
        {{1, 2, 1, 2}, 0.5f, 0.5f},         {{0, 2, 1, 2}, 1.0f / 3, 0.5f},
        {{1, 2, 0, 2}, 2.0f / 3, 0.5f},     {{1, 0, 1, 2}, 0.5f, 2.0f / 3},
        {{1, 2, 1, 0}, 0.5f, 1.0f / 3},     {{0, 0, 1, 2}, 1.0f / 3, 2.0f / 3},
        {{1, 2, 0, 0}, 2.0f / 3, 1.0f / 3},
    };
    for (const Case& k : cases) {
        JigsawSprite* piece = Piece(0, 0, k.edge);
        EXPECT_FLOAT_EQ(piece->getAnchorPoint().x, k.x);
        EXPECT_FLOAT_EQ(piece->getAnchorPoint().y, k.y);
        EXPECT_EQ(piece->GetWidth(), kCell);
        EXPECT_EQ(piece->GetParent(), nullptr);
        EXPECT_EQ(piece->PieceCount(), 1);
    }
}

// The piece's own integer angle and the node's float angle must agree after each turn. The fourth
// turn wraps from 270 to 0. A negative angle needs more than the % operator, which would leave -90
// as it is instead of giving 270.
TEST_F(JigsawSpriteTest, RotationTurnsInQuarterTurnsModulo360) {
    JigsawSprite* piece = Piece(0, 0);
    for (int i = 1; i <= 4; ++i) {
        piece->Rotate();
        EXPECT_EQ(piece->GetRotation(), (90 * i) % 360);
        EXPECT_FLOAT_EQ(piece->getRotation(), float((90 * i) % 360));
    }
    piece->SetRotation(450);
    EXPECT_EQ(piece->GetRotation(), 90);
    piece->SetRotation(-90);
    EXPECT_EQ(piece->GetRotation(), 270);
}

// With y upwards a clockwise quarter turn takes (a, b) to (b, -a), so (3, 1) becomes (1, -3). An
// angle that is no quarter turn, such as 45, leaves the pair alone, and 360 acts as 0.
TEST(JigsawSpriteRotate, RotateTranslateTurnsClockwiseInQuarterTurns) {
    struct Case {
        int degrees, a, b;
    } cases[] = {{0, 3, 1}, {45, 3, 1}, {90, 1, -3}, {180, -3, -1}, {270, -1, 3}, {360, 3, 1}};
    for (const Case& k : cases) {
        int a = 3, b = 1;
        JigsawSprite::RotateTranslate(a, b, k.degrees);
        EXPECT_EQ(a, k.a) << k.degrees;
        EXPECT_EQ(b, k.b) << k.degrees;
    }
}

TEST_F(JigsawSpriteTest, AMemberLiesWhereItsLeaderTurnsIt) {
    // The member is the leader's right neighbour and one row up.
    struct Case {
        int rotation;
        plat::Point offset;
    } cases[] = {{0, {kCell, kCell}},
                 {90, {kCell, -kCell}},
                 {180, {-kCell, -kCell}},
                 {270, {-kCell, kCell}}};
    for (const Case& k : cases) {
        JigsawSprite* leader = Piece(2, 2);
        JigsawSprite* member = Piece(3, 3);
        // The join comes before the turn and the move, so the member is never placed by hand and
        // its position can only follow from the leader's. At 90 degrees its offset (50, 50)
        // becomes (50, -50).
        leader->ConnectOne(member);
        leader->SetRotation(k.rotation);
        leader->setPosition(150, 160);
        const plat::Point want = plat::Point(150, 160) + k.offset;
        EXPECT_TRUE(Near(member->GetRealPos(), want)) << k.rotation;
        EXPECT_TRUE(Near(Drawn(member), want)) << k.rotation << ": drawn elsewhere";
        EXPECT_TRUE(Near(leader->GetRealPos(), Drawn(leader))) << k.rotation;
        EXPECT_EQ(member->GetRotation(), k.rotation);
        board->removeAllChildren();
    }
}

// The tolerance is a fifth of a cell, 10 points here, and is not symmetric. Across the joining
// direction -10 passes and +10 fails. Along it, distances of 40 and 60 pass while 39 and 70 fail.
TEST_F(JigsawSpriteTest, NeighboursLieOneCellApartWithinTheTolerance) {
    // a is b's right neighbour (same row) or the one above it (same column); b stays at its
    // solved place and a is put at b's centre plus the offset.
    struct Case {
        const char* name;
        int ax, ay;
        int rotation;
        plat::Point offset;
        bool want;
    } cases[] = {
        {"right, exact", 1, 0, 0, {kCell, 0}, true},
        {"right, 9 up", 1, 0, 0, {kCell, 9}, true},
        {"right, 10 up", 1, 0, 0, {kCell, 10}, false},
        {"right, 10 down", 1, 0, 0, {kCell, -10}, true},
        {"right, 11 down", 1, 0, 0, {kCell, -11}, false},
        {"right, 10 too far", 1, 0, 0, {kCell + 10, 0}, true},
        {"right, 20 too far", 1, 0, 0, {kCell + 20, 0}, false},
        {"right, 10 too near", 1, 0, 0, {kCell - 10, 0}, true},
        {"right, 11 too near", 1, 0, 0, {kCell - 11, 0}, false},
        {"right, on the left", 1, 0, 0, {-kCell, 0}, false},
        {"above, exact", 0, 1, 0, {0, kCell}, true},
        {"above, 10 right", 0, 1, 0, {10, kCell}, false},
        {"above, 10 left", 0, 1, 0, {-10, kCell}, true},
        {"above, below", 0, 1, 0, {0, -kCell}, false},
        {"two columns apart", 2, 0, 0, {kCell, 0}, false},
        {"diagonal", 1, 1, 0, {kCell, kCell}, false},
        {"same cell", 0, 0, 0, {0, 0}, false},
        {"right, both turned 90, below", 1, 0, 90, {0, -kCell}, true},
        {"right, both turned 90, beside", 1, 0, 90, {kCell, 0}, false},
        {"right, both turned 180", 1, 0, 180, {-kCell, 0}, true},
        {"above, both turned 270", 0, 1, 270, {-kCell, 0}, true},
    };
    for (const Case& k : cases) {
        JigsawSprite* b = Piece(0, 0);
        JigsawSprite* a = Piece(k.ax, k.ay);
        // Both pieces turn by the same angle, which turns the expected direction too: at 90
        // degrees the right neighbour belongs at (0, -50), below b.
        a->SetRotation(k.rotation);
        b->SetRotation(k.rotation);
        a->setPosition(b->getPosition() + k.offset);
        EXPECT_EQ(JigsawSprite::IsNeighbor(a, b), k.want) << k.name;
        board->removeAllChildren();
    }
}

TEST_F(JigsawSpriteTest, PiecesTurnedDifferentlyAreNeverNeighbours) {
    JigsawSprite* b = Piece(0, 0);
    JigsawSprite* a = Piece(1, 0);
    a->SetRotation(90);
    EXPECT_FALSE(JigsawSprite::IsNeighbor(a, b));
    EXPECT_FALSE(JigsawSprite::IsNeighbor(b, a));
    // Turning back without moving makes the pair neighbours again, which shows that the angle
    // alone had kept them apart.
    a->SetRotation(0);
    EXPECT_TRUE(JigsawSprite::IsNeighbor(b, a));
}

TEST_F(JigsawSpriteTest, JoiningKeepsGroupsFlat) {
    // Group A: (0, 0) with (1, 0); group B: (2, 0) with (3, 0) and (4, 0).
    std::vector<JigsawSprite*> p;
    for (int x = 0; x < 5; ++x) p.push_back(Piece(x, 0));
    p[0]->ConnectOne(p[1]);
    p[2]->ConnectOne(p[3]);
    p[2]->ConnectOne(p[4]);
    // Group B is lifted and dropped a little off its place.
    p[2]->setPosition(p[2]->getPosition() + plat::Point(4, -3));
    // p[0] and p[2] are two columns apart, so the match comes from the member p[1] at x 150 and
    // p[2] at (204, 97), an offset of (54, -3). Joining must also remove that error, since each
    // piece is expected exactly at its solved place below.
    ASSERT_TRUE(p[0]->Connect(p[2]));

    std::vector<JigsawSprite*> all;
    EXPECT_EQ(p[0]->GetAllSprites(all), 5);
    EXPECT_EQ(all[0], p[0]);
    EXPECT_EQ(p[0]->PieceCount(), 5);
    // The former leader p[2] and its members now all hang under p[0]. A member counts only itself,
    // so a nested group would show up as a count above 1.
    EXPECT_EQ(board->getChildrenCount(), 1u);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(p[i]->GetParent(), p[0]) << i;
        EXPECT_EQ(p[i]->PieceCount(), 1) << i;
        EXPECT_TRUE(Near(p[i]->GetRealPos(), Solved(i, 0))) << i;
        EXPECT_TRUE(Near(Drawn(p[i]), Solved(i, 0))) << i;
        EXPECT_NE(std::find(all.begin(), all.end(), p[i]), all.end()) << i;
    }
}

TEST_F(JigsawSpriteTest, ConnectRefusesGroupsThatAreNotNeighbours) {
    JigsawSprite* a = Piece(0, 0);
    JigsawSprite* b = Piece(1, 0);
    // The centres are now 80 points apart, well past the tolerance. A refused join must leave both
    // groups and the board's children unchanged.
    b->setPosition(b->getPosition() + plat::Point(30, 0));
    EXPECT_FALSE(a->Connect(b));
    EXPECT_FALSE(a->Connect(a));
    EXPECT_EQ(a->PieceCount(), 1);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(board->getChildrenCount(), 2u);
    // A group is a neighbour when any of its pieces is: b's member (2, 0) sits next to c.
    JigsawSprite* c = Piece(3, 0);
    b->setPosition(Solved(1, 0));
    b->ConnectOne(Piece(2, 0));
    EXPECT_TRUE(c->IsNeighbor(b));
    EXPECT_TRUE(b->IsNeighbor(c));
    // The group on which Connect is called keeps the lead, so c takes over b and b's member.
    EXPECT_TRUE(c->Connect(b));
    EXPECT_EQ(c->PieceCount(), 3);
}

// The hit area is a square around each centre, not a circle: a point 30 right and 30 up is about
// 42 away and still counts. The border itself is inside. The corner at (-30, -30) lies 80 below
// the leader, so only the member can catch it.
TEST_F(JigsawSpriteTest, ATouchHitsAGroupWithinSixTenthsOfACellOfAnyPieceCentre) {
    JigsawSprite* leader = Piece(0, 0);
    JigsawSprite* member = Piece(1, 0);
    leader->ConnectOne(member);
    leader->SetRotation(90);
    const plat::Point centre = member->GetRealPos();  // one cell below the leader
    const float reach = 0.6f * kCell;
    EXPECT_TRUE(leader->IsIn(centre + plat::Point(reach, reach)));
    EXPECT_TRUE(leader->IsIn(centre + plat::Point(-reach, reach)));
    EXPECT_TRUE(leader->IsIn(centre + plat::Point(-reach, -reach)));
    EXPECT_FALSE(leader->IsIn(centre + plat::Point(reach + 0.5f, 0)));
    EXPECT_FALSE(leader->IsIn(centre + plat::Point(0, -reach - 0.5f)));
    EXPECT_FALSE(member->IsIn(leader->GetRealPos() + plat::Point(0, 2 * kCell)));
}

TEST_F(JigsawSpriteTest, ReleasedMembersKeepTheirOrientation) {
    JigsawSprite* leader = Piece(0, 0);
    JigsawSprite* member = Piece(1, 0);
    leader->ConnectOne(member);
    leader->SetRotation(180);
    // Releasing takes the member out of the node tree, so this reference keeps it alive for the
    // checks that follow.
    plat::RefPtr<JigsawSprite> keep(member);
    leader->UnconnectOne(member);
    EXPECT_EQ(member->GetParent(), nullptr);
    // While joined, the member was turned by its leader's node. On release it has to take over
    // that angle itself, or it would spring back upright.
    EXPECT_EQ(member->GetRotation(), 180);
    EXPECT_EQ(leader->PieceCount(), 1);
    EXPECT_EQ(member->getParent(), nullptr);
}

TEST_F(JigsawSpriteTest, SaveConnectInfoNamesTheLeaderAndItsMembers) {
    JigsawSprite* leader = Piece(1, 1);
    leader->ConnectOne(Piece(2, 1));
    leader->ConnectOne(Piece(1, 2));
    Jigsaw::JigsawConnectInfo info;
    // A leftover child that saving must clear away, otherwise the count below would be 3. Members
    // are then listed in the order they joined.
    info.AddChild({5, 5});
    leader->SaveConnectInfo(info);
    EXPECT_EQ(info.GetFather(), (Globaldef::Point{1, 1}));
    ASSERT_EQ(info.ChildCount(), 2);
    EXPECT_EQ(info.GetChildren()[0], (Globaldef::Point{2, 1}));
    EXPECT_EQ(info.GetChildren()[1], (Globaldef::Point{1, 2}));
}

TEST_F(JigsawSpriteTest, ProxiesOrderByGroupSizeAndBringTheirGroupToTheFront) {
    JigsawSprite* big = Piece(0, 0);
    big->ConnectOne(Piece(1, 0));
    JigsawSprite* single = Piece(3, 3);
    JigsawSprite* other = Piece(5, 5);
    std::vector<Jigsaw::JigsawSpriteProxy> groups = {Jigsaw::JigsawSpriteProxy(big),
                                                     Jigsaw::JigsawSpriteProxy(single),
                                                     Jigsaw::JigsawSpriteProxy(other)};
    // Smaller groups sort first. The two single pieces compare equal, so a stable sort is needed
    // to keep them in their given order.
    std::stable_sort(groups.begin(), groups.end());
    EXPECT_EQ(groups[0].Get(), single);
    EXPECT_EQ(groups[1].Get(), other);
    EXPECT_EQ(groups[2].Get(), big);

    // Moving a node to the end of the children, where it is drawn last and so on top, must leave
    // its reference count as it was.
    const unsigned references = big->referenceCount();
    groups[2].ToFront();
    EXPECT_EQ(board->getChildren().back(), big);
    EXPECT_EQ(big->referenceCount(), references);
    EXPECT_EQ(big->PieceCount(), 2);
}
