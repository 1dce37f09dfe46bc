// A 4 x 4 jigsaw with rotation on drawn at both scales and on an extra-large surface: the
// fresh scatter, the preview over it, and a resumed half-done board. The shots land in shots/
// for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "FlowFixture.h"
#include "ShotFixture.h"
#include "foundation/ContainerKey.h"
#include "pictures/Image.h"
#include "plat/media/Image.h"
#include "play/jigsaw/PlayScene.h"
#include "play/jigsaw/SaveBody.h"

namespace {

using Jigsaw::JigsawSprite;
using plat::Point;
using playtest::At;
using playtest::Distance;
using playtest::Name;
using playtest::NearestMeanDistance;
using playtest::Size;

constexpr int kSide = 4;
// The market square: its lower half (the rows joined below) has none of the board's blues,
// so a gap between joined pieces would show.
constexpr int kPicture = 2;
constexpr int kNear = 24;

using Game = playtest::FlowGame<Jigsaw::CPlayScene, PlayMode::Jigsaw>;

// The closest colour to expected within one pixel of a view point: a turned piece whose
// width and height differ in parity cannot sit on whole pixels both ways, so it may land
// half a pixel off its exact place.
int NearestDistance(const plat::Image& shot, const Point& view, const playtest::Rgb& expected) {
    int best = 3 * 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = int(view.x) + dx, y = int(view.y) + dy;
            if (x < 0 || y < 0 || x >= shot.getWidth() || y >= shot.getHeight()) continue;
            best = std::min(best, Distance(At(shot, x, y), expected));
        }
    return best;
}

// The cropped picture pixel under the centre of grid cell (x, y), offset by (dx, dy) cells
// (y up), for a picture side of pixels.
Point PicturePixel(int side, float x, float y) {
    const float cell = float(side) / kSide;
    return Point(x * cell, (float(kSide) - y) * cell);
}

// A point of the scene's frame in surface pixels.
Point View(const Game& game, const Jigsaw::CPlayScene& scene, const Point& frame) {
    const float scale = float(CEnviroment::Instance()->GetScale());
    return game.host.designToView(scene.GetFrame()->convertToWorldSpace(frame) * (1 / scale));
}

// Whether a piece of a group drawn above leader's lies within reach of p.
bool CoveredAt(const Jigsaw::CPlayScene& scene, const JigsawSprite* leader, const Point& p) {
    for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
        if (group.Get() == leader) return false;
        std::vector<JigsawSprite*> pieces;
        group.Get()->GetAllSprites(pieces);
        const float reach = 1.1f * float(leader->GetWidth());
        for (const JigsawSprite* piece : pieces) {
            const Point d = piece->GetRealPos() - p;
            if (d.x < reach && -d.x < reach && d.y < reach && -d.y < reach) return true;
        }
    }
    return false;
}

// A save of the bottom two rows joined in their solved place and the top two rows lying
// above them, half of those turned.
std::vector<unsigned char> HalfDoneSave(const Jigsaw::CPlayScene& scene, const std::string& user) {
    std::vector<Jigsaw::PiecePlace> places;
    Jigsaw::JigsawConnectInfo group;
    group.SetFather({0, 0});
    const float w = float(scene.GetPieces().front()->GetWidth());
    const Point above = scene.GetPosition(0, 2) + Point(0, 0.4f * w);
    int loose = 0;
    for (const JigsawSprite* piece : scene.GetPieces()) {
        const int x = piece->GetX(), y = piece->GetY();
        Point at = scene.GetPosition(x, y);
        int rotation = 0;
        if (y >= 2) {
            at = above + Point(float(loose % 4) * 1.05f * w, float(loose / 4) * 1.2f * w);
            rotation = (loose % 3) * 90;
            ++loose;
        } else if (x != 0 || y != 0) {
            group.AddChild({x, y});
        }
        places.push_back({std::int32_t(at.x), std::int32_t(at.y), rotation});
    }
    SaveDataHead head;
    head.mode = PlayMode::Jigsaw;
    head.pieces = kSide;
    head.picture = kPicture;
    head.extra = 1;
    head.seconds = 95;
    return Crypt::SealContainer(
        SaveFile::Compose(head, Jigsaw::SaveBody::Compose(kSide, places, {group})),
        Crypt::UserKey(user));
}

class JigsawShot : public ::testing::TestWithParam<Size> {};

TEST_P(JigsawShot, PiecesShowTheirCellsThePreviewCoversAndJoinsLeaveNoGap) {
    const Size size = GetParam();
    Game game(size.width, size.height);
    game.Start(kSide, kPicture, 1);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    game.host.stepFrames(40);
    std::string error;
    plat::Image fresh;
    ASSERT_TRUE(game.host.capture(fresh));
    ASSERT_TRUE(game.host.shot("shots/jigsaw-" + Name(size) + "-fresh.png", error)) << error;

    CImage picture;
    ASSERT_TRUE(picture.Load(CGData::Instance()->package.GetFileName(kPicture).c_str()));
    const int side = ScaleByEnv(300);
    const plat::Image& pixels = picture;
    int checked = 0;
    for (const JigsawSprite* piece : scene->GetPieces()) {
        // Points between the cell's centre and its corners: clear of the tabs and blanks,
        // which sit in the middle of the sides and reach almost to the centre. Any of the four
        // that no other piece covers is judged.
        const float w = float(piece->GetWidth());
        for (const int sx : {1, -1}) {
            for (const int sy : {1, -1}) {
                int ox = sx * int(0.28f * w), oy = sy * int(0.28f * w);
                JigsawSprite::RotateTranslate(ox, oy, piece->GetRotation());
                const Point on = piece->GetRealPos() + Point(float(ox), float(oy));
                const Point view = View(game, *scene, on);
                if (CoveredAt(*scene, piece, on) || view.x < 0 || view.y < 0 ||
                    view.x >= float(size.width) || view.y >= float(size.height))
                    continue;
                const Point source = PicturePixel(side, float(piece->GetX()) + 0.5f + 0.28f * sx,
                                                  float(piece->GetY()) + 0.5f + 0.28f * sy);
                EXPECT_LE(NearestDistance(fresh, view, At(pixels, source)), kNear)
                    << "piece " << piece->GetX() << "," << piece->GetY() << " turned "
                    << piece->GetRotation() << " corner " << sx << "," << sy;
                ++checked;
            }
        }
    }

    EXPECT_GE(checked, 3) << "too few pieces lie uncovered to judge";

    // "preview" shows the whole picture, centred on the screen, above the pieces.
    game.host.tap(Point(75, 465));
    game.host.stepFrames(2);
    plat::Image preview;
    ASSERT_TRUE(game.host.capture(preview));
    ASSERT_TRUE(game.host.shot("shots/jigsaw-" + Name(size) + "-preview.png", error)) << error;
    for (const Point design : {Point(160, 240), Point(60, 140), Point(260, 340)}) {
        const Point source((design.x - 10) / 300 * float(side),
                           (390 - design.y) / 300 * float(side));
        EXPECT_LE(NearestMeanDistance(preview, game.host.designToView(design), pixels, source,
                                      int(CEnviroment::Instance()->GetScale())),
                  kNear)
            << design.x << "," << design.y;
    }
    game.host.tap(Point(160, 20));

    // Leaving writes nothing (nothing joined); the half-done save is then resumed.
    const std::vector<unsigned char> save = HalfDoneSave(*scene, game.host.options().user);
    ASSERT_TRUE(game.host.key(4));
    game.host.stepFrames(2);
    EXPECT_FALSE(std::filesystem::exists(game.SaveFile(kSide, kPicture, 1)));
    WriteBytes(game.SaveFile(kSide, kPicture, 1), save);
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Play, 0);
    game.host.stepFrames(2);
    game.host.waitForSceneChange();
    scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetGroups().size(), 9u);
    // The seams are judged against the board drawn at its fitted size; on tall windows the
    // board is otherwise enlarged to reach over the bars, which CoveredWindowTest checks.
    scene->GetBackground()->setCoversSurface(false);
    game.host.stepFrames(1);
    plat::Image half;
    ASSERT_TRUE(game.host.capture(half));
    ASSERT_TRUE(game.host.shot("shots/jigsaw-" + Name(size) + "-half.png", error)) << error;
    // Along every side two joined pieces share, and a pixel or two across it, the pieces
    // cover the board: each point differs from the bare board drawn without them. The emboss
    // rims follow the outlines, so the picture's own colours are not expected there.
    for (JigsawSprite* piece : scene->GetPieces()) piece->setVisible(false);
    game.host.stepFrames(1);
    plat::Image bare;
    ASSERT_TRUE(game.host.capture(bare));
    for (JigsawSprite* piece : scene->GetPieces()) piece->setVisible(true);
    const float w = float(scene->GetPieces().front()->GetWidth());
    const float pixel = 1 / float(CEnviroment::Instance()->GetScale());
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < 2; ++y) {
            for (int along = 1; along < 10; ++along) {
                const float t = (float(along) / 10 - 0.5f) * w;
                for (int across = -2; across <= 2; ++across) {
                    const float a = w / 2 + float(across) * pixel;
                    std::vector<Point> seam;
                    if (x + 1 < kSide) seam.push_back(Point(a, t));
                    if (y == 0) seam.push_back(Point(t, a));
                    for (const Point& d : seam) {
                        const Point view = View(game, *scene, scene->GetPosition(x, y) + d);
                        EXPECT_GT(Distance(At(half, view), At(bare, view)), 20)
                            << "the board shows between " << x << "," << y << " and its "
                            << (d.x == a ? "right" : "upper") << " neighbour";
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, JigsawShot,
                         ::testing::Values(Size{320, 480}, Size{640, 960}, Size{720, 1280}),
                         [](const ::testing::TestParamInfo<Size>& param) {
                             return Name(param.param);
                         });

}  // namespace
