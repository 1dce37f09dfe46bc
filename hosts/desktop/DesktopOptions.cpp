/*
 * Adds the desktop host's own options to those the shared reader knows, by giving it a callback
 * that stores the value and answers how many arguments were used: 2 for an option with its value,
 * 0 for one it does not take.
 */
#include "DesktopOptions.h"

#include <cstdio>
#include <cstdlib>

namespace desktop {

bool readDesktopOptions(int argc, char** argv, DesktopOptions& options) {
    return driver::readStartOptions(argc, argv, options,
                                    [&options](const std::string& arg, const char* next) {
                                        // Each option here needs a value, so one standing last on
                                        // the line is refused like an unknown one.
                                        if (!next) return 0;
                                        if (arg == "--store") {
                                            options.store = next;
                                        } else if (arg == "--shot") {
                                            options.shotPath = next;
                                        } else if (arg == "--drop") {
                                            // Repeated drops add up in order; for the other
                                            // options here the last one given wins.
                                            options.drops.push_back(next);
                                        } else if (arg == "--frames") {
                                            options.shotFrames = std::strtol(next, nullptr, 10);
                                        } else {
                                            return 0;
                                        }
                                        return 2;
                                    });
}

int usage() {
    std::fprintf(
        stderr,
        "usage: tessarion-desktop [--size WxH] [--storage DIR] [--catalogue URL] [--store URL]\n"
        "                         [--demo] [--no-animations] [--drop PHOTOS]...\n"
        "                         [--shot PATH --frames N]\n");
    // Differs from the 0 and 1 that DesktopHost::run() returns, so a caller can tell a wrong
    // command line from a failed run.
    return 2;
}

}  // namespace desktop
