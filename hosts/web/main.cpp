// tessarion-web: the game in a browser page. The page passes the canvas size and the
// catalogue address as arguments (--size WxH --catalogue URL).
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "WebHost.h"

namespace web {

namespace {
// Lives as long as the page: the browser keeps calling the loop after main returns.
std::unique_ptr<WebHost> gHost;
}  // namespace

WebHost* pageHost() { return gHost.get(); }

}  // namespace web

// What the page calls: the photo button (tessarion.html), the resources fetched later
// (resources.pre.js), input (page.pre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE int tessarion_web_photos_busy() {
    return !web::gHost || web::gHost->photosBusy();
}

// Takes what the page copied into WebHost::kPhotosRoot.
EMSCRIPTEN_KEEPALIVE void tessarion_web_take_photos() {
    if (web::gHost) web::gHost->takePhotos();
}

// What the page calls once the resources it fetched after the first frame are in place.
EMSCRIPTEN_KEEPALIVE void tessarion_web_resources_arrived() {
    if (web::gHost) web::gHost->resourcesArrived();
}

// What the page calls on input, so the loop that slept at rest runs again at once.
EMSCRIPTEN_KEEPALIVE void tessarion_web_wake() {
    if (web::gHost) web::gHost->wake();
}
}

int main(int argc, char** argv) {
    driver::StartOptions options;
    if (!driver::readStartOptions(argc, argv, options, nullptr)) {
        std::fprintf(stderr, "tessarion-web: bad arguments from the page\n");
        return 2;
    }
    web::gHost = std::make_unique<web::WebHost>(options);
    if (!web::gHost->start()) return 1;
    web::gHost->run();
    return 0;
}
