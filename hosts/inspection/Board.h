#pragma once

#include <string>
#include <vector>

#include "plat/core/Geometry.h"

namespace plat {
class Node;
class Scene;
}  // namespace plat

// What tests see of the running game: read only, positions in design units (320 x 480,
// origin bottom left) at any scale, the units the headless host's touches take.
namespace inspect {

// The running scene's class name with its namespaces ("Mode1::CPlayScene"); empty for none.
std::string runningSceneName();

// Where a point of node's own space stands, in design units.
plat::Point designPointOf(const plat::Node& node, const plat::Point& local);
// Where a node's anchor stands, in design units.
plat::Point designPointOf(const plat::Node& node);

struct Tile {
    int id = 0;        // the cell the tile belongs in
    int rotation = 0;  // 0, 90, 180 or 270 degrees; 0 is upright
    plat::Point at;    // where the tile stands
};

enum class TileGame { Swap, Sliding, Rotation };

// A tile-swap, sliding or tile-rotation board: its cells in the mode's own cell order, and
// the tile each holds.
struct TileBoard {
    const plat::Scene* scene = nullptr;  // the game it was read from
    TileGame game = TileGame::Swap;
    int seconds = 0;
    int columns = 0;
    std::vector<Tile> cells;
};

// False, leaving out untouched, when the running scene is no tile game.
bool readTileBoard(TileBoard& out);

struct JigsawPiece {
    int cellX = 0;  // its cell in the solved picture
    int cellY = 0;
    plat::Point at;    // where its centre stands
    plat::Point home;  // where its centre belongs
    int rotation = 0;
    int leader = 0;  // its group's leader, an index into the pieces
};

struct JigsawBoard {
    const plat::Scene* scene = nullptr;
    bool rotationOn = false;
    int selected = -1;                // the selected group's leader; -1 for none
    float pieceSide = 0;              // a piece's side
    std::vector<JigsawPiece> pieces;  // in the scene's order
    std::vector<int> groups;          // the groups' leaders, from the one drawn on top
};

// False, leaving out untouched, when the running scene is no jigsaw.
bool readJigsawBoard(JigsawBoard& out);

}  // namespace inspect
