// The tile modes' motion with tweens on: the state changes at once, the drawn tiles follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "FileBytes.h"
#include "PlayFixture.h"
#include "plat/graph/Sprite.h"
#include "plat/input/TouchDispatcher.h"
#include "play/TileLook.h"
#include "play/mode1/PlayScene.h"
#include "play/mode2/PlayScene.h"
#include "play/mode3/PlayScene.h"
#include "ui/Label.h"

namespace {

using plat::Point;

// A mode's scene with its motion on.
template <class Scene, PlayMode kMode>
class MotionTest : public playtest::SceneTest<Scene, kMode> {
protected:
    void SetUp() override {
        playtest::SceneTest<Scene, kMode>::SetUp();
        // Set after the base's SetUp, so that the base cannot change the switch again afterwards.
        Tween::SetEnabled(true);
    }
    // Where cell k's tile comes to rest, in scene points.
    static Point HomeOf(const Scene& scene, int cell) {
        // home is given in the coordinates of the sprite's parent, so the parent converts it. The
        // sprite's own position would be wrong here, since it differs from home during a glide.
        const auto* piece = scene.GetPieceMgr().GetCell(cell);
        return piece->sprite->getParent()->convertToWorldSpace(piece->home);
    }
    static float Distance(const Point& a, const Point& b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    }
};

using TileSwapMotion = MotionTest<Mode1::CPlayScene, PlayMode::TileSwap>;
using SlidingMotion = MotionTest<Mode2::CPlayScene, PlayMode::Sliding>;
using RotationMotion = MotionTest<Mode3::CPlayScene, PlayMode::Rotation>;

TEST_F(TileSwapMotion, ALiftedTileGlidesHomeAfterTheSwapWhichTheBoardHasAtOnce) {
    Mode1::CPlayScene* scene = Make();
    const auto& tiles = scene->GetPieceMgr();
    // Noted before the swap, because GetCell answers by cell: afterwards the same calls return the
    // other tile.
    const int idA = tiles.GetCell(0)->id, idB = tiles.GetCell(5)->id;
    // The pointer stays with the drawn tile, which belongs to cell 5 after the drop. That is why
    // its end is checked against cell 5's home below.
    plat::Sprite* lifted = tiles.GetCell(0)->sprite;
    plat::TouchDispatcher& touches = plat::TouchDispatcher::instance();
    touches.handleTouchBegan(1, HomeOf(*scene, 0));
    // Dropped a little beside the centre, so the lifted tile also has a short way to glide.
    touches.handleTouchMoved(1, HomeOf(*scene, 5) + Point(6, 4));
    frames(0.2f);
    EXPECT_GT(lifted->getScale(), 1.0f) << "held tiles are drawn larger";
    EXPECT_GT(lifted->getZOrder(), tiles.GetCell(5)->sprite->getZOrder());
    touches.handleTouchEnded(1, HomeOf(*scene, 5) + Point(6, 4));

    // No frame has run since the finger lifted, so ids and moves must come from the touch itself
    // and not from the end of the glide.
    EXPECT_EQ(tiles.GetCell(5)->id, idA) << "the board changed at once";
    EXPECT_EQ(tiles.GetCell(0)->id, idB);
    EXPECT_EQ(scene->GetMoves(), 1);
    // The tile now in cell 0 is the one that was in cell 5. Nobody held it, so it has the whole
    // way between the cells to travel.
    plat::Sprite* moved = tiles.GetCell(0)->sprite;
    const Point from = moved->getPosition();
    frames(Tween::kGlideSeconds / 2);
    const float halfway = Distance(moved->getPosition(), tiles.GetCell(0)->home);
    EXPECT_GT(halfway, 1) << "still on its way";
    EXPECT_LT(halfway, Distance(from, tiles.GetCell(0)->home));
    // With the half before, this makes one and a half glides, enough to be past the end. The
    // positions are then compared exactly: a glide must finish on home itself, not merely near it.
    frames(Tween::kGlideSeconds);
    EXPECT_EQ(moved->getPosition(), tiles.GetCell(0)->home);
    EXPECT_EQ(lifted->getPosition(), tiles.GetCell(5)->home);
    EXPECT_FLOAT_EQ(lifted->getScale(), 1);
    EXPECT_EQ(lifted->getZOrder(), moved->getZOrder()) << "landed among the others";
    // No action may be left over on either tile once the motion is done.
    EXPECT_EQ(lifted->numberOfRunningActions(), 0u);
    EXPECT_EQ(moved->numberOfRunningActions(), 0u);
}

TEST_F(TileSwapMotion, GrabbingDuringAGlideFinishesItAtOnce) {
    Mode1::CPlayScene* scene = Make();
    const auto& tiles = scene->GetPieceMgr();
    Drag(HomeOf(*scene, 0), HomeOf(*scene, 15));
    // Read after the drag, so this is the tile sent from cell 15 to cell 0. It still stands near
    // its old place, as no time has been stepped for it to arrive.
    plat::Sprite* gliding = tiles.GetCell(0)->sprite;
    ASSERT_NE(gliding->getPosition(), tiles.GetCell(0)->home) << "a glide from the far corner";
    // Cell 7 has no part in the swap. Touching it must still put both gliding tiles home at once,
    // before any frame.
    plat::TouchDispatcher::instance().handleTouchBegan(1, HomeOf(*scene, 7));
    EXPECT_EQ(gliding->getPosition(), tiles.GetCell(0)->home);
    EXPECT_EQ(tiles.GetCell(15)->sprite->getPosition(), tiles.GetCell(15)->home);
    plat::TouchDispatcher::instance().handleTouchCancelled(1, HomeOf(*scene, 7));
    frames(0.3f);
    EXPECT_EQ(tiles.GetCell(7)->sprite->getPosition(), tiles.GetCell(7)->home)
        << "a cancelled drag glides back";
}

TEST_F(TileSwapMotion, ATileThatReachesItsCellFlashesAndChimesAndOtherSwapsDoNot) {
    Mode1::CPlayScene* scene = Make();
    const auto& tiles = scene->GetPieceMgr();
    // A swap that brings no tile home, then one that brings tile 0 home.
    int holder = 0;
    while (tiles.GetCell(holder)->id != 0) ++holder;
    // Looks for a partner so that the swap brings neither tile home and disturbs none that is home
    // already. Starting at 1 leaves out cell 0, where tile 0 would arrive.
    int other = 1;
    while (other == holder || tiles.GetCell(other)->id == holder ||
           tiles.GetCell(other)->id == other || tiles.GetCell(holder)->id == other)
        ++other;
    // A flash is a child of the tile's sprite, so it is found by counting children. The count
    // without one is taken first, since a tile may have other children.
    const auto flashes = [&](int cell) { return tiles.GetCell(cell)->sprite->getChildrenCount(); };
    const std::size_t plain = flashes(other);
    clearSounds();
    Drag(HomeOf(*scene, holder), HomeOf(*scene, other));
    EXPECT_EQ(Effects("placed.wav"), 0);
    EXPECT_EQ(flashes(holder), plain);
    // Lets the first swap come to rest, so that its motion does not mix with the second.
    frames(0.5f);

    const int zeroAt = tiles.GetCell(holder)->id == 0 ? holder : other;
    // Tile 0 must be away from home, or the next drag would start and end in the same cell and
    // prove nothing.
    ASSERT_NE(zeroAt, 0);
    Drag(HomeOf(*scene, zeroAt), HomeOf(*scene, 0));
    ASSERT_EQ(tiles.GetCell(0)->id, 0);
    EXPECT_EQ(Effects("placed.wav"), 1);
    EXPECT_EQ(flashes(0), plain + 1) << "a flash over the tile";
    frames(0.5f);
    EXPECT_EQ(flashes(0), plain) << "the flash has gone";
    EXPECT_FLOAT_EQ(tiles.GetCell(0)->sprite->getScale(), 1);
}

TEST_F(RotationMotion, ATapTurnsTheTileTheShortWayAndTheStateAtOnce) {
    Mode3::CPlayScene* scene = Make();
    const auto& tiles = scene->GetPieceMgr();
    // Tap cell 0 until it stands at 270, then once more: it turns on to 360, shown as 0.
    while (tiles.GetCell(0)->rotation != 270) tap(HomeOf(*scene, 0));
    frames(0.5f);
    // The taps above may have passed through upright and chimed, so the count starts afresh here.
    clearSounds();
    // Just the press, without the lift: the turn belongs to the touch going down.
    plat::TouchDispatcher::instance().handleTouchBegan(1, HomeOf(*scene, 0));
    EXPECT_EQ(tiles.GetCell(0)->rotation, 0) << "the state turned at once";
    plat::Sprite* sprite = tiles.GetCell(0)->sprite;
    // The drawing has not started yet and still shows 270, while the state already says 0.
    EXPECT_FLOAT_EQ(sprite->getRotation(), 270);
    frames(Tween::kTurnSeconds / 2);
    EXPECT_GT(sprite->getRotation(), 270) << "forwards, not back through 180";
    EXPECT_LT(sprite->getRotation(), 360);
    EXPECT_EQ(Effects("placed.wav"), 1) << "upright again";
    plat::TouchDispatcher::instance().handleTouchEnded(1, HomeOf(*scene, 0));
    frames(Tween::kTurnSeconds);
    // The turn ends at 360 and must then be set back to 0, or the next turn to 90 would run
    // backwards.
    EXPECT_FLOAT_EQ(sprite->getRotation(), 0);
    tap(HomeOf(*scene, 0));
    EXPECT_EQ(Effects("placed.wav"), 1) << "turned away again: no chime";
}

TEST_F(SlidingMotion, TheWinFillsTheGapHidesTheNumbersAndThrowsConfetti) {
    Choose(PlayMode::Sliding, 4, 3, 1);
    // The solved order with the last two swapped: the gap, id 15, is in cell 14 and tile 14 in
    // cell 15, one move from the win.
    std::vector<int> ids(16);
    for (int k = 0; k < 16; ++k) ids[std::size_t(k)] = k;
    std::swap(ids[14], ids[15]);
    // The file must exist before the scene is made, which resumes from it. Its name repeats the
    // choice above: mode 2, extra 1, 4 pieces, picture 3.
    WriteBytes(SaveDir() + "2_1_4_3.sav", SealedSave(ChosenHeader(), ids));
    Mode2::CPlayScene* scene = Make();
    const auto& tiles = scene->GetPieceMgr();
    // Without this the checks for hidden numbers below would also pass in a game that never showed
    // them.
    ASSERT_TRUE(tiles.GetCell(0)->label->isVisible());
    const std::size_t children = scene->getChildrenCount();

    // Slides tile 14 from cell 15 into the gap, which moves the gap to cell 15, its own place.
    Drag(HomeOf(*scene, 15), HomeOf(*scene, 14));
    ASSERT_TRUE(tiles.Win());
    plat::Sprite* gap = tiles.GetCell(15)->sprite;
    EXPECT_TRUE(gap->isVisible());
    EXPECT_LT(gap->getOpacity(), 255) << "fading in";
    for (int k = 0; k < 15; ++k) EXPECT_FALSE(tiles.GetCell(k)->label->isVisible()) << k;
    EXPECT_GT(scene->getChildrenCount(), children);
    // A little longer than the fade, so the last step is surely included and the opacity can be
    // compared exactly.
    frames(Tween::kFadeSeconds + 0.05f);
    EXPECT_EQ(gap->getOpacity(), 255);
}

}  // namespace
