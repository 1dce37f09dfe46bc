// The jigsaw's "edges" and "sort" buttons pressed through the headless host: loose pieces go
// where they are laid out, groups and their pieces stay, everything stays in reach.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "FlowFixture.h"
#include "play/jigsaw/EdgeSort.h"
#include "play/jigsaw/PieceReach.h"
#include "play/jigsaw/PlayScene.h"

namespace {

using Jigsaw::JigsawSprite;
using Jigsaw::PieceKind;

using Game = playtest::FlowGame<Jigsaw::CPlayScene, PlayMode::Jigsaw>;

const plat::Point kEdgesButton(75, 420);
const plat::Point kSortButton(105, 420);
constexpr int kFlightFrames = 40;

// Each piece's group, by grid cell, and where the pieces of groups stand.
struct Groups {
    std::map<std::pair<int, int>, std::pair<int, int>> leaders;
    std::map<std::pair<int, int>, std::tuple<int, int, int>> joined;
    explicit Groups(const Jigsaw::CPlayScene& scene) {
        for (const JigsawSprite* piece : scene.GetPieces()) {
            const JigsawSprite* leader = piece->GetParent() ? piece->GetParent() : piece;
            leaders[{piece->GetX(), piece->GetY()}] = {leader->GetX(), leader->GetY()};
            if (leader->PieceCount() == 1) continue;
            const plat::Point at = piece->GetRealPos();
            joined[{piece->GetX(), piece->GetY()}] = {int(at.x), int(at.y), piece->GetRotation()};
        }
    }
};

void ExpectAllInReach(const Jigsaw::CPlayScene& scene) {
    const plat::Rect area = scene.PlayArea();
    for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
        const plat::Rect bounds = Jigsaw::GroupBounds(*group.Get());
        EXPECT_GE(bounds.minX(), area.minX() - 1)
            << group.Get()->GetX() << "," << group.Get()->GetY();
        EXPECT_GE(bounds.minY(), area.minY() - 1)
            << group.Get()->GetX() << "," << group.Get()->GetY();
        EXPECT_LE(bounds.maxX(), area.maxX() + 1)
            << group.Get()->GetX() << "," << group.Get()->GetY();
        EXPECT_LE(bounds.maxY(), area.maxY() + 1)
            << group.Get()->GetX() << "," << group.Get()->GetY();
    }
}

// Where the loose pieces of one kind stand, lowest and highest, in scene points.
struct Span {
    float low = 1e9f;
    float high = -1e9f;
    int count = 0;
};

std::map<PieceKind, Span> LooseSpans(const Jigsaw::CPlayScene& scene) {
    std::map<PieceKind, Span> spans;
    for (const Jigsaw::JigsawSpriteProxy& group : scene.GetGroups()) {
        const JigsawSprite& piece = *group.Get();
        if (piece.PieceCount() > 1) continue;
        const float y = scene.GetFrame()->convertToWorldSpace(piece.getPosition()).y;
        Span& span = spans[Jigsaw::KindOf(piece, scene.GetRows())];
        span.low = std::min(span.low, y);
        span.high = std::max(span.high, y);
        ++span.count;
    }
    return spans;
}

class JigsawSort : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    // A game with some groups joined by autoplay, its flights over.
    Jigsaw::CPlayScene* StartJoined(Game& game, int pieces, int joins) {
        game.Start(pieces, 1, 1);
        std::string error;
        EXPECT_TRUE(game.host.runScript("autoplay joins " + std::to_string(joins) + "\n", error))
            << error;
        game.host.stepFrames(kFlightFrames);
        return game.Scene();
    }
};

TEST_P(JigsawSort, EdgesFirstThenScatterKeepGroupsAndReach) {
    const auto [pieces, width] = GetParam();
    Game game(width, width * 3 / 2);
    Jigsaw::CPlayScene* scene = StartJoined(game, pieces, pieces < 5 ? 2 : 6);
    ASSERT_NE(scene, nullptr);
    const Groups before(*scene);
    ASSERT_FALSE(before.joined.empty());

    game.host.tap(kEdgesButton);
    game.host.stepFrames(kFlightFrames);
    EXPECT_EQ(Groups(*scene).leaders, before.leaders);
    EXPECT_EQ(Groups(*scene).joined, before.joined);
    ExpectAllInReach(*scene);
    // The loose edge and corner pieces come first in the list, so they are drawn on top; on
    // big boards there is room for all of them around the picture's place.
    const int n = scene->GetRows();
    bool edges = true;
    for (const Jigsaw::JigsawSpriteProxy& group : scene->GetGroups()) {
        const JigsawSprite& piece = *group.Get();
        const bool edge = piece.PieceCount() == 1 && Jigsaw::KindOf(piece, n) != PieceKind::Inner;
        EXPECT_TRUE(edges || !edge)
            << "edge piece " << piece.GetX() << "," << piece.GetY() << " below an inner one";
        edges = edges && edge;
        if (edge && n >= 12) {
            const plat::Point at = scene->GetFrame()->convertToWorldSpace(piece.getPosition());
            const plat::Point low =
                scene->GetFrame()->convertToWorldSpace(scene->GetPosition(0, 0));
            const plat::Point high =
                scene->GetFrame()->convertToWorldSpace(scene->GetPosition(n - 1, n - 1));
            EXPECT_FALSE(at.x > low.x && at.x < high.x && at.y > low.y && at.y < high.y)
                << "edge piece " << piece.GetX() << "," << piece.GetY() << " over the picture";
        }
    }

    // Pressed again: the loose pieces are scattered anew; groups still stay.
    const std::map<PieceKind, Span> gathered = LooseSpans(*scene);
    game.host.tap(kEdgesButton);
    game.host.stepFrames(kFlightFrames);
    EXPECT_EQ(Groups(*scene).leaders, before.leaders);
    EXPECT_EQ(Groups(*scene).joined, before.joined);
    ExpectAllInReach(*scene);
    const std::map<PieceKind, Span> scattered = LooseSpans(*scene);
    EXPECT_NE(scattered.at(PieceKind::Edge).low, gathered.at(PieceKind::Edge).low);
}

TEST_P(JigsawSort, SortLaysLoosePiecesInRowsByKind) {
    const auto [pieces, width] = GetParam();
    Game game(width, width * 3 / 2);
    Jigsaw::CPlayScene* scene = StartJoined(game, pieces, pieces < 5 ? 2 : 6);
    ASSERT_NE(scene, nullptr);
    const Groups before(*scene);

    game.host.tap(kSortButton);
    game.host.stepFrames(kFlightFrames);
    EXPECT_EQ(Groups(*scene).leaders, before.leaders);
    EXPECT_EQ(Groups(*scene).joined, before.joined);
    ExpectAllInReach(*scene);
    // Rows from the top: every corner above every edge piece, every edge above every inner
    // one, where the rows fit (a small board's big pieces are pulled into reach).
    if (pieces < 12) return;
    const std::map<PieceKind, Span> spans = LooseSpans(*scene);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_GT(spans.at(PieceKind::Corner).low, spans.at(PieceKind::Edge).high);
    EXPECT_GT(spans.at(PieceKind::Edge).low, spans.at(PieceKind::Inner).high);
}

INSTANTIATE_TEST_SUITE_P(Sizes, JigsawSort,
                         ::testing::Values(std::make_tuple(3, 320), std::make_tuple(12, 320),
                                           std::make_tuple(12, 640), std::make_tuple(24, 320)));

}  // namespace
