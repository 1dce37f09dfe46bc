#pragma once

#include <functional>
#include <memory>
#include <string>

#include "CoreDriver.h"
#include "shell/DesignSize.h"

namespace driver {

// The command-line options both hosts take.
struct StartOptions {
    int width = kDesignWidth;  // surface pixels, --size WxH
    int height = kDesignHeight;
    bool sizeGiven = false;
    bool demo = false;         // --demo: the platform demo instead of the game
    std::string storage;       // --storage DIR as given; empty: the host's default
    std::string catalogueUrl;  // --catalogue URL; empty: the build setting
    bool animations = true;    // --no-animations: every motion shows its end at once
};

// Reads one option of a host's own: arg, with next as its value (null at the end of the
// command line). Returns how many arguments it took, 1 or 2; 0 when arg is not one of its
// options or the value is bad.
using OwnOptionReader = std::function<int(const std::string& arg, const char* next)>;

// Reads argv[1] onwards: the options above into options, every other argument through
// readOwn. False at the first argument that neither knows or whose value is bad.
[[nodiscard]] bool readStartOptions(int argc, char** argv, StartOptions& options,
                                    const OwnOptionReader& readOwn);

// Where a host keeps the core's files, and who plays.
struct HostSetup {
    std::string storageRoot;   // the core's storage root, absolute, ends in "/"
    std::string writablePath;  // the platform's private folder, absolute, ends in "/"
    // Asked only when the game runs: the demo has no player, so no id is made for it.
    std::function<std::string()> userId;
};

// The start-up both hosts share once their renderer is installed: makes both folders,
// points plat::FileUtils at the built resources and the writable path, then starts the demo
// or the game on a width x height pixel surface. Null, with error set, on failure.
std::unique_ptr<CoreDriver> startCore(const StartOptions& options, const HostSetup& setup,
                                      int width, int height, std::string& error);

}  // namespace driver
