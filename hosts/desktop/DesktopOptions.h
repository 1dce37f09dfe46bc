#pragma once

#include <string>
#include <vector>

#include "StartUp.h"

namespace desktop {

// The options both hosts take, and the desktop host's own.
struct DesktopOptions : driver::StartOptions {
    DesktopOptions() {
        width = 640;
        height = 960;
    }
    // The application's own store page (for "self" and "market://" links); empty: the
    // catalogue server's "store.html".
    std::string store;
    // For checking the window without a person: write the window's pixels after so many
    // frames, then quit.
    std::string shotPath;
    long shotFrames = 0;
    // Photos and folders taken as if dropped onto the window once the game runs.
    std::vector<std::string> drops;
};

// Reads the command line; false at an unknown option or a bad value.
[[nodiscard]] bool readDesktopOptions(int argc, char** argv, DesktopOptions& options);

// Prints how to call the program to standard error; returns the exit status for that.
int usage();

}  // namespace desktop
