/*
 * Turns a command line into StartOptions and then brings a core up from them. readStartOptions
 * offers each argument to the shared options first and to the host's own reader second. startCore
 * prepares the folders and the file paths before it builds the demo or the game, because the core
 * may need them as soon as it starts.
 */
#include "StartUp.h"

#include <filesystem>
#include <system_error>

#include "SizeOption.h"
#include "plat/system/FileUtils.h"

namespace driver {

namespace {

// How many arguments a shared option takes; 0 when arg is none of them or its value is bad.
int readSharedOption(const std::string& arg, const char* next, StartOptions& options) {
    if (arg == "--demo") {
        options.demo = true;
        return 1;
    }
    if (arg == "--no-animations") {
        options.animations = false;
        return 1;
    }
    // The options below take a value, so one that ends the command line counts as not taken.
    if (!next) return 0;
    if (arg == "--size") {
        if (!parseSize(next, options.width, options.height)) return 0;
        options.sizeGiven = true;
    } else if (arg == "--storage") {
        options.storage = next;
    } else if (arg == "--catalogue") {
        options.catalogueUrl = next;
    } else {
        return 0;
    }
    return 2;
}

bool makeFolder(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A folder that already exists is no error to create_directories. The second test also fills
    // ec, so the message below covers a failure of either call.
    if (!ec && std::filesystem::is_directory(dir, ec)) return true;
    error = "cannot use the folder " + dir + (ec ? ": " + ec.message() : std::string());
    return false;
}

}  // namespace

bool readStartOptions(int argc, char** argv, StartOptions& options,
                      const OwnOptionReader& readOwn) {
    for (int i = 1; i < argc;) {
        const std::string arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        int taken = readSharedOption(arg, next, options);
        if (taken == 0 && readOwn) taken = readOwn(arg, next);
        if (taken == 0) return false;
        // The step is 1 for a flag and 2 for an option with its value: for "--demo --size 640x480"
        // i goes 1, 2, 4, and 4 is argc.
        i += taken;
    }
    return true;
}

std::unique_ptr<CoreDriver> startCore(const StartOptions& options, const HostSetup& setup,
                                      int width, int height, std::string& error) {
    if (!makeFolder(setup.storageRoot, error) || !makeFolder(setup.writablePath, error)) {
        return nullptr;
    }
    plat::FileUtils::setResourceRoot(TESSARION_RESOURCE_DIR);
    plat::FileUtils::setWritablePath(setup.writablePath);

    std::unique_ptr<CoreDriver> core;
    if (options.demo) {
        core = makeDemoDriver();
    } else {
        GameSettings settings;
        settings.storageRoot = setup.storageRoot;
        if (setup.userId) settings.userId = setup.userId();
        settings.catalogueUrl = options.catalogueUrl;
        settings.animations = options.animations;
        core = makeGameDriver(settings);
    }
    // A core that fails to start is destroyed here, so the caller gets a running one or null.
    if (!core->start(width, height, error)) return nullptr;
    return core;
}

}  // namespace driver
