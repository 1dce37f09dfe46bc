// Feeds arbitrary bytes to the save-file reader of a 4 x 4 sliding-tile game: the file read
// with its size limit, the container checks under the player's key, and the restore of the ids
// onto a real board, whose hidden gap sprite must travel with the gap's id. Checked against the
// layout read independently: a file is taken exactly when it is a container of this game's header
// and 88 plain bytes; the restore succeeds exactly when every id names a cell, always leaves a
// permutation with every tile on its cell, and gives back the stored ids when they are one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "SaveFuzz.h"
#include "play/mode2/PieceMgr.h"

namespace {

constexpr savefuzz::Game kGame{PlayMode::Sliding, 4, 3, 120, 128};
constexpr int kSide = 4, kCells = kSide * kSide;

void CheckTilesInPlace(const Mode2::CPieceMgr& tiles) {
    // 120 / 4 = 30-pixel tiles, (128 - 120) / 2 = 4 from the frame's edges, rows from the top.
    for (int k = 0; k < tiles.GetCount(); ++k) {
        const Mode2::Piece& cell = *tiles.GetCell(k);
        const plat::Point at = cell.sprite->getPosition();
        FUZZ_CHECK(at.x == 4 + 30 * (k % kSide) + 15.0f &&
                   at.y == 4 + 30 * (kSide - 1 - k / kSide) + 15.0f);
        FUZZ_CHECK(cell.sprite->isVisible() == (cell.id != kCells - 1));
    }
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() { return savefuzz::IdSeeds(kGame); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    savefuzz::Quieten();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    savefuzz::CheckIdInput<Mode2::SaveItemData, Mode2::CPieceMgr>(kGame, data, size,
                                                                  &CheckTilesInPlace);
    return 0;
}
