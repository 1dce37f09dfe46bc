// The jigsaw board's zoom and pan through real touches and the wheel in the headless host:
// a pinch centred between the fingers, the wheel at the pointer, a double tap on empty space,
// a pan, and joins and turns that keep working in board points at every zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>

#include "Autoplay.h"
#include "FlowFixture.h"
#include "play/jigsaw/PlayScene.h"

namespace {

using Jigsaw::JigsawSprite;
using Game = playtest::FlowGame<Jigsaw::CPlayScene, PlayMode::Jigsaw>;

float Scale() { return float(CEnviroment::Instance()->GetScale()); }

plat::Point Design(const Jigsaw::CPlayScene& scene, const plat::Point& board) {
    return scene.GetFrame()->convertToWorldSpace(board) * (1 / Scale());
}

plat::Point Board(const Jigsaw::CPlayScene& scene, const plat::Point& design) {
    return scene.GetFrame()->convertToNodeSpace(design * Scale());
}

JigsawSprite* Piece(Jigsaw::CPlayScene& scene, int x, int y) {
    for (JigsawSprite* piece : scene.GetPieces()) {
        if (piece->GetX() == x && piece->GetY() == y) return piece;
    }
    return nullptr;
}

// A quiet board: every piece in one heap at the frame's lower left, its flights over, and
// the pieces (x, y) and (x + 1, y) alone in the middle, a few cells apart.
struct Quiet {
    JigsawSprite* fixed;
    JigsawSprite* mover;
};

Quiet QuietBoard(Game& game, int x, int y) {
    Jigsaw::CPlayScene& scene = *game.Scene();
    game.host.stepFrames(40);
    const plat::Point heap = Board(scene, plat::Point(30, 30));
    for (JigsawSprite* piece : scene.GetPieces()) {
        piece->stopAllActions();
        piece->setPosition(heap);
    }
    Quiet q{Piece(scene, x, y), Piece(scene, x + 1, y)};
    const float w = float(q.fixed->GetWidth());
    q.fixed->setPosition(Board(scene, plat::Point(160, 250)));
    q.mover->setPosition(q.fixed->getPosition() + plat::Point(0, 2.5f * w));
    q.mover->SetRotation(q.fixed->GetRotation());
    return q;
}

// An empty design point of the frame's middle: no piece there.
const plat::Point kEmpty(250, 330);

TEST(JigsawZoom, WheelZoomsAtThePointerAndDoubleTapTogglesTheLastZoom) {
    Game game;
    game.Start(24, 1, 0);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    QuietBoard(game, 10, 10);
    const Jigsaw::BoardZoom& zoom = scene->GetZoom();
    // A piece 12 points wide is 44 wide at about 3.67.
    EXPECT_NEAR(zoom.Highest(), 44.0f / 12, 0.01f);

    const plat::Point under = Board(*scene, kEmpty);
    game.host.wheel(kEmpty, 3);
    EXPECT_NEAR(zoom.Zoom(), std::pow(1.25f, 3), 0.001f);
    EXPECT_NEAR(Design(*scene, under).x, kEmpty.x, 0.5f);
    EXPECT_NEAR(Design(*scene, under).y, kEmpty.y, 0.5f);
    game.host.wheel(kEmpty, 20);
    EXPECT_FLOAT_EQ(zoom.Zoom(), zoom.Highest());
    game.host.wheel(kEmpty, -2);
    const float last = zoom.Zoom();
    ASSERT_GT(last, 1);

    // A double tap on empty space: the whole board, then the last zoom again.
    game.host.tap(kEmpty);
    game.host.tap(kEmpty);
    EXPECT_FLOAT_EQ(zoom.Zoom(), 1);
    EXPECT_EQ(scene->GetFrame()->getScale(), 1);
    game.host.stepFrames(40);
    game.host.tap(kEmpty);
    game.host.tap(kEmpty);
    EXPECT_FLOAT_EQ(zoom.Zoom(), last);
    // Two taps further apart than a double tap do nothing.
    game.host.stepFrames(40);
    game.host.tap(kEmpty);
    game.host.stepFrames(40);
    game.host.tap(kEmpty);
    EXPECT_FLOAT_EQ(zoom.Zoom(), last);
    game.host.wheel(kEmpty, -30);
    EXPECT_FLOAT_EQ(zoom.Zoom(), 1);
}

TEST(JigsawZoom, PinchZoomsBetweenTheFingersAndOneFingerPans) {
    Game game;
    game.Start(24, 1, 0);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    QuietBoard(game, 10, 10);
    const Jigsaw::BoardZoom& zoom = scene->GetZoom();

    const plat::Point centre(230, 330);
    const plat::Point under = Board(*scene, centre);
    game.host.pinch(centre, 20, 50, 6);
    EXPECT_NEAR(zoom.Zoom(), 2.5f, 0.01f);
    EXPECT_NEAR(Design(*scene, under).x, centre.x, 0.5f);
    EXPECT_NEAR(Design(*scene, under).y, centre.y, 0.5f);
    game.host.pinch(centre, 20, 200, 6);
    EXPECT_FLOAT_EQ(zoom.Zoom(), zoom.Highest());

    // A drag on empty space moves the zoomed board with the finger.
    const plat::Point from = Design(*scene, under);
    game.host.drag(centre, centre + plat::Point(-30, -20), 5);
    EXPECT_NEAR(Design(*scene, under).x, from.x - 30, 0.5f);
    EXPECT_NEAR(Design(*scene, under).y, from.y - 20, 0.5f);
    // However far it is dragged, what is shown stays on the whole board's view.
    game.host.drag(plat::Point(20, 380), plat::Point(310, 20), 5);
    const plat::Point corner = Board(*scene, plat::Point(0, 0));
    game.host.wheel(kEmpty, -30);
    EXPECT_GE(Design(*scene, corner).x, -0.5f);
    EXPECT_GE(Design(*scene, corner).y, -0.5f);

    game.host.pinch(centre, 200, 10, 6);
    EXPECT_FLOAT_EQ(zoom.Zoom(), 1);
}

// On a crowded board the first finger may land on a piece: the second one turns the touch
// into a pinch, and the piece goes back to where it was, no move counted.
TEST(JigsawZoom, APinchBeginningOnAPieceZoomsAndLeavesThePiece) {
    Game game;
    game.Start(24, 1, 0);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    Quiet q = QuietBoard(game, 10, 10);
    const plat::Point at = q.fixed->getPosition();
    const plat::Point finger = Design(*scene, at);
    game.host.touchBegan(0, finger);
    game.host.stepFrames(1);
    game.host.touchMoved(0, finger + plat::Point(-5, 0));
    game.host.stepFrames(1);
    ASSERT_NE(q.fixed->getPosition(), at) << "the first finger drags the piece";
    game.host.touchBegan(1, finger + plat::Point(15, 0));
    game.host.stepFrames(1);
    EXPECT_EQ(q.fixed->getPosition(), at);
    game.host.touchMoved(0, finger + plat::Point(-40, 0));
    game.host.touchMoved(1, finger + plat::Point(40, 0));
    game.host.stepFrames(1);
    game.host.touchEnded(0, finger + plat::Point(-40, 0));
    game.host.touchEnded(1, finger + plat::Point(40, 0));
    game.host.stepFrames(1);
    EXPECT_GT(scene->GetZoom().Zoom(), 2);
    EXPECT_EQ(q.fixed->getPosition(), at);
    EXPECT_EQ(scene->GetMoves(), 0);
}

TEST(JigsawZoom, SmallBoardsHaveNoZoom) {
    Game game;
    game.Start(6, 1, 0);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    QuietBoard(game, 2, 2);
    game.host.wheel(kEmpty, 5);
    game.host.pinch(kEmpty, 20, 100, 4);
    EXPECT_FLOAT_EQ(scene->GetZoom().Zoom(), 1);
}

// A drop some board points off along the shared side, at the whole board and at the deepest
// zoom: the tolerance is 10 board points at both.
class JigsawZoomedJoin : public ::testing::TestWithParam<std::tuple<bool, float, int>> {};

TEST_P(JigsawZoomedJoin, JoinsAndTurnsInBoardPoints) {
    const auto [zoomed, offset, joins] = GetParam();
    Game game;
    game.Start(24, 1, 1);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    Quiet q = QuietBoard(game, 10, 10);
    if (zoomed) game.host.wheel(Design(*scene, q.fixed->getPosition()), 30);
    const float z = scene->GetZoom().Zoom();
    EXPECT_FLOAT_EQ(z, zoomed ? scene->GetZoom().Highest() : 1);

    // A double tap on the mover turns it a quarter; three more bring it back.
    const int before = q.mover->GetRotation();
    game.host.tap(Design(*scene, q.mover->getPosition()));
    game.host.tap(Design(*scene, q.mover->getPosition()));
    EXPECT_EQ(q.mover->GetRotation(), (before + 90) % 360);
    for (int turn = 0; turn < 3; ++turn) {
        game.host.stepFrames(40);
        game.host.tap(Design(*scene, q.mover->getPosition()));
        game.host.tap(Design(*scene, q.mover->getPosition()));
    }
    ASSERT_EQ(q.mover->GetRotation(), q.fixed->GetRotation());
    EXPECT_FLOAT_EQ(scene->GetZoom().Zoom(), z) << "taps on a piece leave the zoom alone";

    game.host.stepFrames(40);
    const float step = float(q.fixed->GetWidth()) + offset;
    int dx = int(step), dy = 0;
    JigsawSprite::RotateTranslate(dx, dy, q.fixed->GetRotation());
    const plat::Point to = q.fixed->getPosition() + plat::Point(float(dx), float(dy));
    const std::size_t groups = scene->GetGroups().size();
    game.host.drag(Design(*scene, q.mover->getPosition()), Design(*scene, to), 4);
    EXPECT_EQ(int(groups - scene->GetGroups().size()), joins);
}

INSTANTIATE_TEST_SUITE_P(Offsets, JigsawZoomedJoin,
                         ::testing::Values(std::make_tuple(false, 10.0f, 1),
                                           std::make_tuple(false, 11.0f, 0),
                                           std::make_tuple(true, 10.0f, 1),
                                           std::make_tuple(true, 11.0f, 0),
                                           std::make_tuple(true, -10.0f, 1)));

TEST(JigsawZoom, AResumedGameStartsAtTheWholeBoard) {
    Game game;
    game.Start(12, 1, 0);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    std::string error;
    ASSERT_TRUE(game.host.runScript("autoplay joins 2\nwheel 250 330 2\n", error)) << error;
    ASSERT_GT(scene->GetZoom().Zoom(), 1);
    ASSERT_TRUE(game.host.key(4));
    game.host.stepFrames(2);
    ASSERT_TRUE(std::filesystem::exists(game.SaveFile(12, 1, 0)));
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Play, 0);
    game.host.stepFrames(2);
    scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_LT(scene->GetGroups().size(), 144u) << "resumed";
    EXPECT_FLOAT_EQ(scene->GetZoom().Zoom(), 1);
    EXPECT_EQ(scene->GetFrame()->getScale(), 1);
}

// Autoplay started on a zoomed board still wins: its touches find the pieces at any zoom, and
// where the view shows nothing to join it pans or zooms out a little.
TEST(JigsawZoom, AutoplayWinsFromTheDeepestZoom) {
    Game game;
    game.Start(24, 1, 1);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    std::string error;
    ASSERT_TRUE(game.host.runScript("wait 1\nautoplay joins 30\nwheel 160 250 30\n", error))
        << error;
    ASSERT_FLOAT_EQ(scene->GetZoom().Zoom(), scene->GetZoom().Highest());
    game.Autoplay();
    EXPECT_EQ(scene->GetGroups().size(), 1u);
}

// Autoplay's touches passed on to the host, each drag noted with the board's zoom while it
// is made.
class ZoomWatch : public inspect::Player {
public:
    ZoomWatch(Game& played) : game(played) {}
    void tap(plat::Point design) override { game.host.tap(design); }
    void drag(plat::Point a, plat::Point b, int steps) override {
        const float before = Zoom();
        game.host.drag(a, b, steps);
        ++drags;
        lowest = std::min({lowest, before, Zoom()});
    }
    void pinch(plat::Point centre, float from, float to, int steps) override {
        game.host.pinch(centre, from, to, steps);
        ++pinches;
    }
    void stepFrames(int count) override { game.host.stepFrames(count); }

    int drags = 0;
    int pinches = 0;
    float lowest = 1e9f;

private:
    float Zoom() const {
        const Jigsaw::CPlayScene* scene = game.Scene();
        // Once won the scene shows the whole picture; that is no drag of autoplay's.
        return scene && scene->GetGroups().size() > 1 ? scene->GetZoom().Zoom() : lowest;
    }

    Game& game;
};

class JigsawZoomedAutoplay : public ::testing::TestWithParam<std::tuple<int, int>> {};

// Started at the deepest zoom, autoplay wins with every drag made while the board is zoomed:
// it pans to pieces and places out of view instead of going back to the whole board.
TEST_P(JigsawZoomedAutoplay, WinsWithEveryDragZoomed) {
    const auto [n, rotation] = GetParam();
    Game game;
    game.Start(n, 1, rotation);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    game.host.stepFrames(40);
    game.host.wheel(plat::Point(160, 250), 30);
    ASSERT_FLOAT_EQ(scene->GetZoom().Zoom(), scene->GetZoom().Highest());
    ASSERT_GT(scene->GetZoom().Highest(), 1);

    ZoomWatch watch(game);
    std::string error;
    ASSERT_TRUE(inspect::autoplay(watch, error)) << error;
    EXPECT_EQ(scene->GetGroups().size(), 1u);
    EXPECT_GE(watch.drags, n * n - 1);
    EXPECT_GT(watch.lowest, 1) << "a drag at the whole board, after " << watch.pinches
                               << " pinches";
}

INSTANTIATE_TEST_SUITE_P(Sizes, JigsawZoomedAutoplay,
                         ::testing::Values(std::make_tuple(12, 0), std::make_tuple(12, 1),
                                           std::make_tuple(24, 0)));

}  // namespace
