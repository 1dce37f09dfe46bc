// Read-only views of the running game for the browser tests, called from the test page's
// script: the tests choose their pointer events with them, they never act through them. Two
// switches besides: drawing every frame, for the benchmarks, and the seed of the random numbers.
#include <emscripten.h>
#include <cstdlib>

#include <string>

#include "Board.h"
#include "JsonText.h"
#include "WebHost.h"
#include "plat/graph/Director.h"
#include "plat/graph/View.h"
#include "plat/render/RenderDevice.h"
#include "shell/Enviroment.h"
#include "ui/PhotoPanel.h"

namespace web {
// The page's host, made in main.cpp.
WebHost* pageHost();
}  // namespace web

namespace {

// Kept between calls: the page reads the text before the next call.
std::string gReply;

// A design point in canvas pixels, origin top left.
plat::Point canvasPointOf(const plat::Point& design) {
    const float scale = static_cast<float>(CEnviroment::Instance()->GetScale());
    return plat::Director::instance().getView()->convertToView(design * scale);
}

std::string jsonPoint(const char* name, const plat::Point& design) {
    const plat::Point p = canvasPointOf(design);
    return std::string("\"") + name + "X\":" + std::to_string(p.x) + ",\"" + name +
           "Y\":" + std::to_string(p.y);
}

std::string jigsawPiece(const inspect::JigsawPiece& piece) {
    return "{\"cellX\":" + std::to_string(piece.cellX) +
           ",\"cellY\":" + std::to_string(piece.cellY) + "," + jsonPoint("at", piece.at) + "," +
           jsonPoint("home", piece.home) + ",\"rotation\":" + std::to_string(piece.rotation) +
           ",\"leader\":" + std::to_string(piece.leader) + "}";
}

std::string jigsawBoard(const inspect::JigsawBoard& board) {
    const float width =
        canvasPointOf(plat::Point(board.pieceSide, 0)).x - canvasPointOf(plat::Point(0, 0)).x;
    std::string json = "{\"rotationOn\":" + std::string(board.rotationOn ? "true" : "false") +
                       ",\"selected\":" + std::to_string(board.selected) +
                       ",\"pieceWidth\":" + std::to_string(width) + ",\"pieces\":[";
    for (std::size_t k = 0; k < board.pieces.size(); ++k) {
        json += (k ? "," : "") + jigsawPiece(board.pieces[k]);
    }
    json += "],\"groups\":[";
    for (std::size_t k = 0; k < board.groups.size(); ++k) {
        json += (k ? "," : "") + std::to_string(board.groups[k]);
    }
    return json + "]}";
}

}  // namespace

extern "C" {

// The running scene's class name with its namespaces ("Mode1::CPlayScene"); "" for none.
EMSCRIPTEN_KEEPALIVE const char* tessarion_test_scene() {
    gReply = inspect::runningSceneName();
    return gReply.c_str();
}

// Nonzero while scenes cross-fade: a touch that begins then reaches no scene.
EMSCRIPTEN_KEEPALIVE int tessarion_test_scene_changing() {
    return plat::Director::instance().isChangingScene() ? 1 : 0;
}

// The tile-swap game as JSON: its clock in seconds and one entry per cell in cell order,
// the tile it holds and where the cell stands on the canvas:
// {"seconds":4,"cells":[{"id":3,"x":40.5,"y":120}, ...]}; no cells when the running scene
// is not a tile-swap game.
EMSCRIPTEN_KEEPALIVE const char* tessarion_test_tile_swap_board() {
    inspect::TileBoard board;
    if (!inspect::readTileBoard(board) || board.game != inspect::TileGame::Swap) board = {};
    gReply = "{\"seconds\":" + std::to_string(board.seconds) + ",\"cells\":[";
    for (std::size_t k = 0; k < board.cells.size(); ++k) {
        const plat::Point p = canvasPointOf(board.cells[k].at);
        gReply += (k ? "," : "") + std::string("{\"id\":") + std::to_string(board.cells[k].id) +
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
    inspect::JigsawBoard board;
    gReply = inspect::readJigsawBoard(board) ? jigsawBoard(board) : "{}";
    return gReply.c_str();
}

// The message the game's own box shows, {"title":"Tessarion","text":"Download ..."}; {}
// while none shows (a box that is closing shows none).
EMSCRIPTEN_KEEPALIVE const char* tessarion_test_message() {
    const CPhotoPanel* panel = CPhotoPanel::Current();
    gReply = panel ? "{\"title\":\"" + hostkit::jsonEscape(panel->GetTitle()) + "\",\"text\":\"" +
                         hostkit::jsonEscape(panel->GetDetail()) + "\"}"
                   : "{}";
    return gReply.c_str();
}

// The average core frame time since the last call, in milliseconds.
EMSCRIPTEN_KEEPALIVE double tessarion_test_frame_ms() {
    web::WebHost* host = web::pageHost();
    return host ? host->takeFrameMilliseconds() : 0;
}

// Frames drawn (presented on the canvas) since the page started.
EMSCRIPTEN_KEEPALIVE double tessarion_test_frames_drawn() {
    return double(plat::RenderDevice::presentCount());
}

// Seeds the game's random numbers, as the headless host's --seed does, so that a test meets
// the same scatter and the same tabs on every run.
EMSCRIPTEN_KEEPALIVE void tessarion_test_seed(int seed) { srand48(seed); }

// Nonzero: every animation frame draws, changed or not, as a reference for what drawing only
// the changes saves.
EMSCRIPTEN_KEEPALIVE void tessarion_test_draw_every_frame(int always) {
    plat::Director::instance().setDrawEveryFrame(always != 0);
}

}  // extern "C"
