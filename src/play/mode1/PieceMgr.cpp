/*
 * Fills a tile-swap board through its base class and shuffles it by random swaps, repeating until
 * the result is unsolved.
 */
#include "play/mode1/PieceMgr.h"

#include <cstdlib>

namespace Mode1 {

CPieceMgr::CPieceMgr(plat::Sprite* frameSprite, int zOrder, const std::string& name, int width,
                     int height, int rowCount, int columnCount)
    : MovingTileBoard(frameSprite, zOrder, name, width, height, rowCount, columnCount,
                      GridRows::FromBottom) {
    Random();
}

void CPieceMgr::Random() {
    const long n = static_cast<long>(cells.size());
    // One cell is always solved: shuffling it again would never end.
    if (n < 2) return;
    // Each round makes up to n swaps, skipping equal picks; a solved outcome costs another whole
    // round.
    do {
        for (long k = 0; k < n; ++k) {
            const long i = lrand48() % n;
            const long j = lrand48() % n;
            if (i != j) cells[std::size_t(i)].Swap(cells[std::size_t(j)]);
        }
    } while (Win());
}

}  // namespace Mode1
