// The jigsaw scene's "edges" and "sort" buttons.
#include <algorithm>
#include <unordered_set>

#include "play/jigsaw/EdgeSort.h"
#include "play/jigsaw/PieceReach.h"
#include "play/jigsaw/PlayScene.h"
#include "shell/Audio.h"
#include "ui/Tween.h"

namespace Jigsaw {

namespace {

// Length of each flight started by MoveLoose, whatever the distance.
constexpr float kFlightSeconds = 0.5f;
// Below "preview", under the strip of the turning tip (design units).
constexpr int kSortRowY = 420;
constexpr int kEdgesX = 75;
constexpr int kSortX = 105;

}  // namespace

void CPlayScene::AddSortButtons() {
    edgesButton =
        AddMenuItem("edges", this, &CPlayScene::OnEdges, PointByEnv(kEdgesX, kSortRowY), 3);
    sortButton = AddMenuItem("sort", this, &CPlayScene::OnSort, PointByEnv(kSortX, kSortRowY), 3);
}

void CPlayScene::HideSortButtons() {
    if (edgesButton) edgesButton->setVisible(false);
    if (sortButton) sortButton->setVisible(false);
}

plat::Rect CPlayScene::PlayArea() const {
    plat::Rect area = CPlaySceneBase::PlayArea();
    // A touch on the buttons' row presses them, so pieces are kept below it.
    const float top = float(ScaleByEnv(kSortRowY - buttonStep / 2));
    // The row's limit is a coordinate and the height a distance, so the lower edge is subtracted:
    // with minY 20 and top 400 the height is at most 380. A base area that already ends lower
    // keeps its height.
    area.size.height = std::min(area.size.height, top - area.minY());
    return area;
}

// The order of groups carries over, and each pointer is the leader of its own one-piece group, as
// MoveLoose needs.
std::vector<JigsawSprite*> CPlayScene::LoosePieces() const {
    std::vector<JigsawSprite*> loose;
    for (const JigsawSpriteProxy& group : groups) {
        if (group.Get()->PieceCount() == 1) loose.push_back(group.Get());
    }
    return loose;
}

// Spans the centres of the two opposite corner cells plus half a piece on each side: centres 200
// apart and pieces 100 wide give 300 before the frame's scale. The result follows the board's zoom
// and pan, and is an empty rectangle without a piece or a frame.
plat::Rect CPlayScene::PictureArea() const {
    const int n = GetRows();
    const JigsawSprite* any = jigsaw.At(0, 0);
    if (!any || !frameSprite) return plat::Rect();
    const float half = float(any->GetWidth()) / 2;
    const plat::Point low =
        frameSprite->convertToWorldSpace(GetPosition(0, 0) - plat::Point(half, half));
    const plat::Point high =
        frameSprite->convertToWorldSpace(GetPosition(n - 1, n - 1) + plat::Point(half, half));
    return plat::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Each placement must name a different one-piece group, since its piece becomes an entry of
// groups. Groups not placed follow in their old order.
void CPlayScene::MoveLoose(const std::vector<Placement>& placements) {
    std::unordered_set<const JigsawSprite*> placed;
    std::vector<JigsawSpriteProxy> order;
    for (const Placement& p : placements) {
        placed.insert(p.piece);
        order.push_back(JigsawSpriteProxy(p.piece));
    }
    for (const JigsawSpriteProxy& group : groups) {
        if (!placed.count(group.Get())) order.push_back(group);
    }
    groups.swap(order);
    // Bringing a piece to the front stops its flight, so the flights start afterwards.
    for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
        // Going backwards leaves the first placement on top: for A, B, C the calls run C, B, A,
        // matching the new order of groups.
        JigsawSpriteProxy(it->piece).ToFront();
    }
    for (const Placement& p : placements) {
        p.piece->stopAllActions();
        Tween::Glide(p.piece, p.at, kFlightSeconds);
    }
}

void CPlayScene::OnEdges(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    if (IsPreviewShown()) preview->setVisible(false);
    // The board is reset before PictureArea is measured, because a zoomed or panned frame would
    // give other scene points.
    WholeBoard();
    const std::vector<JigsawSprite*> loose = LoosePieces();
    if (edgesGathered) {
        std::vector<Placement> scattered;
        for (JigsawSprite* piece : loose) {
            scattered.push_back(Placement{piece, ScatterTarget(*piece, PlayArea())});
        }
        MoveLoose(scattered);
        edgesGathered = false;
        return;
    }
    MoveLoose(EdgesAround(loose, GetRows(), PlayArea(), PictureArea()));
    edgesGathered = true;
}

void CPlayScene::OnSort(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    if (IsPreviewShown()) preview->setVisible(false);
    WholeBoard();
    MoveLoose(RowsByKind(LoosePieces(), GetRows(), PlayArea()));
    // The next press of "edges" therefore gathers the edge pieces instead of scattering.
    edgesGathered = false;
}

}  // namespace Jigsaw
