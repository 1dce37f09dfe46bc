// The jigsaw's motion played through the headless host: a dragged group lifts and settles, a
// join glows along its seam, the finish fades the seams into the whole picture. None of it
// changes where pieces go or what is saved. The shots land in shots/ for a look by eye.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileBytes.h"
#include "FlowFixture.h"
#include "ShotFixture.h"
#include "pictures/Image.h"
#include "plat/graph/ColorLayer.h"
#include "plat/media/Image.h"
#include "play/jigsaw/PieceMotion.h"
#include "play/jigsaw/PieceReach.h"
#include "play/jigsaw/PlayScene.h"
#include "ui/Tween.h"

namespace {

using Jigsaw::CPlayScene;
using Jigsaw::JigsawSprite;
using plat::Point;
using playtest::Name;
using playtest::Size;

constexpr int kSide = 3;
constexpr int kPicture = 2;

using Game = playtest::FlowGame<CPlayScene, PlayMode::Jigsaw>;

// A frame point in design units.
Point Design(const CPlayScene& scene, const Point& frame) {
    const float scale = float(CEnviroment::Instance()->GetScale());
    return scene.GetFrame()->convertToWorldSpace(frame) * (1 / scale);
}

JigsawSprite* PieceAt(CPlayScene& scene, int x, int y) { return scene.GetPieces()[x * kSide + y]; }

// The children of the board that are no pieces: the motion's own nodes.
std::vector<plat::Node*> Effects(const CPlayScene& scene) {
    std::vector<plat::Node*> found;
    for (plat::Node* child : scene.GetFrame()->getChildren()) {
        if (!dynamic_cast<JigsawSprite*>(child)) found.push_back(child);
    }
    return found;
}

// Every piece's place, turn and group, as the game keeps them.
std::vector<int> BoardState(const CPlayScene& scene) {
    std::vector<int> state;
    for (const JigsawSprite* piece : scene.GetPieces()) {
        const Point at = piece->GetRealPos();
        const JigsawSprite* leader = piece->GetParent() ? piece->GetParent() : piece;
        state.insert(state.end(),
                     {int(at.x), int(at.y), piece->GetRotation(), leader->GetX(), leader->GetY()});
    }
    return state;
}

struct Outcome {
    std::vector<int> board;
    std::vector<unsigned char> save;
};

// A game with piece rotation on: the top group dropped far past the right edge (the game pulls
// it back into reach), three joins by autoplay (double taps turn pieces upright), then home.
Outcome PlayAndLeave(bool animations) {
    Game game;
    Tween::SetEnabled(animations);
    game.Start(kSide, kPicture, 1);
    CPlayScene* scene = game.Scene();
    game.host.stepFrames(40);
    const JigsawSprite* top = scene->GetGroups().front().Get();
    const float base = top->getScale();
    const Point from = Design(*scene, top->GetRealPos());
    game.host.drag(from, Point(318, from.y), 8);
    // Pulled back at its own size: its right edge on the screen's.
    EXPECT_FLOAT_EQ(top->getScale(), base);
    const float edge = float(ScaleByEnv(kDesignWidth));
    EXPECT_LE(Jigsaw::GroupBounds(*top).maxX(), edge);
    EXPECT_GT(Jigsaw::GroupBounds(*top).maxX(), edge - 1);
    std::string error;
    EXPECT_TRUE(game.host.runScript("autoplay joins 3\n", error)) << error;
    Outcome out{BoardState(*scene), {}};
    game.host.tap(Point(15, 465));  // home
    game.host.stepFrames(2);
    out.save = ReadBytes(game.SaveFile(kSide, kPicture, 1));
    return out;
}

TEST(JigsawMotion, PiecesGoAndAreSavedAlikeWithAnimationsOnAndOff) {
    const Outcome on = PlayAndLeave(true), off = PlayAndLeave(false);
    ASSERT_FALSE(on.board.empty());
    EXPECT_EQ(on.board, off.board);
    ASSERT_GT(on.save.size(), 24u) << "three joins are saved";
    // The header's seconds differ: taps wait for the cross-fades. The body may not.
    EXPECT_EQ(std::vector<unsigned char>(on.save.begin() + 24, on.save.end()),
              std::vector<unsigned char>(off.save.begin() + 24, off.save.end()));
}

class JigsawMotionShot : public ::testing::TestWithParam<Size> {
protected:
    void Shot(Game& game, const std::string& what) {
        std::string error;
        ASSERT_TRUE(
            game.host.shot("shots/jigsaw-motion-" + Name(GetParam()) + "-" + what + ".png", error))
            << error;
    }
};

TEST_P(JigsawMotionShot, ADraggedGroupLiftsAndAJoinGlowsAlongItsSeam) {
    Game game(GetParam().width, GetParam().height);
    game.Start(kSide, kPicture, 0);
    CPlayScene* scene = game.Scene();
    game.host.stepFrames(40);
    // (0, 0) alone on the left, (1, 0) picked up from the right and dropped beside it; the
    // other pieces lie out of the way below the screen.
    JigsawSprite* left = PieceAt(*scene, 0, 0);
    JigsawSprite* right = PieceAt(*scene, 1, 0);
    const float w = float(left->GetWidth());
    for (JigsawSprite* piece : scene->GetPieces()) piece->setPosition(0, -20 * w);
    left->setPosition(scene->GetPosition(0, 1));
    right->setPosition(left->getPosition() + Point(2.2f * w, 0));
    game.host.stepFrames(1);
    const float base = right->getScale();
    const Point pick = Design(*scene, right->GetRealPos());
    game.host.touchBegan(0, pick);
    game.host.stepFrames(3);
    Shot(game, "lift-rising");
    game.host.stepFrames(10);
    Shot(game, "lifted");
    EXPECT_FLOAT_EQ(right->getScale(), base * Jigsaw::PieceMotion::kLiftScale);
    ASSERT_EQ(scene->GetGroups().front().Get(), right) << "the lifted group is drawn on top";

    const Point drop = Design(*scene, left->GetRealPos() + Point(w, 0));
    for (int i = 1; i <= 6; ++i) {
        game.host.touchMoved(0, pick + (drop - pick) * (float(i) / 6));
        game.host.stepFrames(1);
    }
    game.host.touchEnded(0, drop);
    game.host.stepFrames(1);
    ASSERT_EQ(right->GetParent(), left) << "the drop joined the pair";
    EXPECT_FLOAT_EQ(right->getScale(), 1.0f) << "a member keeps the group's scale";
    Shot(game, "glow");
    // One seam, one glow of two strokes, across the side the two cells share.
    const std::vector<plat::Node*> glow = Effects(*scene);
    ASSERT_EQ(glow.size(), 1u);
    ASSERT_EQ(glow[0]->getChildrenCount(), 2u);
    const plat::Node* stroke = glow[0]->getChildren()[0];
    const Point seam = (left->GetRealPos() + right->GetRealPos()) * 0.5f;
    EXPECT_NEAR(stroke->getPosition().x, seam.x, 1);
    EXPECT_NEAR(stroke->getPosition().y, seam.y, 1);
    EXPECT_NEAR(stroke->getContentSize().width, w, 1);
    game.host.stepFrames(12);
    Shot(game, "glow-fading");
    game.host.stepFrames(30);
    EXPECT_TRUE(Effects(*scene).empty()) << "the glow is gone";
}

TEST_P(JigsawMotionShot, AtTheFinishTheSeamsFadeIntoTheWholePicture) {
    Game game(GetParam().width, GetParam().height);
    game.Start(kSide, kPicture, 0);
    CPlayScene* scene = game.Scene();
    game.host.stepFrames(40);
    game.Autoplay();
    ASSERT_EQ(scene->GetGroups().size(), 1u);
    game.host.stepFrames(6);
    Shot(game, "finish-confetti");
    game.host.stepFrames(100);
    Shot(game, "finish");
    plat::Image shot;
    ASSERT_TRUE(game.host.capture(shot));
    CImage picture;
    ASSERT_TRUE(picture.Load(CGData::Instance()->package.GetFileName(kPicture).c_str()));
    const plat::Image& pixels = picture;
    const int side = ScaleByEnv(300);
    const float w = float(scene->GetPieces().front()->GetWidth());
    // On the sides two pieces share, where their rims meet, the picture's own colours show.
    for (int x = 0; x + 1 < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            const Point frame = scene->GetPosition(x, y) + Point(w / 2, w / 4);
            const Point source(float(side) * (float(x) + 1) / kSide,
                               float(side) * (float(kSide - y) - 0.75f) / kSide);
            EXPECT_LE(playtest::NearestMeanDistance(
                          shot, game.host.designToView(Design(*scene, frame)), pixels, source, 1),
                      24)
                << "the seam right of " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, JigsawMotionShot,
                         ::testing::Values(Size{320, 480}, Size{640, 960}),
                         [](const ::testing::TestParamInfo<Size>& param) {
                             return Name(param.param);
                         });

}  // namespace
