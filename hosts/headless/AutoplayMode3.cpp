/*
 * Solves the tile-rotation game by tapping on the real board and checking the result of each tap.
 * autoplayTileRotation finds out whether that game is running, and solveTileRotation goes through
 * the tiles and stops at the first tap that goes wrong.
 */
#include <string>

#include "HeadlessHost.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "play/mode3/PlayScene.h"
#include "shell/Enviroment.h"

namespace headless {

namespace {

constexpr int kQuarterTurns = 4;

// Where a sprite stands, in the design units the host's touches take.
plat::Point designPointOf(const plat::Sprite& sprite) {
    const plat::Point scene = sprite.getParent()->convertToWorldSpace(sprite.getPosition());
    return scene * (1.0f / static_cast<float>(CEnviroment::Instance()->GetScale()));
}

// Taps every turned tile until it stands upright, a quarter turn a tap, as a player would.
bool solveTileRotation(HeadlessHost& host, const Mode3::CPlayScene& scene, std::string& error) {
    const Mode3::CPieceMgr& tiles = scene.GetPieceMgr();
    if (tiles.GetCount() == 0) {
        error = "autoplay: the tile-rotation board has no tiles";
        return false;
    }
    for (int k = 0; k < tiles.GetCount(); ++k) {
        const Mode3::Piece& tile = *tiles.GetCell(k);
        // Rotation 270 gives (4 - 3) % 4 = 1 tap; the outer remainder turns the 4 of an upright
        // tile into 0.
        const int taps = (kQuarterTurns - tile.rotation / 90) % kQuarterTurns;
        for (int t = 0; t < taps; ++t) {
            const int before = tile.rotation;
            host.tap(designPointOf(*tile.sprite));
            // This comes before tile is read again, since tile refers to the board of that scene.
            if (plat::Director::instance().getRunningScene() != &scene) {
                error = "autoplay: the game ended while tile " + std::to_string(k) + " was tapped";
                return false;
            }
            // The remainder covers the last turn, from 270 to 0.
            if (tile.rotation != (before + 90) % 360) {
                error = "autoplay: tapping tile " + std::to_string(k) + " did not turn it";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool autoplayTileRotation(HeadlessHost& host, std::string& error, bool& solved) {
    const auto* game =
        dynamic_cast<const Mode3::CPlayScene*>(plat::Director::instance().getRunningScene());
    // False means that another game is running, and leaves solved and error untouched; a failed
    // attempt returns true with solved false.
    if (!game) return false;
    solved = solveTileRotation(host, *game, error);
    return true;
}

}  // namespace headless
