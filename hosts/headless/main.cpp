// tessarion-shot: runs the game (or the platform demo) offscreen from a script.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "HeadlessHost.h"
#include "shell/DesignSize.h"

namespace {

const char* const kUsage =
    "usage: tessarion-shot [--seed N] [--size WxH] [--storage DIR] [--user ID]\n"
    "                      [--catalogue URL] [--no-downloads] [--draw-every-frame] [--demo]\n"
    "                      [--no-animations]\n"
    "                      SCRIPT\n"
    "       tessarion-shot --help\n"
    "SCRIPT is a file, or - for standard input.\n";

// Exits with 2 for a bad command line, so a caller can tell it from the 1 that a failed read,
// start or script gives.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int help() {
    std::printf(
        "%s\nThe script: one command a line, '#' starts a comment. X Y are design units\n"
        "(%d x %d, origin bottom left) at any scale.\n%s",
        kUsage, kDesignWidth, kDesignHeight, headless::scriptHelp().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    headless::Options options;
    std::string scriptPath;
    bool wantsHelp = false;
    // The callback answers with how many arguments it took: 1 for a flag or the script, 2 for an
    // option with its value, 0 for one it does not accept.
    const bool read = driver::readStartOptions(
        argc, argv, options, [&](const std::string& arg, const char* next) {
            if (arg == "--help") {
                wantsHelp = true;
                return 1;
            }
            if (arg == "--no-downloads") {
                options.downloads = false;
                return 1;
            }
            if (arg == "--draw-every-frame") {
                options.drawEveryFrame = true;
                return 1;
            }
            // Tested before next is needed, since the script may be the last argument. A second
            // script name fails this test and ends in a return of 0.
            if (scriptPath.empty() && (arg == "-" || arg[0] != '-')) {
                scriptPath = arg;
                return 1;
            }
            if (!next) return 0;
            if (arg == "--seed") {
                char* end = nullptr;
                // The whole value must be a number: for "12x" strtol stops at the x, so end is not
                // at the terminator and the option is refused.
                options.seed = std::strtol(next, &end, 10);
                if (*end != '\0') return 0;
            } else if (arg == "--user") {
                options.user = next;
            } else {
                return 0;
            }
            return 2;
        });
    // Help comes before the check for a script, so --help works alone, but not beside an argument
    // that was refused.
    if (read && wantsHelp) return help();
    if (!read || scriptPath.empty()) return usage();

    std::stringstream script;
    if (scriptPath == "-") {
        script << std::cin.rdbuf();
    } else {
        std::ifstream file(scriptPath);
        if (!file) {
            std::fprintf(stderr, "tessarion-shot: cannot read %s\n", scriptPath.c_str());
            return 1;
        }
        // An empty file sets the stream's fail bit, yet str() still gives an empty script.
        script << file.rdbuf();
    }

    headless::HeadlessHost host(options);
    // The event log on standard output: host messages, audio and scene changes by frame.
    host.setEventLog([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Flushed by line, so a piped log is complete up to the moment a run stops.
        std::fflush(stdout);
    });
    std::string error;
    if (!host.start(error)) {
        std::fprintf(stderr, "tessarion-shot: %s\n", error.c_str());
        return 1;
    }
    if (!host.runScript(script.str(), error)) {
        std::fprintf(stderr, "tessarion-shot: %s: %s\n", scriptPath.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
