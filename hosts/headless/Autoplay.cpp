#include "AutoplayMode2.h"
#include "HeadlessHost.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "play/mode1/PlayScene.h"
#include "play/mode2/PlayScene.h"
#include "shell/Enviroment.h"

namespace headless {

namespace {

constexpr int kDragSteps = 6;

// Where a sprite stands, in the design units the host's touches take.
plat::Point designPointOf(const plat::Sprite& sprite) {
    const plat::Point scene = sprite.getParent()->convertToWorldSpace(sprite.getPosition());
    return scene * (1.0f / static_cast<float>(CEnviroment::Instance()->GetScale()));
}

const Mode1::Piece* cellHolding(const Mode1::CPieceMgr& tiles, int id) {
    for (int j = 0; j < tiles.GetCount(); ++j) {
        if (tiles.GetCell(j)->id == id) return tiles.GetCell(j);
    }
    return nullptr;
}

// Drags every misplaced tile onto the cell it belongs in, one swap each, as a player would.
bool solveTileSwap(HeadlessHost& host, const Mode1::CPlayScene& scene, std::string& error) {
    const Mode1::CPieceMgr& tiles = scene.GetPieceMgr();
    if (tiles.GetCount() == 0) {
        error = "autoplay: the tile-swap board has no tiles";
        return false;
    }
    for (int k = 0; k < tiles.GetCount(); ++k) {
        if (tiles.GetCell(k)->id == k) continue;
        const Mode1::Piece* holder = cellHolding(tiles, k);
        if (!holder) {
            error = "autoplay: no cell holds tile " + std::to_string(k);
            return false;
        }
        host.drag(designPointOf(*holder->sprite), designPointOf(*tiles.GetCell(k)->sprite),
                  kDragSteps);
        if (plat::Director::instance().getRunningScene() != &scene) {
            error = "autoplay: the game ended while tile " + std::to_string(k) + " was dragged";
            return false;
        }
        if (tiles.GetCell(k)->id != k) {
            error = "autoplay: dragging tile " + std::to_string(k) + " onto its cell did not swap";
            return false;
        }
    }
    return true;
}

}  // namespace

// In AutoplayMode3.cpp: true when the running game is a tile rotation, solved telling how it went.
bool autoplayTileRotation(HeadlessHost& host, std::string& error, bool& solved);
// In AutoplayJigsaw.cpp: the same for a jigsaw, stopped after joins joins when not 0.
bool autoplayJigsaw(HeadlessHost& host, std::string& error, bool& solved, int joins);

bool autoplay(HeadlessHost& host, std::string& error, int joins) {
    if (bool solved = false; autoplayJigsaw(host, error, solved, joins)) return solved;
    // A tile game has no joins to count; stopping it half way would have to mean something else.
    if (joins > 0) {
        error = "autoplay: only a jigsaw stops after a number of joins, not '" +
                host.runningSceneQualifiedName() + "'";
        return false;
    }
    plat::Scene* running = plat::Director::instance().getRunningScene();
    if (const auto* tileSwap = dynamic_cast<const Mode1::CPlayScene*>(running)) {
        return solveTileSwap(host, *tileSwap, error);
    }
    if (auto* sliding = dynamic_cast<const Mode2::CPlayScene*>(running))
        return solveSlidingTiles(host, *sliding, error);
    if (bool solved = false; autoplayTileRotation(host, error, solved)) return solved;
    const std::string scene = host.runningSceneName();
    error =
        "autoplay: no solver for the running scene '" + (scene.empty() ? "none" : scene) + "' yet";
    return false;
}

}  // namespace headless
