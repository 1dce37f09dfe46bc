// Read-only views of the running game for the browser tests, called from the page's
// script: the tests choose their pointer events with them, they never act through them.
#include <cxxabi.h>
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "WebHost.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/View.h"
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

// The average core frame time since the last call, in milliseconds.
EMSCRIPTEN_KEEPALIVE double tessarion_test_frame_ms() {
    web::WebHost* host = web::pageHost();
    return host ? host->takeFrameMilliseconds() : 0;
}

}  // extern "C"
