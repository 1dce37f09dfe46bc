/*
 * Turns the rotation board's tiles upright one after another by tapping them through the player.
 * The board is read back after each tap, so the next one rests on what the game really did. A
 * changed scene or an unexpected turn ends the run with a reason in error.
 */
#include <string>

#include "AutoplayTiles.h"

namespace inspect {

namespace {

constexpr int kQuarterTurns = 4;

}  // namespace

bool solveTileRotation(Player& player, TileBoard board, std::string& error) {
    if (board.cells.empty()) {
        error = "autoplay: the tile-rotation board has no tiles";
        return false;
    }
    const plat::Scene* game = board.scene;
    for (std::size_t k = 0; k < board.cells.size(); ++k) {
        // A tile at 270 degrees needs (4 - 3) % 4 = 1 tap; for an upright one the outer remainder
        // turns 4 into 0.
        const int taps = (kQuarterTurns - board.cells[k].rotation / 90) % kQuarterTurns;
        for (int t = 0; t < taps; ++t) {
            const int before = board.cells[k].rotation;
            player.tap(board.cells[k].at);
            if (!readTileBoard(board) || board.scene != game) {
                error = "autoplay: the game ended while tile " + std::to_string(k) + " was tapped";
                return false;
            }
            if (board.cells[k].rotation != (before + 90) % 360) {
                error = "autoplay: tapping tile " + std::to_string(k) + " did not turn it";
                return false;
            }
        }
    }
    return true;
}

}  // namespace inspect
