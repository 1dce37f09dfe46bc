// tessarion-assets OUTDIR
// tessarion-assets --contact-sheet OUT.png [--large]
// tessarion-assets --picture-sheet OUT.png [--large]
// tessarion-assets --server OUTDIR
#include "Resources.h"
#include "ServerContent.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Drops cairo's and fontconfig's process-long caches, so leak checkers see a clean exit.
int finish(int status) {
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--contact-sheet") == 0) {
        const int scale = (argc >= 4 && std::strcmp(argv[3], "--large") == 0) ? 2 : 1;
        return finish(assets::writeContactSheet(argv[2], scale) ? 0 : 1);
    }
    if (argc >= 3 && std::strcmp(argv[1], "--picture-sheet") == 0) {
        const int scale = (argc >= 4 && std::strcmp(argv[3], "--large") == 0) ? 2 : 1;
        return finish(assets::writePictureSheet(argv[2], scale) ? 0 : 1);
    }
    if (argc == 3 && std::strcmp(argv[1], "--server") == 0)
        return finish(assets::writeServerContent(argv[2]) ? 0 : 1);
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: tessarion-assets OUTDIR\n"
                     "       tessarion-assets --contact-sheet OUT.png [--large]\n"
                     "       tessarion-assets --picture-sheet OUT.png [--large]\n"
                     "       tessarion-assets --server OUTDIR\n");
        return 2;
    }
    assets::Output out(argv[1]);
    // The groups write different files and share no drawing state, so they run side by side.
    std::thread sounds([&] { assets::writeSounds(out); });
    std::thread atlas([&] {
        assets::writeAtlas(out);
        assets::writeBackgrounds(out);
        assets::writeDigits(out);
        assets::writeMasks(out);
    });
    assets::writeBuiltinPackage(out);
    assets::writeCatalogues(out);
    sounds.join();
    atlas.join();
    return finish(out.ok() ? 0 : 1);
}
