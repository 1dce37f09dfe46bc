#include "Autoplay.h"

#include "AutoplayTiles.h"
#include "Board.h"

namespace inspect {

namespace {

constexpr int kDragSteps = 6;

int cellHolding(const TileBoard& board, int id) {
    for (std::size_t j = 0; j < board.cells.size(); ++j) {
        if (board.cells[j].id == id) return int(j);
    }
    return -1;
}

std::string withoutNamespaces(const std::string& name) {
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Drags every misplaced tile onto the cell it belongs in, one swap each, as a player would.
bool solveTileSwap(Player& player, TileBoard board, std::string& error) {
    if (board.cells.empty()) {
        error = "autoplay: the tile-swap board has no tiles";
        return false;
    }
    const plat::Scene* game = board.scene;
    for (int k = 0; k < int(board.cells.size()); ++k) {
        if (board.cells[std::size_t(k)].id == k) continue;
        const int holder = cellHolding(board, k);
        if (holder < 0) {
            error = "autoplay: no cell holds tile " + std::to_string(k);
            return false;
        }
        player.drag(board.cells[std::size_t(holder)].at, board.cells[std::size_t(k)].at,
                    kDragSteps);
        if (!readTileBoard(board) || board.scene != game) {
            error = "autoplay: the game ended while tile " + std::to_string(k) + " was dragged";
            return false;
        }
        if (board.cells[std::size_t(k)].id != k) {
            error = "autoplay: dragging tile " + std::to_string(k) + " onto its cell did not swap";
            return false;
        }
    }
    return true;
}

}  // namespace

// In AutoplayJigsaw.cpp: true when the running game is a jigsaw, solved telling how it went;
// stopped after joins joins when not 0.
bool autoplayJigsaw(Player& player, std::string& error, bool& solved, int joins);

bool autoplay(Player& player, std::string& error, int joins) {
    if (bool solved = false; autoplayJigsaw(player, error, solved, joins)) return solved;
    // A tile game has no joins to count; stopping it half way would have to mean something else.
    if (joins > 0) {
        error = "autoplay: only a jigsaw stops after a number of joins, not '" +
                runningSceneName() + "'";
        return false;
    }
    if (TileBoard board; readTileBoard(board)) {
        switch (board.game) {
            case TileGame::Swap:
                return solveTileSwap(player, board, error);
            case TileGame::Sliding:
                return solveSlidingTiles(player, board, error);
            case TileGame::Rotation:
                return solveTileRotation(player, board, error);
        }
    }
    const std::string scene = withoutNamespaces(runningSceneName());
    error =
        "autoplay: no solver for the running scene '" + (scene.empty() ? "none" : scene) + "' yet";
    return false;
}

}  // namespace inspect
