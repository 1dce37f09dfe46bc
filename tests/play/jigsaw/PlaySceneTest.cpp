// The jigsaw scene at scale 1 with real touches through the dispatcher: double taps on the
// wall clock, joins, rearranging and its save file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FileBytes.h"
#include "PlayFixture.h"
#include "foundation/ContainerKey.h"
#include "foundation/LittleEndian.h"
#include "plat/core/Clock.h"
#include "plat/input/TouchDispatcher.h"
#include "play/jigsaw/PlayScene.h"
#include "play/jigsaw/SaveBody.h"

namespace {

using Jigsaw::CPlayScene;
using Jigsaw::JigsawSprite;
using plat::Point;

// Taps are timed by a virtual clock that tests set by hand, so the double tap limit is checked
// without waiting.
class JigsawSceneTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        plat::Clock::useVirtual(&clock);
    }
    void TearDown() override {
        // The clock is a member of the fixture, so the global pointer to it is cleared before the
        // fixture goes away.
        plat::Clock::useVirtual(nullptr);
        PlayTest::TearDown();
    }
    CPlayScene* Make(int extra) {
        Choose(PlayMode::Jigsaw, 3, 1, extra);
        // A fixed seed makes the scatter and the starting turns the same on each run.
        srand48(5);
        CPlayScene* scene = Start(new CPlayScene(&log));
        frames(0.6f);
        Spread(*scene);
        return scene;
    }
    // Each piece alone on a slot of its own, well apart.
    static void Spread(CPlayScene& scene) {
        // Slots lie at x 40, 160 and 280 and at y 60, 225 and 390 on the screen. They are
        // converted because a piece's position is in the frame's own space.
        int k = 0;
        for (JigsawSprite* piece : scene.GetPieces()) {
            piece->setPosition(scene.GetFrame()->convertToNodeSpace(
                Point(40 + 120.0f * float(k % 3), 60 + 165.0f * float(k / 3))));
            ++k;
        }
    }
    static JigsawSprite* At(CPlayScene& scene, int x, int y) {
        // Pieces are stored column by column, so (2, 1) is index 7. Both coordinates must be 0 to
        // 2, as nothing checks them.
        return scene.GetPieces()[x * 3 + y];
    }
    static Point Screen(const CPlayScene& scene, const JigsawSprite* piece) {
        // GetRealPos also works for a joined member, whose own node position is relative to its
        // leader.
        return scene.GetFrame()->convertToWorldSpace(piece->GetRealPos());
    }
    void TapAt(const Point& p, double atSeconds) {
        // The time is set first, so the press and the release of the tap both see it.
        clock.set(atSeconds);
        tap(p);
    }
    // (1, 0) put straight to the right of (0, 0), both upright, by a real drag.
    void JoinFirstPair(CPlayScene& scene) {
        At(scene, 0, 0)->SetRotation(0);
        At(scene, 1, 0)->SetRotation(0);
        // A cell is 100 points wide on this board, so this is the exact place of a right
        // neighbour.
        const Point to = Screen(scene, At(scene, 0, 0)) + Point(100, 0);
        Drag(Screen(scene, At(scene, 1, 0)), to);
    }
    std::string SavePath(int extra) const {
        return SaveDir() + "0_" + std::to_string(extra) + "_3_1.sav";
    }

    plat::VirtualClock clock{1000.0};
};

TEST_F(JigsawSceneTest, AFreshBoardHasOneGroupAPieceAndTheFirstDrawnOnTop) {
    CPlayScene* scene = Make(0);
    ASSERT_EQ(scene->GetPieces().size(), 9u);
    EXPECT_EQ(scene->GetGroups().size(), 9u);
    const plat::Node* frame = scene->GetFrame();
    // The group list runs from top to bottom while the frame's children run from bottom to top, so
    // the first of one is the last of the other.
    EXPECT_EQ(frame->getChildren().back(), scene->GetGroups().front().Get());
}

TEST_F(JigsawSceneTest, TwoTapsWithinHalfASecondTurnTheGroup) {
    struct Case {
        double gap;
        int turned;
        int moves;
    } cases[] = {{0.3, 90, 1}, {0.6, 0, 2}};
    // A gap of 0.3 s turns the group and leaves one move in total; at 0.6 s the taps stay separate
    // and count as two moves.
    for (const Case& c : cases) {
        CPlayScene* scene = Make(1);
        JigsawSprite* piece = At(*scene, 2, 2);
        const int before = piece->GetRotation();
        clearSounds();
        TapAt(Screen(*scene, piece), 2000);
        TapAt(Screen(*scene, piece), 2000 + c.gap);
        // The starting angle is random, so only the difference matters. Adding 360 covers the
        // wrap: from 270 to 0 gives -270, then 90.
        EXPECT_EQ((piece->GetRotation() - before + 360) % 360, c.turned) << c.gap;
        EXPECT_EQ(scene->GetMoves(), c.moves) << c.gap;
        EXPECT_EQ(Effects("slide.wav"), c.turned ? 1 : 0) << c.gap;
    }
}

TEST_F(JigsawSceneTest, ATapRightAfterAJoinDoesNotTurn) {
    CPlayScene* scene = Make(1);
    clock.set(3000);
    JoinFirstPair(*scene);
    ASSERT_EQ(scene->GetGroups().size(), 8u);
    // The join drops the selection. Without that, the tap 0.2 s later would count as the second of
    // a pair and turn the new group.
    EXPECT_EQ(scene->GetSelected(), nullptr);
    const int before = At(*scene, 0, 0)->GetRotation();
    TapAt(Screen(*scene, At(*scene, 1, 0)), 3000.2);
    EXPECT_EQ(At(*scene, 0, 0)->GetRotation(), before);
}

TEST_F(JigsawSceneTest, ADropJoinsOneGroupAndTheNextDropTheOther) {
    CPlayScene* scene = Make(0);
    // (1, 0) dropped between (0, 0) and (2, 0), which both wait in their places.
    At(*scene, 0, 0)->setPosition(100, 200);
    At(*scene, 2, 0)->setPosition(300, 200);
    // With centres at x 100, 200 and 300 the piece fits both neighbours at once, yet a drop joins
    // one group only. The tap that follows is a drop without movement and joins the other.
    Drag(Screen(*scene, At(*scene, 1, 0)), scene->GetFrame()->convertToWorldSpace(Point(200, 200)));
    EXPECT_EQ(scene->GetGroups().size(), 8u);
    TapAt(Screen(*scene, At(*scene, 1, 0)), 4000);
    EXPECT_EQ(scene->GetGroups().size(), 7u);
    EXPECT_EQ(scene->GetMoves(), 2);
}

TEST_F(JigsawSceneTest, AGroupJoinsWhereOnlyMembersOfEitherAreNeighbours) {
    // (0, 0) leads (1, 0) after the first join; (2, 0) is a neighbour of the member alone.
    struct Case {
        const char* what;
        bool dropGroup;  // the group dropped next to (2, 0), or (2, 0) next to the group
    } cases[] = {{"a piece dropped on a member", false},
                 {"a group dropped with its member beside the piece", true}};
    for (const Case& c : cases) {
        CPlayScene* scene = Make(0);
        At(*scene, 0, 0)->setPosition(100, 200);
        JoinFirstPair(*scene);
        ASSERT_EQ(scene->GetGroups().size(), 8u) << c.what;
        JigsawSprite* lone = At(*scene, 2, 0);
        lone->SetRotation(0);
        lone->setPosition(240, 390);
        if (c.dropGroup) {
            // The leader lands at x 40 and its member at 140, one cell left of the lone piece at
            // 240. The leader itself is two columns away and would not match.
            Drag(Screen(*scene, At(*scene, 0, 0)), Screen(*scene, lone) - Point(200, 0));
        } else {
            Drag(Screen(*scene, lone), Screen(*scene, At(*scene, 1, 0)) + Point(100, 0));
        }
        EXPECT_EQ(scene->GetGroups().size(), 7u) << c.what;
        // Whichever leads now, the three are one group.
        const JigsawSprite* leader = lone->GetParent() ? lone->GetParent() : lone;
        EXPECT_EQ(leader->PieceCount(), 3) << c.what;
    }
}

TEST_F(JigsawSceneTest, ASecondFingerDoesNotTakeOverADrag) {
    CPlayScene* scene = Make(0);
    plat::TouchDispatcher& touches = plat::TouchDispatcher::instance();
    const Point first = Screen(*scene, At(*scene, 0, 0));
    const Point second = Screen(*scene, At(*scene, 2, 2));
    touches.handleTouchBegan(1, first);
    // The second finger goes down, moves and lifts while the first still holds its piece. Its
    // release must not end the first drag, which still follows its own finger to the end and is
    // the only move counted.
    touches.handleTouchBegan(2, second);
    touches.handleTouchMoved(1, first + Point(30, 20));
    touches.handleTouchMoved(2, second + Point(-30, -20));
    touches.handleTouchEnded(2, second + Point(-30, -20));
    touches.handleTouchEnded(1, first + Point(30, 20));
    EXPECT_EQ(Screen(*scene, At(*scene, 0, 0)), first + Point(30, 20));
    EXPECT_EQ(Screen(*scene, At(*scene, 2, 2)), second);
    EXPECT_EQ(scene->GetMoves(), 1);
}

TEST_F(JigsawSceneTest, SavesOnlyOnceTwoPiecesAreJoined) {
    CPlayScene* scene = Make(0);
    // With no two pieces joined there is nothing worth keeping, so closing writes no file.
    scene->OnClose();
    EXPECT_FALSE(std::filesystem::exists(SavePath(0)));

    scene = Make(0);
    JoinFirstPair(*scene);
    scene->OnClose();
    std::vector<unsigned char> bytes = ReadBytes(SavePath(0));
    ASSERT_TRUE(Crypt::OpenContainer(bytes, Crypt::UserKey(kUser)));
    // A 24-byte header, 12 bytes for each of 9 pieces and one 20-byte group record make 152 bytes.
    // The record starts with its piece count, leader included.
    EXPECT_EQ(bytes.size(), 24u + 12 * 9 + 20);
    const std::size_t record = 24 + 12 * 9;
    EXPECT_EQ(fund::LoadLe32(&bytes[record]), 2u);
}

TEST_F(JigsawSceneTest, DamagedSavesStartAfreshWithNothingApplied) {
    CPlayScene* scene = Make(1);
    JoinFirstPair(*scene);
    scene->OnClose();
    std::vector<unsigned char> plain = ReadBytes(SavePath(1));
    ASSERT_TRUE(Crypt::OpenContainer(plain, Crypt::UserKey(kUser)));
    struct Case {
        const char* what;
        std::vector<unsigned char> plain;
    } cases[] = {{"short of its pieces", {plain.begin(), plain.begin() + 24 + 12 * 9 - 4}},
                 {"a second group off the board", plain}};
    // A group of 2 with father (0, 2) and child (3, 2), whose x is outside 0 to 2. It follows the
    // valid record of the joined pair, so nine groups after loading show that the valid one was
    // not applied either.
    const std::vector<std::int32_t> offBoard = {2, 0, 2, 3, 2};
    for (std::int32_t v : offBoard) fund::AppendLe32(cases[1].plain, std::uint32_t(v));
    for (const Case& c : cases) {
        // Sealing again with the right key lets the file pass the container check, so it is the
        // body that gets refused.
        WriteBytes(SavePath(1), Crypt::SealContainer(c.plain, Crypt::UserKey(kUser)));
        scene = Make(1);
        EXPECT_EQ(scene->GetGroups().size(), 9u) << c.what;
        EXPECT_EQ(scene->GetSeconds(), 0) << c.what;
    }
}

TEST_F(JigsawSceneTest, RearrangeWithOneGroupLeftMovesNothing) {
    CPlayScene* scene = Make(0);
    JigsawSprite* leader = At(*scene, 1, 1);
    for (JigsawSprite* piece : scene->GetPieces()) {
        if (piece != leader) {
            // Joins without the neighbour test, so the pieces can stay where Spread put them.
            ASSERT_TRUE(scene->ConnectNoCheck(leader, piece));
        }
    }
    ASSERT_TRUE(scene->Check());
    const Point at = leader->getPosition();
    scene->Rearrange();
    // Gives a movement, had one been started, time to show before the positions are compared.
    frames(0.6f);
    EXPECT_EQ(leader->getPosition(), at);
}

TEST_F(JigsawSceneTest, TheRotationHintFadesOutAtTheWin) {
    CPlayScene* scene = Make(1);
    const auto hint = [&] {
        for (plat::Node* child : scene->getChildren()) {
            if (playtest::ShowsFrame(child, "rotatetips")) return child;
        }
        // The cast gives both returns the same type, which a lambda with a deduced return type
        // requires.
        return static_cast<plat::Node*>(nullptr);
    };
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->getOpacity(), 255);
    JigsawSprite* leader = At(*scene, 1, 1);
    for (JigsawSprite* piece : scene->GetPieces()) {
        if (piece != leader) {
            ASSERT_TRUE(scene->ConnectNoCheck(leader, piece));
        }
    }
    ASSERT_TRUE(scene->Check());
    frames(0.5f);
    // The hint remains a child of the scene after fading, so the lookup still finds it.
    EXPECT_EQ(hint()->getOpacity(), 0);
}

}  // namespace
