// Read-only views of the running game for the browser tests, called from the page's
// script: the tests choose their pointer events with them, they never act through them.
#include <cxxabi.h>
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "WebHost.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/View.h"
#include "play/jigsaw/PlayScene.h"
#include "play/mode1/PlayScene.h"

namespace web {
// The page's host, made in main.cpp.
WebHost* pageHost();
}  // namespace web

namespace {

// Kept between calls: the page reads the text before the next call.
std::string gReply;

std::string sceneName() {
    plat::Scene* scene = plat::Director::instance().getRunningScene();
    if (!scene) return {};
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*scene).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*scene).name();
    std::free(demangled);
    return name;
}

// Where a sprite stands in canvas pixels, origin top left.
plat::Point canvasPointOf(const plat::Sprite& sprite) {
    const plat::Point scene = sprite.getParent()->convertToWorldSpace(sprite.getPosition());
    return plat::Director::instance().getView()->convertToView(scene);
}

// A point of the jigsaw's frame (where its pieces stand) in canvas pixels.
plat::Point canvasPointOf(const Jigsaw::CPlayScene& scene, const plat::Point& framePoint) {
    const plat::Point world = scene.GetFrame()->convertToWorldSpace(framePoint);
    return plat::Director::instance().getView()->convertToView(world);
}

std::string jsonPoint(const char* name, const plat::Point& p) {
    return std::string("\"") + name + "X\":" + std::to_string(p.x) + ",\"" + name +
           "Y\":" + std::to_string(p.y);
}

template <typename T>
int indexOf(const std::vector<T*>& all, const T* item) {
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (all[k] == item) return int(k);
    }
    return -1;
}

std::string jigsawPiece(const Jigsaw::CPlayScene& scene, const Jigsaw::JigsawSprite& piece) {
    const Jigsaw::JigsawSprite* leader = piece.GetParent() ? piece.GetParent() : &piece;
    return "{\"cellX\":" + std::to_string(piece.GetX()) +
           ",\"cellY\":" + std::to_string(piece.GetY()) + "," +
           jsonPoint("at", canvasPointOf(scene, piece.GetRealPos())) + "," +
           jsonPoint("home", canvasPointOf(scene, scene.GetPosition(piece.GetX(), piece.GetY()))) +
           ",\"rotation\":" + std::to_string(piece.GetRotation()) +
           ",\"leader\":" + std::to_string(indexOf(scene.GetPieces(), leader)) + "}";
}

std::string jigsawBoard(const Jigsaw::CPlayScene& scene) {
    const std::vector<Jigsaw::JigsawSprite*>& pieces = scene.GetPieces();
    // A piece's side in canvas pixels: the frame may be scaled but is never turned.
    const float side = pieces.empty() ? 0 : float(pieces[0]->GetWidth());
    const float width =
        canvasPointOf(scene, plat::Point(side, 0)).x - canvasPointOf(scene, plat::Point(0, 0)).x;
    std::string json = "{\"rotationOn\":" + std::string(scene.IsRotationOn() ? "true" : "false") +
                       ",\"selected\":" + std::to_string(indexOf(pieces, scene.GetSelected())) +
                       ",\"pieceWidth\":" + std::to_string(width) + ",\"pieces\":[";
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        json += (k ? "," : "") + jigsawPiece(scene, *pieces[k]);
    }
    json += "],\"groups\":[";
    const std::vector<Jigsaw::JigsawSpriteProxy>& groups = scene.GetGroups();
    for (std::size_t k = 0; k < groups.size(); ++k) {
        json += (k ? "," : "") + std::to_string(indexOf(pieces, groups[k].Get()));
    }
    return json + "]}";
}

}  // namespace

extern "C" {

// The running scene's class name with its namespaces ("Mode1::CPlayScene"); "" for none.
EMSCRIPTEN_KEEPALIVE const char* tessarion_test_scene() {
    gReply = sceneName();
    return gReply.c_str();
}

// The tile-swap game as JSON: its clock in seconds and one entry per cell in cell order,
// the tile it holds and where the cell stands on the canvas:
// {"seconds":4,"cells":[{"id":3,"x":40.5,"y":120}, ...]}; no cells when the running scene
// is not a tile-swap game.
EMSCRIPTEN_KEEPALIVE const char* tessarion_test_tile_swap_board() {
    const auto* scene =
        dynamic_cast<const Mode1::CPlayScene*>(plat::Director::instance().getRunningScene());
    gReply = "{\"seconds\":" + std::to_string(scene ? scene->GetSeconds() : 0) + ",\"cells\":[";
    const int count = scene ? scene->GetPieceMgr().GetCount() : 0;
    for (int k = 0; k < count; ++k) {
        const Mode1::Piece* cell = scene->GetPieceMgr().GetCell(k);
        const plat::Point p = canvasPointOf(*cell->sprite);
        gReply += (k ? "," : "") + std::string("{\"id\":") + std::to_string(cell->id) +
                  ",\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) + "}";
    }
    gReply += "]}";
    return gReply.c_str();
}

// The jigsaw as JSON: whether pieces turn, the selected group's leader, a piece's side in
// canvas pixels, every piece in the scene's order with its grid cell, where its centre
// stands and where it belongs on the canvas, its rotation and its group's leader (an index
// into the pieces), and the groups' leaders from the one drawn on top. {} when the running
// scene is not a jigsaw.
EMSCRIPTEN_KEEPALIVE const char* tessarion_test_jigsaw_board() {
    const auto* scene =
        dynamic_cast<const Jigsaw::CPlayScene*>(plat::Director::instance().getRunningScene());
    gReply = scene ? jigsawBoard(*scene) : "{}";
    return gReply.c_str();
}

// The average core frame time since the last call, in milliseconds.
EMSCRIPTEN_KEEPALIVE double tessarion_test_frame_ms() {
    web::WebHost* host = web::pageHost();
    return host ? host->takeFrameMilliseconds() : 0;
}

}  // extern "C"
