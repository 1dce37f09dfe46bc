#pragma once

// One field of every cell's piece on a tile board, in cell order: the ids or the turns the
// tests compare. Header only.

#include <vector>

namespace playtest {

template <class Mgr, class Piece>
std::vector<int> CellValues(const Mgr& tiles, int Piece::*field) {
    std::vector<int> values;
    for (int k = 0; k < tiles.GetCount(); ++k) values.push_back(tiles.GetCell(k)->*field);
    return values;
}

}  // namespace playtest
