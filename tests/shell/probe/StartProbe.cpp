// Starts the game through the host entries with an offscreen renderer and reports what the
// host would see, one line each:
//   message <title>|<text>     every host command
//   first-play <0|1>           the flag after start-up
//   device <w>x<h>             the renderer the game drew with
//   play-time <seconds>        the statistic at exit
// Usage: tessarion_start_probe STORAGE_ROOT USER_ID [background]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plat/render/RenderDevice.h"
#include "plat/system/Host.h"
#include "shell/HostEntries.h"
#include "state/GData.h"
#include "state/GStorageData.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s STORAGE_ROOT USER_ID [background]\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::Host::setMessageHandler([](const std::string& text, const std::string& title) {
        std::printf("message %s|%s\n", title.c_str(), text.c_str());
    });
    tessarion_set_environment(argv[1], "com.brumo.jigsaw", argv[2]);
    tessarion_renderer_init(320, 480);
    tessarion_frame();
    std::printf("first-play %d\n", CGData::Instance()->firstPlay);
    std::printf("device %dx%d\n", plat::RenderDevice::width(), plat::RenderDevice::height());
    if (argc > 3 && std::strcmp(argv[3], "background") == 0) tessarion_enter_background();
    std::printf("play-time %d\n", CGStorageData::Instance()->statistics.playTime);
    std::fflush(stdout);
    return 0;
}
