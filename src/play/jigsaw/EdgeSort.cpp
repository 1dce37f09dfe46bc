#include "play/jigsaw/EdgeSort.h"

#include <algorithm>
#include <cmath>

#include "play/jigsaw/JigsawSprite.h"
#include "play/jigsaw/PieceReach.h"

namespace Jigsaw {

namespace {

// Pieces stand this many widths apart where there is room, so that their tabs do not
// overlap. Edge pieces may stand closer to find room around the picture: a touch on a piece's
// middle still picks it while its neighbours are more than 0.6 widths away.
constexpr float kRoomyStep = 1.5f;
constexpr float kTightStep = 1.25f;
constexpr float kCloseStep = 0.8f;
constexpr float kLeastStep = 0.5f;
constexpr float kStepShrink = 0.95f;

// A piece's width in scene points.
float SceneWidth(const JigsawSprite& piece) {
    const plat::Node* board = piece.getParent();
    const float w = float(piece.GetWidth());
    if (!board) return w;
    return board->convertToWorldSpace(plat::Point(w, 0)).x -
           board->convertToWorldSpace(plat::Point(0, 0)).x;
}

struct Grid {
    float step;
    int columns;
    int rows;
    plat::Point Slot(const plat::Rect& area, int column, int row) const {
        return plat::Point(area.minX() + step * (float(column) + 0.5f),
                           area.maxY() - step * (float(row) + 0.5f));
    }
};

Grid GridOf(const plat::Rect& area, float step) {
    return Grid{step, std::max(1, int(area.size.width / step)),
                std::max(1, int(area.size.height / step))};
}

// The widest step from roomy down to least widths whose grid passes fits; the last one tried
// when none does.
template <typename Fits>
Grid WidestGrid(const plat::Rect& area, float width, float least, Fits&& fits) {
    Grid grid = GridOf(area, kRoomyStep * width);
    while (!fits(grid) && grid.step * kStepShrink >= least * width) {
        grid = GridOf(area, grid.step * kStepShrink);
    }
    return grid;
}

Placement Place(JigsawSprite* piece, const plat::Point& slot, const plat::Rect& area) {
    return Placement{piece, ReachTarget(*piece, slot, area)};
}

std::vector<JigsawSprite*> OfKind(const std::vector<JigsawSprite*>& loose, int n, PieceKind kind) {
    std::vector<JigsawSprite*> out;
    for (JigsawSprite* piece : loose) {
        if (KindOf(*piece, n) == kind) out.push_back(piece);
    }
    return out;
}

}  // namespace

PieceKind KindOf(const JigsawSprite& piece, int n) {
    const bool side = piece.GetX() == 0 || piece.GetX() == n - 1;
    const bool end = piece.GetY() == 0 || piece.GetY() == n - 1;
    if (side && end) return PieceKind::Corner;
    return side || end ? PieceKind::Edge : PieceKind::Inner;
}

std::vector<Placement> EdgesAround(const std::vector<JigsawSprite*>& loose, int n,
                                   const plat::Rect& area, const plat::Rect& picture) {
    std::vector<JigsawSprite*> pieces = OfKind(loose, n, PieceKind::Corner);
    const std::vector<JigsawSprite*> edges = OfKind(loose, n, PieceKind::Edge);
    pieces.insert(pieces.end(), edges.begin(), edges.end());
    if (pieces.empty()) return {};
    const float width = SceneWidth(*pieces[0]);
    // A piece is pulled into reach by up to a width, so a slot that near the area's edge
    // counts where the piece will end up.
    const auto around = [&](const plat::Point& slot) {
        const plat::Point pulled(
            std::clamp(slot.x, area.minX() + width, std::max(area.minX(), area.maxX() - width)),
            std::clamp(slot.y, area.minY() + width, std::max(area.minY(), area.maxY() - width)));
        return !picture.containsPoint(pulled);
    };
    // Slots around the picture first; the count of those.
    const auto slotsOf = [&](const Grid& grid) {
        std::vector<plat::Point> outside, over;
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                const plat::Point slot = grid.Slot(area, column, row);
                (around(slot) ? outside : over).push_back(slot);
            }
        }
        const std::size_t count = outside.size();
        outside.insert(outside.end(), over.begin(), over.end());
        return std::make_pair(outside, count);
    };
    Grid grid = WidestGrid(area, width, kCloseStep,
                           [&](const Grid& g) { return slotsOf(g).second >= pieces.size(); });
    if (slotsOf(grid).second < pieces.size()) {
        grid = WidestGrid(area, width, kLeastStep, [&](const Grid& g) {
            return g.step < kTightStep * width && slotsOf(g).first.size() >= pieces.size();
        });
    }
    const std::vector<plat::Point> slots = slotsOf(grid).first;
    std::vector<Placement> out;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        out.push_back(Place(pieces[k], slots[k % slots.size()], area));
    }
    return out;
}

std::vector<Placement> RowsByKind(const std::vector<JigsawSprite*>& loose, int n,
                                  const plat::Rect& area) {
    if (loose.empty()) return {};
    const std::vector<JigsawSprite*> kinds[3] = {OfKind(loose, n, PieceKind::Corner),
                                                 OfKind(loose, n, PieceKind::Edge),
                                                 OfKind(loose, n, PieceKind::Inner)};
    const auto rowsNeeded = [&](const Grid& g) {
        int rows = 0;
        for (const auto& kind : kinds) rows += (int(kind.size()) + g.columns - 1) / g.columns;
        return rows;
    };
    const Grid grid = WidestGrid(area, SceneWidth(*loose[0]), kLeastStep,
                                 [&](const Grid& g) { return rowsNeeded(g) <= g.rows; });
    std::vector<Placement> out;
    int row = 0;
    for (const auto& kind : kinds) {
        for (std::size_t k = 0; k < kind.size(); ++k) {
            const int column = int(k) % grid.columns;
            if (k > 0 && column == 0) ++row;
            // Rows the area cannot hold start again at the top, over the first ones.
            out.push_back(Place(kind[k], grid.Slot(area, column, row % grid.rows), area));
        }
        if (!kind.empty()) ++row;
    }
    return out;
}

}  // namespace Jigsaw
