#pragma once

#include <vector>

#include "play/jigsaw/Edge.h"

namespace Jigsaw {

// A random tab pattern for an n x n grid, drawn from lrand48 at construction. Cell (X, Y) is
// column X from the left and row Y from the top of the picture.
class EdgeMgr {
public:
    // n x n straight edges, then Create().
    explicit EdgeMgr(int n);

    // Draws every edge, column by column, so the left and upper neighbours are always filled
    // before a cell reads them.
    void Create();
    // Fills the edge of cell (x, y) from its left and upper neighbours and two random sides.
    void RandEgde(int x, int y);
    // The edge of cell (x, y); the caller stays inside the grid.
    Edge* At(int x, int y) { return &edges[x + y * size]; }
    const Edge* At(int x, int y) const { return &edges[x + y * size]; }
    int GetSize() const { return size; }

private:
    std::vector<Edge> edges;
    int size;
};

}  // namespace Jigsaw
