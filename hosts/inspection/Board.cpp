/*
 * Copies the state of the running game into plain structs. Each read starts from the Director's
 * running scene: a dynamic_cast tells which game it is, one template serves the three tile games,
 * and the jigsaw has its own reader. Positions go through designPointOf, from a node's space to
 * world space and then to design units. The structs are snapshots, so callers must read again
 * after each action.
 */
#include "Board.h"

#include <cxxabi.h>

#include <cstdlib>
#include <type_traits>
#include <typeinfo>

#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "play/jigsaw/PlayScene.h"
#include "play/mode1/PlayScene.h"
#include "play/mode2/PlayScene.h"
#include "play/mode3/PlayScene.h"
#include "shell/Enviroment.h"

namespace inspect {

namespace {

plat::Scene* runningScene() { return plat::Director::instance().getRunningScene(); }

// Where the cell's tile rests, not where it is drawn mid-glide.
template <typename Cell>
Tile tileOf(int id, int rotation, const Cell& cell) {
    Tile tile;
    tile.id = id;
    tile.rotation = rotation;
    // The home point is in the space of the sprite's parent, so the parent converts it, and the
    // sprite must have one.
    tile.at = designPointOf(*cell.sprite->getParent(), cell.home);
    return tile;
}

template <typename Scene>
void readBoard(const Scene& scene, TileGame game, TileBoard& out) {
    out.scene = &scene;
    out.game = game;
    out.seconds = scene.GetSeconds();
    out.columns = scene.GetRows();
    // Callers pass the same board again after every tap or drag; without clearing, the cells would
    // pile up.
    out.cells.clear();
    const auto& tiles = scene.GetPieceMgr();
    for (int k = 0; k < tiles.GetCount(); ++k) {
        const auto& cell = *tiles.GetCell(k);
        // Decided at compile time, so only Mode3's cells need a rotation and only the others an
        // id. Here the cell number itself serves as the id.
        if constexpr (std::is_same_v<Scene, Mode3::CPlayScene>) {
            out.cells.push_back(tileOf(k, cell.rotation, cell));  // tiles never move
        } else {
            out.cells.push_back(tileOf(cell.id, 0, cell));
        }
    }
}

template <typename T>
int indexOf(const std::vector<T*>& all, const T* item) {
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (all[k] == item) return int(k);
    }
    // Also the result for null, as when no piece is selected.
    return -1;
}

}  // namespace

std::string runningSceneName() {
    plat::Scene* scene = runningScene();
    if (!scene) return {};
    int status = 0;
    // The dereferenced pointer gives the scene's actual class, which is why null is ruled out
    // first. The returned buffer comes from malloc: it is copied into name before it is freed, and
    // freeing null after a failure does nothing.
    char* demangled = abi::__cxa_demangle(typeid(*scene).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*scene).name();
    std::free(demangled);
    return name;
}

plat::Point designPointOf(const plat::Node& node, const plat::Point& local) {
    const plat::Point scene = node.convertToWorldSpace(local);
    // At scale 2, the world point (200, 100) is the design point (100, 50).
    return scene * (1.0f / static_cast<float>(CEnviroment::Instance()->GetScale()));
}

plat::Point designPointOf(const plat::Node& node) {
    // A node's position is given in its parent's space, so a node without a parent must not be
    // passed.
    return designPointOf(*node.getParent(), node.getPosition());
}

bool readTileBoard(TileBoard& out) {
    // With no running scene each cast of null yields null, and the answer is false.
    plat::Scene* running = runningScene();
    if (const auto* tileSwap = dynamic_cast<const Mode1::CPlayScene*>(running)) {
        readBoard(*tileSwap, TileGame::Swap, out);
    } else if (const auto* sliding = dynamic_cast<const Mode2::CPlayScene*>(running)) {
        readBoard(*sliding, TileGame::Sliding, out);
    } else if (const auto* rotation = dynamic_cast<const Mode3::CPlayScene*>(running)) {
        readBoard(*rotation, TileGame::Rotation, out);
    } else {
        return false;
    }
    return true;
}

bool readJigsawBoard(JigsawBoard& out) {
    const auto* scene = dynamic_cast<const Jigsaw::CPlayScene*>(runningScene());
    if (!scene) return false;
    const std::vector<Jigsaw::JigsawSprite*>& pieces = scene->GetPieces();
    const plat::Node& frame = *scene->GetFrame();
    out.scene = scene;
    out.rotationOn = scene->IsRotationOn();
    out.selected = indexOf(pieces, scene->GetSelected());
    // The frame may be scaled but is never turned.
    const float side = pieces.empty() ? 0 : float(pieces[0]->GetWidth());
    // Subtracting two converted points cancels the frame's offset and keeps its scale.
    out.pieceSide =
        designPointOf(frame, plat::Point(side, 0)).x - designPointOf(frame, plat::Point(0, 0)).x;
    out.pieces.clear();
    for (const Jigsaw::JigsawSprite* piece : pieces) {
        // A piece without a parent leads itself, so its leader is its own index.
        const Jigsaw::JigsawSprite* leader = piece->GetParent() ? piece->GetParent() : piece;
        JigsawPiece seen;
        seen.cellX = piece->GetX();
        seen.cellY = piece->GetY();
        seen.at = designPointOf(frame, piece->GetRealPos());
        seen.home = designPointOf(frame, scene->GetPosition(piece->GetX(), piece->GetY()));
        seen.rotation = piece->GetRotation();
        seen.leader = indexOf(pieces, leader);
        out.pieces.push_back(seen);
    }
    out.groups.clear();
    for (const Jigsaw::JigsawSpriteProxy& group : scene->GetGroups()) {
        out.groups.push_back(indexOf(pieces, group.Get()));
    }
    return true;
}

}  // namespace inspect
