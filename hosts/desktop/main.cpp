// tessarion-desktop: the game (or the platform demo) in a resizable SDL window.
#include "DesktopHost.h"
#include "DesktopOptions.h"

int main(int argc, char** argv) {
    desktop::DesktopOptions options;
    if (!desktop::readDesktopOptions(argc, argv, options)) return desktop::usage();
    return desktop::DesktopHost(options).run();
}
