// Jigsaw pieces stay where a finger can reach them: scattered and dropped wholly inside the
// design area below the statistics row, at any window shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "PlayFixture.h"
#include "plat/graph/Director.h"
#include "plat/graph/View.h"
#include "plat/system/Runtime.h"
#include "play/jigsaw/PlayScene.h"
#include "shell/Enviroment.h"

namespace {

using Jigsaw::CPlayScene;
using Jigsaw::JigsawSprite;
using plat::Point;
using plat::Rect;

struct Shape {
    int width, height;
};
// Portrait at scale 1, taller than the design at scale 2, and a wide window at scale 2.
const Shape kShapes[] = {{320, 480}, {640, 1136}, {960, 640}};

// The lower edge of the statistics row (home button, moves, clock), in design units.
constexpr int kRowBottom = 450;
// What float transforms may add to an edge that lies exactly on the area's border.
constexpr float kRounding = 0.01f;

class PieceReachTest : public playtest::PlayTest {
protected:
    void UseWindow(const Shape& shape) {
        CEnviroment::Instance()->SetScreenSize(shape.width, shape.height);
        plat::View& view = plat::Runtime::current().view();
        view.setFrameSize(float(shape.width), float(shape.height));
        view.setDesignResolutionSize(float(ScaleByEnv(320)), float(ScaleByEnv(480)));
    }
    CPlayScene* Make(int pieces, int extra, long seed) {
        Choose(PlayMode::Jigsaw, pieces, 1, extra);
        srand48(seed);
        CPlayScene* scene = Start(new CPlayScene(&log));
        frames(0.6f);
        return scene;
    }
    static std::string Describe(const Rect& r) {
        return std::to_string(r.minX()) + "," + std::to_string(r.minY()) + " - " +
               std::to_string(r.maxX()) + "," + std::to_string(r.maxY());
    }
    // Every piece's drawn bounds lie in the reachable area.
    static void ExpectAllInReach(const CPlayScene& scene) {
        const float right = float(ScaleByEnv(320));
        const float top = float(ScaleByEnv(kRowBottom));
        for (const JigsawSprite* piece : scene.GetPieces()) {
            const plat::Size size = piece->getContentSize();
            const Rect r =
                piece->nodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
            SCOPED_TRACE("piece " + std::to_string(piece->GetX()) + "," +
                         std::to_string(piece->GetY()) + " at " + Describe(r));
            EXPECT_GE(r.minX(), -kRounding);
            EXPECT_GE(r.minY(), -kRounding);
            EXPECT_LE(r.maxX(), right + kRounding);
            EXPECT_LE(r.maxY(), top + kRounding);
        }
    }
};

TEST_F(PieceReachTest, ScatterKeepsEveryPieceInsideTheVisibleAreaBelowTheRow) {
    struct Case {
        int pieces, extra;
        long seed;
    };
    const Case cases[] = {{3, 0, 1}, {6, 1, 2}, {6, 0, 3}, {12, 1, 4}};
    for (const Shape& shape : kShapes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " " +
                         std::to_string(c.pieces) + " pieces, seed " + std::to_string(c.seed));
            UseWindow(shape);
            ExpectAllInReach(*Make(c.pieces, c.extra, c.seed));
        }
    }
}

TEST_F(PieceReachTest, ScatterStillSpreadsThePiecesOverTheArea) {
    UseWindow(kShapes[0]);
    CPlayScene* scene = Make(6, 0, 9);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const JigsawSprite* piece : scene->GetPieces()) {
        const Point at = scene->GetFrame()->convertToWorldSpace(piece->getPosition());
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y);
        maxY = std::max(maxY, at.y);
    }
    EXPECT_GT(maxX - minX, 160);
    EXPECT_GT(maxY - minY, 240);
}

TEST_F(PieceReachTest, APieceDroppedAtTheScreenEdgeComesBackInReach) {
    // Drop points in design units: the corners, under the statistics row, beyond the sides.
    const Point drops[] = {{1, 1}, {319, 1}, {1, 479}, {319, 479}, {160, 470}, {-40, 200}};
    for (const Shape& shape : kShapes) {
        UseWindow(shape);
        CPlayScene* scene = Make(3, 0, 5);
        const float s = float(ScaleByEnv(1));
        for (const Point& drop : drops) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                         " drop at " + std::to_string(drop.x) + "," + std::to_string(drop.y));
            // The group drawn on top: the one a touch on its centre picks.
            JigsawSprite* top = scene->GetGroups().front().Get();
            const Point from = scene->GetFrame()->convertToWorldSpace(top->GetRealPos());
            Drag(from, Point(drop.x * s, drop.y * s));
            ExpectAllInReach(*scene);
        }
    }
}

}  // namespace
