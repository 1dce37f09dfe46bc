// Jigsaw games played through the headless host: won by autoplay, resumed after leaving, the
// finish of a turned picture, and the join tolerance of a real drop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include "FlowFixture.h"
#include "play/jigsaw/PlayScene.h"
#include "state/GData.h"
#include "state/PuzzleData.h"

namespace {

using Jigsaw::JigsawSprite;
using Game = playtest::FlowGame<Jigsaw::CPlayScene, PlayMode::Jigsaw>;

// Where a frame point of the scene lies in the design units the host's touches take.
plat::Point Design(const Jigsaw::CPlayScene& scene, const plat::Point& frame) {
    const float scale = float(CEnviroment::Instance()->GetScale());
    return scene.GetFrame()->convertToWorldSpace(frame) * (1 / scale);
}

const JigsawSprite* Piece(const Jigsaw::CPlayScene& scene, int x, int y) {
    for (const JigsawSprite* piece : scene.GetPieces()) {
        if (piece->GetX() == x && piece->GetY() == y) return piece;
    }
    return nullptr;
}

// Every piece on a slot of its own, in rows over the screen, turns kept; the flights stopped.
void Spread(Jigsaw::CPlayScene& scene) {
    const int n = scene.GetRows();
    const float scale = float(CEnviroment::Instance()->GetScale());
    int k = 0;
    for (JigsawSprite* piece : scene.GetPieces()) {
        piece->stopAllActions();
        const plat::Point design(40 + 240.0f * float(k % n) / float(n - 1),
                                 70 + 330.0f * float(k / n) / float(n - 1));
        piece->setPosition(scene.GetFrame()->convertToNodeSpace(design * scale));
        ++k;
    }
}

// Carries piece (x, y) next to (nx, ny), turned alike by double taps first, offset points
// further along their shared side.
void Join(Game& game, int x, int y, int nx, int ny, float offset = 0) {
    Jigsaw::CPlayScene& scene = *game.Scene();
    const JigsawSprite* mover = Piece(scene, x, y);
    JigsawSprite* fixed = const_cast<JigsawSprite*>(Piece(scene, nx, ny));
    if (!fixed->GetParent()) {
        // A lone neighbour goes to the middle, so that every side of it is on the screen;
        // single pieces near it are put off the board.
        const float scale = float(CEnviroment::Instance()->GetScale());
        const plat::Point middle =
            scene.GetFrame()->convertToNodeSpace(plat::Point(160, 250) * scale);
        const float reach = 1.6f * float(fixed->GetWidth());
        for (JigsawSprite* piece : scene.GetPieces()) {
            const plat::Point d = piece->getPosition() - middle;
            if (piece == mover || piece == fixed || piece->GetParent() || piece->PieceCount() > 1)
                continue;
            if (d.x < reach && -d.x < reach && d.y < reach && -d.y < reach) {
                piece->setPosition(middle + plat::Point(0, -10 * reach));
            }
        }
        fixed->setPosition(middle);
    }
    for (int turns = 0; turns < 4 && mover->GetRotation() != fixed->GetRotation(); ++turns) {
        game.host.tap(Design(scene, mover->getPosition()));
        game.host.tap(Design(scene, mover->getPosition()));
        game.host.stepFrames(40);
    }
    const float step = float(mover->GetWidth()) + offset;
    int dx = int((x - nx) * step), dy = int((y - ny) * step);
    JigsawSprite::RotateTranslate(dx, dy, fixed->GetRotation());
    const plat::Point to = fixed->GetRealPos() + plat::Point(float(dx), float(dy));
    game.host.drag(Design(scene, mover->GetRealPos()), Design(scene, to), 4);
    game.host.stepFrames(40);
}

struct AutoplayCase {
    int pieces;
    int rotation;
    int width;  // of the window; its height is one and a half times that
    long seed;
};

std::string CaseText(const AutoplayCase& c) {
    return std::to_string(c.pieces) + "x" + std::to_string(c.pieces) +
           (c.rotation ? "_turned_" : "_upright_") + std::to_string(c.width) + "_seed" +
           std::to_string(c.seed);
}

std::string CaseName(const ::testing::TestParamInfo<AutoplayCase>& info) {
    return CaseText(info.param);
}

void PrintTo(const AutoplayCase& c, std::ostream* out) { *out << CaseText(c); }

class JigsawAutoplay : public ::testing::TestWithParam<AutoplayCase> {};

TEST_P(JigsawAutoplay, WinsThroughRealTouches) {
    const auto [pieces, rotation, width, seed] = GetParam();
    Game game(width, width * 3 / 2, seed);
    game.Start(pieces, 2, rotation);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetPieces().size(), std::size_t(pieces * pieces));
    game.Autoplay();
    ASSERT_EQ(scene->GetGroups().size(), 1u);
    const JigsawSprite* leader = scene->GetGroups().front().Get();
    EXPECT_EQ(leader->GetRotation(), 0);
    EXPECT_EQ(leader->getPosition(), scene->GetPosition(leader->GetX(), leader->GetY()));
    for (const JigsawSprite* piece : scene->GetPieces()) {
        const plat::Point home = scene->GetPosition(piece->GetX(), piece->GetY());
        EXPECT_NEAR(piece->GetRealPos().x, home.x, 1) << piece->GetX() << "," << piece->GetY();
        EXPECT_NEAR(piece->GetRealPos().y, home.y, 1) << piece->GetX() << "," << piece->GetY();
    }
    const std::string action = "play0,builtin_2_" + std::to_string(pieces) + ",";
    bool reported = false;
    for (const headless::HostMessage& m : game.host.messages()) {
        reported = reported || (m.title == "@analytics_event@" && m.text.rfind(action, 0) == 0);
    }
    EXPECT_TRUE(reported);
    EXPECT_FALSE(std::filesystem::exists(game.SaveFile(pieces, 2, rotation)));
}

// Every size class, both rotation choices and both scales.
INSTANTIATE_TEST_SUITE_P(SizesAndRotation, JigsawAutoplay,
                         ::testing::Values(AutoplayCase{3, 0, 320, 1}, AutoplayCase{3, 1, 320, 1},
                                           AutoplayCase{4, 1, 640, 1}, AutoplayCase{6, 0, 320, 1},
                                           AutoplayCase{6, 1, 320, 1}, AutoplayCase{9, 1, 640, 1},
                                           AutoplayCase{12, 0, 320, 1}, AutoplayCase{16, 1, 320, 1},
                                           AutoplayCase{24, 0, 320, 1},
                                           AutoplayCase{24, 1, 320, 1}),
                         CaseName);

// Small boards are the most crowded: pieces kept in reach lie over one another and over the
// picture's place. Several scatters of them, turned and not.
INSTANTIATE_TEST_SUITE_P(CrowdedScatters, JigsawAutoplay,
                         ::testing::Values(AutoplayCase{3, 1, 320, 2}, AutoplayCase{3, 1, 320, 3},
                                           AutoplayCase{3, 1, 320, 4}, AutoplayCase{3, 1, 320, 5},
                                           AutoplayCase{3, 1, 320, 6}, AutoplayCase{3, 1, 320, 7},
                                           AutoplayCase{3, 0, 320, 8}, AutoplayCase{3, 0, 320, 9},
                                           AutoplayCase{4, 1, 320, 10},
                                           AutoplayCase{4, 0, 320, 11}),
                         CaseName);

TEST(JigsawFlow, TheLastJoinPutsAPictureTurnedHalfwayUpright) {
    Game game;
    game.Start(3, 1, 1);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    game.host.stepFrames(40);
    Spread(*scene);
    // All but (2, 2) in one group turned by 180 degrees, led by the middle piece.
    JigsawSprite* middle = scene->GetPieces()[4];
    ASSERT_EQ(middle->GetX() * 10 + middle->GetY(), 11);
    middle->SetRotation(180);
    for (JigsawSprite* piece : scene->GetPieces()) {
        if (piece == middle || (piece->GetX() == 2 && piece->GetY() == 2)) continue;
        piece->SetRotation(180);
        ASSERT_TRUE(scene->ConnectNoCheck(middle, piece));
    }
    middle->setPosition(scene->GetPosition(1, 1));
    ASSERT_EQ(scene->GetGroups().size(), 2u);

    Join(game, 2, 2, 2, 1);
    ASSERT_EQ(scene->GetGroups().size(), 1u);
    for (const JigsawSprite* piece : scene->GetPieces()) {
        EXPECT_EQ(piece->GetRotation(), 0);
        const plat::Point home = scene->GetPosition(piece->GetX(), piece->GetY());
        EXPECT_NEAR(piece->GetRealPos().x, home.x, 1);
        EXPECT_NEAR(piece->GetRealPos().y, home.y, 1);
    }
    EXPECT_FALSE(game.host.audioEvents().empty());
    bool finished = false;
    for (const std::string& event : game.host.audioEvents()) {
        finished = finished || event.find("victory.mp3") != std::string::npos;
    }
    EXPECT_TRUE(finished);
}

// The places of every piece and the leader of each, by grid cell.
struct Board {
    std::map<std::pair<int, int>, std::tuple<int, int, int, std::pair<int, int>>> cells;
    explicit Board(const Jigsaw::CPlayScene& scene) {
        for (const JigsawSprite* piece : scene.GetPieces()) {
            const JigsawSprite* leader = piece->GetParent() ? piece->GetParent() : piece;
            const plat::Point at = piece->GetRealPos();
            cells[{piece->GetX(), piece->GetY()}] = {
                int(at.x), int(at.y), piece->GetRotation(), {leader->GetX(), leader->GetY()}};
        }
    }
};

TEST(JigsawFlow, LeavingAndComingBackRestoresEveryPieceAndGroup) {
    Game game;
    game.Start(4, 1, 1);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    game.host.stepFrames(40);
    Spread(*scene);
    Join(game, 1, 0, 0, 0);
    Join(game, 3, 2, 3, 3);
    const std::size_t groups = scene->GetGroups().size();
    ASSERT_EQ(groups, 14u) << "both drops joined";
    const Board before(*scene);
    const int seconds = scene->GetSeconds();

    ASSERT_TRUE(game.host.key(4));
    game.host.stepFrames(2);
    ASSERT_TRUE(std::filesystem::exists(game.SaveFile(4, 1, 1)));
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Play, 0);
    game.host.stepFrames(2);
    scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetGroups().size(), groups);
    EXPECT_EQ(Board(*scene).cells, before.cells);
    EXPECT_EQ(scene->GetSeconds(), seconds);
    EXPECT_EQ(scene->GetMoves(), 0);
}

// Big boards: the pieces of every group but one joined in place, then the game left and
// resumed, and then won by the last drop, which writes the record of its own size.
class JigsawBigBoard : public ::testing::TestWithParam<int> {};

// All pieces but (n - 1, n - 1) joined to the piece (0, 0) lying at home; the last one waits
// above the board.
JigsawSprite* JoinAllButOne(Jigsaw::CPlayScene& scene) {
    const int n = scene.GetRows();
    JigsawSprite* leader = const_cast<JigsawSprite*>(Piece(scene, 0, 0));
    JigsawSprite* last = const_cast<JigsawSprite*>(Piece(scene, n - 1, n - 1));
    for (JigsawSprite* piece : scene.GetPieces()) piece->stopAllActions();
    leader->SetRotation(0);
    leader->setPosition(scene.GetPosition(0, 0));
    for (JigsawSprite* piece : scene.GetPieces()) {
        if (piece == leader || piece == last) continue;
        piece->SetRotation(0);
        EXPECT_TRUE(scene.ConnectNoCheck(leader, piece));
    }
    const float scale = float(CEnviroment::Instance()->GetScale());
    last->setPosition(scene.GetFrame()->convertToNodeSpace(plat::Point(40, 440) * scale));
    return last;
}

TEST_P(JigsawBigBoard, ResumesEveryGroupAndRecordsTheWinUnderItsSize) {
    const int n = GetParam();
    Game game;
    game.Start(n, 3, 1);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetPieces().size(), std::size_t(n * n));
    // Joined pieces stand a whole cell apart; so must the places they are solved in, also
    // where the board's width is no multiple of n.
    const float cell = float(scene->GetPieces().front()->GetWidth());
    EXPECT_EQ(scene->GetPosition(n - 1, 0).x - scene->GetPosition(0, 0).x, (n - 1) * cell);
    EXPECT_EQ(scene->GetPosition(0, n - 1).y - scene->GetPosition(0, 0).y, (n - 1) * cell);
    game.host.stepFrames(40);
    JoinAllButOne(*scene);
    ASSERT_EQ(scene->GetGroups().size(), 2u);
    const Board before(*scene);

    ASSERT_TRUE(game.host.key(4));
    game.host.stepFrames(2);
    ASSERT_TRUE(std::filesystem::exists(game.SaveFile(n, 3, 1)));
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Play, 0);
    game.host.stepFrames(2);
    scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetGroups().size(), 2u);
    EXPECT_EQ(Board(*scene).cells, before.cells);

    // The last piece turned upright and dropped beside its neighbour wins.
    Join(game, n - 1, n - 1, n - 2, n - 1);
    ASSERT_EQ(scene->GetGroups().size(), 1u);
    const CPuzzleData* records =
        CGPuzzlesDataMgr::Instance()
            ->GetPuzzleData(CGData::Instance()->package.GetRecordFile().c_str())
            ->GetData(PlayMode::Jigsaw);
    ASSERT_NE(records, nullptr);
    const int index = CPuzzleData::SizeIndex(n);
    for (int s = 0; s < CPuzzleData::kSizes; ++s) {
        const CPuzzleData::Entry* entry = records->Find(3, s);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->moves > 0, s == index) << "size index " << s;
    }
    EXPECT_FALSE(std::filesystem::exists(game.SaveFile(n, 3, 1)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, JigsawBigBoard, ::testing::Values(7, 12, 24));

// "autoplay joins N" leaves the game running once N joins are made; a drop may join a few
// groups at once, but never the whole picture. Plain autoplay then finishes it.
class JigsawAutoplayJoins : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(JigsawAutoplayJoins, StopsAfterTheJoinsAndFinishesLater) {
    const auto [pieces, limit] = GetParam();
    Game game;
    game.Start(pieces, 1, 1);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    const int groups = pieces * pieces;
    std::string error;
    ASSERT_TRUE(game.host.runScript("autoplay joins " + std::to_string(limit) + "\n", error))
        << error;
    ASSERT_EQ(game.Scene(), scene);
    const int joined = groups - int(scene->GetGroups().size());
    EXPECT_GE(joined, limit);
    EXPECT_LE(joined, limit + 3);
    EXPECT_GT(scene->GetGroups().size(), 1u);
    game.Autoplay();
    EXPECT_EQ(scene->GetGroups().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Limits, JigsawAutoplayJoins,
                         ::testing::Values(std::make_tuple(3, 1), std::make_tuple(3, 4),
                                           std::make_tuple(6, 17)));

// A drop off by some points along the side it shares with its neighbour: 10 still joins.
class JigsawDropTolerance : public ::testing::TestWithParam<std::tuple<float, int>> {};

TEST_P(JigsawDropTolerance, JoinsWithinTenPoints) {
    const auto [offset, joins] = GetParam();
    Game game;
    game.Start(3, 1, 0);
    Jigsaw::CPlayScene* scene = game.Scene();
    ASSERT_NE(scene, nullptr);
    game.host.stepFrames(40);
    Spread(*scene);
    Join(game, 1, 0, 0, 0, offset);
    EXPECT_EQ(9 - int(scene->GetGroups().size()), joins);
}

INSTANTIATE_TEST_SUITE_P(Offsets, JigsawDropTolerance,
                         ::testing::Values(std::make_tuple(10.0f, 1), std::make_tuple(-10.0f, 1),
                                           std::make_tuple(11.0f, 0), std::make_tuple(-11.0f, 0)));

}  // namespace
