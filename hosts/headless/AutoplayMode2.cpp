#include "AutoplayMode2.h"

#include <deque>
#include <functional>
#include <vector>

#include "HeadlessHost.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "play/mode2/PlayScene.h"
#include "shell/Enviroment.h"

namespace headless {

namespace {

constexpr int kDragSteps = 3;

// Where a sprite stands, in the design units the host's touches take.
plat::Point designPointOf(const plat::Sprite& sprite) {
    const plat::Point scene = sprite.getParent()->convertToWorldSpace(sprite.getPosition());
    return scene * (1.0f / static_cast<float>(CEnviroment::Instance()->GetScale()));
}

// Plans the slides on its own copy of the board; each slide is handed to play, which makes it
// happen on the real board and says whether it did.
class SlidingSolver {
public:
    using Play = std::function<bool(int fromCell, int gapCell)>;

    SlidingSolver(int side, std::vector<int> ids, Play player)
        : n(side), board(std::move(ids)), locked(board.size(), false), play(std::move(player)) {
        gap = Find(n * n - 1);
    }

    bool Solve() {
        for (int r = 0; r + 2 < n; ++r) {
            for (int c = 0; c + 2 < n; ++c) {
                if (!Place(Cell(r, c), Cell(r, c))) return false;
            }
            if (!PlacePair(Cell(r, n - 2), Cell(r, n - 1), Cell(r + 1, n - 2))) return false;
        }
        for (int c = 0; c + 2 < n; ++c) {
            if (!PlacePair(Cell(n - 2, c), Cell(n - 1, c), Cell(n - 2, c + 1))) return false;
        }
        return FinishCorner();
    }

private:
    int Cell(int r, int c) const { return r * n + c; }
    int Find(int id) const {
        for (std::size_t k = 0; k < board.size(); ++k) {
            if (board[k] == id) return static_cast<int>(k);
        }
        return -1;
    }
    bool Solved() const {
        for (std::size_t k = 0; k < board.size(); ++k) {
            if (board[k] != static_cast<int>(k)) return false;
        }
        return true;
    }

    // The tile in cell slides into the gap beside it.
    bool Slide(int cell) {
        const int into = gap;
        std::swap(board[std::size_t(cell)], board[std::size_t(gap)]);
        gap = cell;
        return play(cell, into);
    }

    // The cells after from on a shortest way to to through free cells other than avoid.
    std::vector<int> Path(int from, int to, int avoid) const {
        std::vector<int> previous(board.size(), -2);
        std::deque<int> queue{from};
        previous[std::size_t(from)] = -1;
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            if (at == to) break;
            const int r = at / n, c = at % n;
            const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
            for (const auto& rc : next) {
                if (rc[0] < 0 || rc[0] >= n || rc[1] < 0 || rc[1] >= n) continue;
                const int k = Cell(rc[0], rc[1]);
                if (k == avoid || locked[std::size_t(k)] || previous[std::size_t(k)] != -2)
                    continue;
                previous[std::size_t(k)] = at;
                queue.push_back(k);
            }
        }
        std::vector<int> path;
        if (previous[std::size_t(to)] == -2) return path;
        for (int k = to; k != from; k = previous[std::size_t(k)]) path.insert(path.begin(), k);
        return path;
    }

    bool MoveGap(int to, int avoid) {
        if (gap == to) return true;
        const std::vector<int> path = Path(gap, to, avoid);
        if (path.empty()) return false;
        for (int cell : path) {
            if (!Slide(cell)) return false;
        }
        return true;
    }

    // Walks tile id step by step to cell, the gap going ahead of it each step.
    bool MoveTile(int id, int cell) {
        for (int at = Find(id); at != cell; at = Find(id)) {
            const std::vector<int> path = Path(at, cell, -1);
            if (path.empty() || !MoveGap(path.front(), at) || !Slide(at)) return false;
        }
        return true;
    }

    bool Place(int id, int cell) {
        if (!MoveTile(id, cell)) return false;
        locked[std::size_t(cell)] = true;
        return true;
    }

    // The last two tiles of a row (or column): first and second belong in the cells of those
    // ids; second is parked in first's cell and first beside it, then both turn in together.
    bool PlacePair(int first, int second, int beside) {
        if (board[std::size_t(first)] != first || board[std::size_t(second)] != second) {
            if (!Place(second, first) || !Place(first, beside)) return false;
            if (!MoveGap(second, -1)) return false;
            locked[std::size_t(first)] = locked[std::size_t(beside)] = false;
            if (!Slide(first) || !Slide(beside)) return false;
        }
        locked[std::size_t(first)] = locked[std::size_t(second)] = true;
        return true;
    }

    // The gap turns round the last 2 x 2; twelve turns pass every arrangement it can reach.
    bool FinishCorner() {
        const int ring[4] = {Cell(n - 2, n - 2), Cell(n - 2, n - 1), Cell(n - 1, n - 1),
                             Cell(n - 1, n - 2)};
        for (int turn = 0; turn < 12 && !Solved(); ++turn) {
            int k = 0;
            while (ring[k] != gap) ++k;
            if (!Slide(ring[(k + 1) % 4])) return false;
        }
        return Solved();
    }

    int n;
    std::vector<int> board;
    std::vector<bool> locked;
    Play play;
    int gap = -1;
};

std::vector<int> IdsOf(const Mode2::CPieceMgr& tiles) {
    std::vector<int> ids;
    for (int k = 0; k < tiles.GetCount(); ++k) ids.push_back(tiles.GetCell(k)->id);
    return ids;
}

}  // namespace

bool solveSlidingTiles(HeadlessHost& host, const Mode2::CPlayScene& scene, std::string& error) {
    const Mode2::CPieceMgr& tiles = scene.GetPieceMgr();
    const int n = tiles.GetColumns();
    if (tiles.GetCount() == 0 || tiles.GetCount() != n * n) {
        error = "autoplay: the sliding-tile board has no tiles";
        return false;
    }
    std::vector<int> expected = IdsOf(tiles);
    auto play = [&](int from, int gapCell) {
        std::swap(expected[std::size_t(from)], expected[std::size_t(gapCell)]);
        host.drag(designPointOf(*tiles.GetCell(from)->sprite),
                  designPointOf(*tiles.GetCell(gapCell)->sprite), kDragSteps);
        if (plat::Director::instance().getRunningScene() != &scene) {
            error = "autoplay: the game ended while a tile was dragged";
            return false;
        }
        if (IdsOf(tiles) != expected) {
            error = "autoplay: dragging the tile of cell " + std::to_string(from) +
                    " towards the gap did not slide it";
            return false;
        }
        return true;
    };
    SlidingSolver solver(n, IdsOf(tiles), play);
    if (solver.Solve()) return true;
    if (error.empty()) error = "autoplay: the sliding-tile board could not be solved";
    return false;
}

}  // namespace headless
