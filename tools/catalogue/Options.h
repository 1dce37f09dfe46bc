#pragma once

#include <string>

namespace catalogue {

struct Options {
    int port = 0;         // 0: any free port
    std::string content;  // the folder tree to serve
};

// The port of the game's default catalogue address (a build setting).
int defaultPort();
// The content the build draws.
std::string defaultContent();

// Reads "[--port N] [--content DIR]"; false with the reason in error.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

}  // namespace catalogue
