// What the inspection target reads of the running game, against the play scenes themselves:
// at scale 1 a design unit is a scene point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Board.h"
#include "PlayFixture.h"
#include "plat/graph/Director.h"
#include "play/jigsaw/PlayScene.h"
#include "play/mode1/PlayScene.h"
#include "play/mode2/PlayScene.h"
#include "play/mode3/PlayScene.h"

namespace {

using plat::Point;

// The positions compared here pass through float transforms, so each axis is allowed a difference
// of 1e-3 instead of having to match exactly.
void ExpectNear(const Point& seen, const Point& actual) {
    EXPECT_NEAR(seen.x, actual.x, 1e-3);
    EXPECT_NEAR(seen.y, actual.y, 1e-3);
}

// What each tile mode's cells hold.
int IdOf(const Mode1::Piece& piece, int) { return piece.id; }
// Overload resolution on the piece type picks the right rule, so the typed test can call IdOf for
// each mode without a branch. Here the id travels with the piece, and the cell number is ignored.
int IdOf(const Mode2::Piece& piece, int) { return piece.id; }
int IdOf(const Mode3::Piece&, int cell) { return cell; }  // a turned tile never moves
int RotationOf(const Mode1::Piece&) { return 0; }
int RotationOf(const Mode2::Piece&) { return 0; }
// The third mode is the one whose pieces carry a rotation. The two overloads above return 0, so a
// board that reports a turned tile in those modes fails the test.
int RotationOf(const Mode3::Piece& piece) { return piece.rotation; }

// Ties a scene class to the mode that starts it and to the game value the board must report, so
// one test body serves each entry of the type list. Name() takes its digit from ModeNumber, which
// means the expected text also checks that the number agrees with the scene's namespace.
template <class Scene, PlayMode kMode, inspect::TileGame kGame>
struct TileMode {
    using PlayScene = Scene;
    static constexpr PlayMode mode = kMode;
    static constexpr inspect::TileGame game = kGame;
    static std::string Name() {
        return "Mode" + std::to_string(ModeNumber(kMode)) + "::CPlayScene";
    }
};

// The base class depends on the template parameter, so its members are not found by plain lookup.
// This is why the test body writes this->Make() and this->CentreOf().
template <class Mode>
class TileBoardTest : public playtest::SceneTest<typename Mode::PlayScene, Mode::mode> {};

using TileModes =
    ::testing::Types<TileMode<Mode1::CPlayScene, PlayMode::TileSwap, inspect::TileGame::Swap>,
                     TileMode<Mode2::CPlayScene, PlayMode::Sliding, inspect::TileGame::Sliding>,
                     TileMode<Mode3::CPlayScene, PlayMode::Rotation, inspect::TileGame::Rotation>>;
TYPED_TEST_SUITE(TileBoardTest, TileModes);

// Compares the board with the live scene cell by cell, so a wrong order shows up as a wrong id or
// place at a known cell. Sixteen cells in 4 columns make 4 rows.
TYPED_TEST(TileBoardTest, ReadsEveryCellInOrderWithItsTileWhereItStands) {
    const auto* scene = this->Make();
    inspect::TileBoard board;
    ASSERT_TRUE(inspect::readTileBoard(board));
    EXPECT_EQ(board.scene, scene);
    EXPECT_EQ(board.game, TypeParam::game);
    EXPECT_EQ(inspect::runningSceneName(), TypeParam::Name());
    EXPECT_EQ(board.columns, 4);
    // Exact equality is right here, since no frame runs between the read and the comparison.
    EXPECT_EQ(board.seconds, scene->GetSeconds());
    ASSERT_EQ(board.cells.size(), 16u);
    for (int k = 0; k < 16; ++k) {
        const auto& piece = *scene->GetPieceMgr().GetCell(k);
        EXPECT_EQ(board.cells[std::size_t(k)].id, IdOf(piece, k)) << "cell " << k;
        EXPECT_EQ(board.cells[std::size_t(k)].rotation, RotationOf(piece)) << "cell " << k;
        ExpectNear(board.cells[std::size_t(k)].at, this->CentreOf(*scene, k));
    }
    // The two readers must exclude each other: while a tile scene runs, the jigsaw reader has to
    // return false.
    inspect::JigsawBoard jigsaw;
    EXPECT_FALSE(inspect::readJigsawBoard(jigsaw));
}

using TileSwapBoardTest = playtest::SceneTest<Mode1::CPlayScene, PlayMode::TileSwap>;

// A fresh read shows what a real drag did: nothing is kept from the read before.
TEST_F(TileSwapBoardTest, ASecondReadShowsTheSwapADragMade) {
    Make();
    inspect::TileBoard before;
    ASSERT_TRUE(inspect::readTileBoard(before));
    // The positions just read serve as touch points, so the drag also proves that they land on the
    // intended tiles. It starts on cell 0 and ends on cell 5.
    Drag(before.cells[0].at, before.cells[5].at);
    inspect::TileBoard after;
    ASSERT_TRUE(inspect::readTileBoard(after));
    EXPECT_EQ(after.cells[0].id, before.cells[5].id);
    EXPECT_EQ(after.cells[5].id, before.cells[0].id);
}

// Unlike the tile fixture, this one does not fix a mode, because one test starts a jigsaw and the
// other a scene that is no game.
class JigsawBoardTest : public playtest::PlayTest {};

TEST_F(JigsawBoardTest, ReadsEveryPieceWithItsCellPlaceAndGroup) {
    Choose(PlayMode::Jigsaw, 3, 1);
    // Seeding comes before the scene is built, so whatever its construction draws from the drand48
    // family repeats from run to run.
    srand48(5);
    const auto* scene = Start(new Jigsaw::CPlayScene(&log));
    inspect::JigsawBoard board;
    ASSERT_TRUE(inspect::readJigsawBoard(board));
    EXPECT_EQ(board.scene, scene);
    EXPECT_EQ(board.rotationOn, scene->IsRotationOn());
    // No touch has been sent yet, and -1 stands for no selected piece. It cannot be confused with
    // an index, since those start at 0.
    EXPECT_EQ(board.selected, -1);
    const std::vector<Jigsaw::JigsawSprite*>& pieces = scene->GetPieces();
    ASSERT_EQ(board.pieces.size(), pieces.size());
    ASSERT_EQ(board.pieces.size(), 9u);
    const plat::Sprite& frame = *scene->GetFrame();
    // The side is a length in world space, so it is taken as the difference of two converted
    // points, which cancels the frame's offset. If 0 maps to x = 40 and the width to x = 140, the
    // side is 100.
    EXPECT_NEAR(board.pieceSide,
                frame.convertToWorldSpace(Point(float(pieces[0]->GetWidth()), 0)).x -
                    frame.convertToWorldSpace(Point(0, 0)).x,
                1e-3);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const inspect::JigsawPiece& seen = board.pieces[k];
        EXPECT_EQ(seen.cellX, pieces[k]->GetX());
        EXPECT_EQ(seen.cellY, pieces[k]->GetY());
        EXPECT_EQ(seen.rotation, pieces[k]->GetRotation());
        // Both places go through the frame's transform: "at" is where the piece lies now, "home"
        // is where its cell lies.
        ExpectNear(seen.at, frame.convertToWorldSpace(pieces[k]->GetRealPos()));
        ExpectNear(seen.home,
                   frame.convertToWorldSpace(scene->GetPosition(seen.cellX, seen.cellY)));
        // Nothing is joined yet: every piece leads a group of its own.
        EXPECT_EQ(seen.leader, int(k));
    }
    // A group is reported as an index into the pieces, in the scene's own group order. Looking
    // that index up must give the very object the scene's group holds.
    ASSERT_EQ(board.groups.size(), scene->GetGroups().size());
    for (std::size_t k = 0; k < board.groups.size(); ++k) {
        EXPECT_EQ(pieces[std::size_t(board.groups[k])], scene->GetGroups()[k].Get());
    }
    inspect::TileBoard tiles;
    EXPECT_FALSE(inspect::readTileBoard(tiles));
    EXPECT_EQ(inspect::runningSceneName(), "Jigsaw::CPlayScene");
}

TEST_F(JigsawBoardTest, ASceneThatIsNoGameHasNoBoard) {
    plat::Director::instance().runWithScene(plat::Scene::create());
    plat::Director::instance().mainLoop(0);
    inspect::TileBoard tiles;
    inspect::JigsawBoard jigsaw;
    EXPECT_FALSE(inspect::readTileBoard(tiles));
    EXPECT_FALSE(inspect::readJigsawBoard(jigsaw));
    // The name is still reported when both readers refuse the scene, so a caller can tell what is
    // running even without a board.
    EXPECT_EQ(inspect::runningSceneName(), "plat::Scene");
}

}  // namespace
