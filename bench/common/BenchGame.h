#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HeadlessHost.h"
#include "TempDir.h"
#include "plat/graph/Director.h"
#include "shell/GameWorld.h"

// Ends the benchmark program with the reason.
[[noreturn]] inline void Fail(const char* why) {
    std::fprintf(stderr, "benchmark: %s\n", why);
    std::exit(1);
}

// A game a benchmark plays, one per benchmark: the headless host on a storage folder of its
// own, without downloads, past the splash. prepare (may be null) fills the storage folder
// first, in a game world of its own, as an earlier launch would have.
struct BenchGame {
    TempDir storage;
    headless::HeadlessHost host;

    BenchGame(int width, int height, void (*prepare)(const std::string& storage) = nullptr)
        : host(OptionsFor(storage.path(), width, height)) {
        if (prepare) {
            CGameWorld earlier;
            prepare(storage.path());
        }
        std::string error;
        if (!host.start(error)) Fail(error.c_str());
        host.stepFrames(2);
    }

    // A frame, then more until a scene change's cross-fade is over: a player's tap reaches no
    // scene before that.
    void settle() {
        do {
            host.stepFrames(1);
        } while (plat::Director::instance().isChangingScene());
    }

    static headless::Options OptionsFor(const std::string& root, int width, int height) {
        headless::Options o;
        o.storage = root;
        o.downloads = false;
        o.width = width;
        o.height = height;
        return o;
    }
};
