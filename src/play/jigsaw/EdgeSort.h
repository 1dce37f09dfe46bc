#pragma once

#include <vector>

#include "plat/core/Geometry.h"

namespace Jigsaw {

class JigsawSprite;

// Laying loose pieces out in order: the edge pieces around the picture's place, or every
// loose piece in rows by kind. Areas are scene points.

enum class PieceKind { Corner, Edge, Inner };

// What a piece of an n x n picture is by its place in the grid.
PieceKind KindOf(const JigsawSprite& piece, int n);

struct Placement {
    JigsawSprite* piece;
    plat::Point at;  // where the piece stands, in its parent's space
};

// Corner then edge pieces among loose (pieces without a group), on places that lie around
// picture first and over it only when the area around it is full. Inner pieces stay out.
std::vector<Placement> EdgesAround(const std::vector<JigsawSprite*>& loose, int n,
                                   const plat::Rect& area, const plat::Rect& picture);
// Every piece of loose in rows from the top of area: corners, then edges, then inner pieces,
// each kind starting a row of its own.
std::vector<Placement> RowsByKind(const std::vector<JigsawSprite*>& loose, int n,
                                  const plat::Rect& area);

}  // namespace Jigsaw
