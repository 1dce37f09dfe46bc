#pragma once

#include <string>
#include <vector>

class CImage;
namespace plat {
class Sprite;
}

// How the rows of a tile grid are numbered.
enum class GridRows { FromBottom, FromTop };

// Loads the picture called name into picture and cuts its top-left width x height pixels into
// rows x columns tile sprites, each with a thin bevel drawn into its edges, each added to frame at
// zOrder, the whole grid centred in frame. Tile r x columns + c stands in row r, column c from the
// left. The sprites are children of frame; picture holds their texture and must outlive them. Empty
// when the picture cannot be loaded, there is no frame or no cell.
std::vector<plat::Sprite*> CutTileGrid(CImage& picture, const std::string& name,
                                       plat::Sprite* frame, int zOrder, int width, int height,
                                       int rows, int columns, GridRows numbering);
