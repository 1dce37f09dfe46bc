/*
 * Solves a sliding board by planning on a copy of the ids and playing each planned slide as a real
 * drag. Solve sets the order of the stages, Bring searches breadth first for the slides of one
 * stage and then locks the cells it filled, and FinishCorner turns the last four cells. Each slide
 * passes through the play callback, which drags, reads the board back and compares it with the
 * expected ids. A slide that fails there ends the whole solve, since the plan no longer matches
 * the game.
 */
#include <deque>
#include <functional>
#include <vector>

#include "AutoplayTiles.h"

namespace inspect {

namespace {

constexpr int kDragSteps = 3;

// Plans the slides on its own copy of the board; each slide is handed to play, which makes it
// happen on the real board and says whether it did.
class SlidingSolver {
public:
    using Play = std::function<bool(int fromCell, int gapCell)>;

    // An id is the number of the cell it belongs in, so n * n - 1 is the gap. Members are
    // initialised in the order they are declared: locked takes its size from board, which must
    // stay declared before it.
    SlidingSolver(int side, std::vector<int> ids, Play player)
        : n(side), board(std::move(ids)), locked(board.size(), false), play(std::move(player)) {
        gap = Find(n * n - 1);
    }

    bool Solve() {
        // With n = 4, rows 0 and 1 are filled here, each as two single tiles and a pair; columns 0
        // and 1 of the lower rows follow as pairs.
        for (int r = 0; r + 2 < n; ++r) {
            for (int c = 0; c + 2 < n; ++c) {
                if (!Bring({Cell(r, c)})) return false;
            }
            // Placed one by one, the corner cell would be left with a single open neighbour, and a
            // gap entering from there could only give back the tile it had pushed out. So both
            // tiles are searched for together.
            if (!Bring({Cell(r, n - 2), Cell(r, n - 1)})) return false;
        }
        for (int c = 0; c + 2 < n; ++c) {
            if (!Bring({Cell(n - 2, c), Cell(n - 1, c)})) return false;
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
        // Kept because gap is overwritten before play is told which cell the tile went to.
        const int into = gap;
        std::swap(board[std::size_t(cell)], board[std::size_t(gap)]);
        gap = cell;
        return play(cell, into);
    }

    // Brings the tracked tiles (one or two) to their cells with the fewest slides through free
    // cells: a search over where the gap and the tracked tiles stand, which also finds the way
    // out where a tile or the gap is cornered by the cells already done.
    bool Bring(const std::vector<int>& ids) {
        const int count = n * n;
        const int tracked = static_cast<int>(ids.size());
        // Writes a state as a number in base count with the gap as highest digit. On a 4 x 4
        // board, the gap at 15 and tiles at 3 and 7 give (15 * 16 + 3) * 16 + 7 = 3895.
        auto encode = [&](int gapCell, const int* at) {
            int code = gapCell;
            for (int t = 0; t < tracked; ++t) code = code * count + at[t];
            return code;
        };
        int states = count;
        for (int t = 0; t < tracked; ++t) states *= count;
        // For each state, the state it was reached from, or -1 while unseen. A pair on a 4 x 4
        // board needs 16 * 16 * 16 = 4096 entries.
        std::vector<int> previous(std::size_t(states), -1);
        int start[2] = {0, 0}, goal[2] = {0, 0};
        for (int t = 0; t < tracked; ++t)
            start[t] = Find(ids[std::size_t(t)]), goal[t] = ids[std::size_t(t)];
        const int first = encode(gap, start);
        previous[std::size_t(first)] = first;
        std::deque<int> queue{first};
        int reached = -1;
        while (!queue.empty() && reached < 0) {
            const int code = queue.front();
            queue.pop_front();
            int at[2] = {0, 0}, rest = code;
            // The digits come off lowest first, so the tiles are read backwards and the gap is
            // what remains.
            for (int t = tracked - 1; t >= 0; --t) at[t] = rest % count, rest /= count;
            const int gapCell = rest;
            bool done = true;
            for (int t = 0; t < tracked; ++t) done = done && at[t] == goal[t];
            if (done) {
                reached = code;
                break;
            }
            const int r = gapCell / n, c = gapCell % n;
            const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
            for (const auto& rc : next) {
                if (rc[0] < 0 || rc[0] >= n || rc[1] < 0 || rc[1] >= n) continue;
                const int k = Cell(rc[0], rc[1]);
                if (locked[std::size_t(k)]) continue;
                int moved[2] = {at[0], at[1]};
                for (int t = 0; t < tracked; ++t) {
                    // The gap moves onto k, so a tracked tile standing there moves to where the
                    // gap was.
                    if (moved[t] == k) moved[t] = gapCell;
                }
                const int after = encode(k, moved);
                // The first visit is by the fewest slides, so later ways to the same state are
                // dropped.
                if (previous[std::size_t(after)] >= 0) continue;
                previous[std::size_t(after)] = code;
                queue.push_back(after);
            }
        }
        if (reached < 0) return false;
        std::vector<int> gapCells;
        // The walk goes from the goal back to the start, hence the reversed playing below. Tiles
        // already in place give an empty list, and then only the locking is left to do.
        for (int code = reached; code != first; code = previous[std::size_t(code)]) {
            int rest = code;
            for (int t = 0; t < tracked; ++t) rest /= count;
            gapCells.push_back(rest);
        }
        for (auto it = gapCells.rbegin(); it != gapCells.rend(); ++it) {
            if (!Slide(*it)) return false;
        }
        // Locked only once the slides are made; the id serves as the number of its cell.
        for (int id : ids) locked[std::size_t(id)] = true;
        return true;
    }

    // The gap turns round the last 2 x 2; twelve turns pass every arrangement it can reach.
    bool FinishCorner() {
        // Listed clockwise, so the next entry is always a neighbour of the gap. Four turns bring
        // the gap round once and shift the three tiles by one place; three rounds make the twelve.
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

std::vector<int> IdsOf(const TileBoard& board) {
    std::vector<int> ids;
    for (const Tile& tile : board.cells) ids.push_back(tile.id);
    return ids;
}

}  // namespace

bool solveSlidingTiles(Player& player, TileBoard board, std::string& error) {
    const int n = board.columns;
    const int count = int(board.cells.size());
    // The solver works from one side length, so only a square board is accepted.
    if (count == 0 || count != n * n) {
        error = "autoplay: the sliding-tile board has no tiles";
        return false;
    }
    const plat::Scene* game = board.scene;
    std::vector<int> expected = IdsOf(board);
    auto play = [&](int from, int gapCell) {
        // The swap comes before the drag, so expected holds what the board must show afterwards.
        // The drag itself still uses the positions from the last reading.
        std::swap(expected[std::size_t(from)], expected[std::size_t(gapCell)]);
        player.drag(board.cells[std::size_t(from)].at, board.cells[std::size_t(gapCell)].at,
                    kDragSteps);
        if (!readTileBoard(board) || board.scene != game) {
            error = "autoplay: the game ended while a tile was dragged";
            return false;
        }
        if (IdsOf(board) != expected) {
            error = "autoplay: dragging the tile of cell " + std::to_string(from) +
                    " towards the gap did not slide it";
            return false;
        }
        return true;
    };
    SlidingSolver solver(n, IdsOf(board), play);
    if (solver.Solve()) return true;
    // A failed drag has already left its own reason; this one is for a plan that found no way.
    if (error.empty()) error = "autoplay: the sliding-tile board could not be solved";
    return false;
}

}  // namespace inspect
