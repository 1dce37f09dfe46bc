/*
 * Checks two steps of a host's start: reading the command line into StartOptions, and making a
 * CoreDriver from options and a HostSetup. For the first, parse() plays a small host whose
 * callback takes the arguments that the shared reader does not know. For the second, the StartCore
 * fixture works in a temporary folder with SDL's dummy drivers. It also counts requests for the
 * user id, which shows whether a start went as far as asking for a player.
 */
#include "StartUp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"
#include "plat/render/RenderDevice.h"
#include "plat/system/FileUtils.h"

namespace {

// Runs readStartOptions over words, with a host that knows "--own VALUE" and "--flag".
struct Parsed {
    bool ok = false;
    driver::StartOptions options;
    std::vector<std::string> own;
};

// words is taken by value because argv needs writable strings. Those pointers are good only while
// this copy lives, so own keeps strings of its own.
Parsed parse(std::vector<std::string> words) {
    // The first entry stands for the program name and is not read as an option.
    std::vector<char*> argv{const_cast<char*>("host")};
    for (std::string& w : words) argv.push_back(w.data());
    Parsed p;
    p.ok = driver::readStartOptions(static_cast<int>(argv.size()), argv.data(), p.options,
                                    [&p](const std::string& arg, const char* next) {
                                        // The callback returns how many words it took: 1 for a
                                        // flag, 2 for an option with its value, 0 for one it does
                                        // not accept. next is null after the last word, so a
                                        // closing "--own" gives 0 and the whole line is refused.
                                        if (arg == "--flag") {
                                            p.own.push_back(arg);
                                            return 1;
                                        }
                                        if (arg != "--own" || !next) return 0;
                                        p.own.push_back(arg + "=" + next);
                                        return 2;
                                    });
    return p;
}

TEST(StartOptions, ReadsTheSharedOptionsAndHandsTheRestToTheHost) {
    // The host's options stand before and between the shared ones, so a wrong count of words taken
    // would upset what follows.
    const Parsed all = parse({"--own", "a", "--demo", "--size", "640x960", "--flag", "--storage",
                              "data", "--catalogue", "http://c/", "--no-animations"});
    ASSERT_TRUE(all.ok);
    EXPECT_TRUE(all.options.demo);
    EXPECT_FALSE(all.options.animations);
    EXPECT_EQ(all.options.width, 640);
    EXPECT_EQ(all.options.height, 960);
    EXPECT_TRUE(all.options.sizeGiven);
    EXPECT_EQ(all.options.storage, "data");
    EXPECT_EQ(all.options.catalogueUrl, "http://c/");
    EXPECT_EQ(all.own, (std::vector<std::string>{"--own=a", "--flag"}));

    const Parsed none = parse({});
    ASSERT_TRUE(none.ok);
    EXPECT_FALSE(none.options.demo);
    EXPECT_TRUE(none.options.animations);
    // sizeGiven tells the default 320 x 480 apart from the same size asked for.
    EXPECT_FALSE(none.options.sizeGiven);
    EXPECT_EQ(none.options.width, 320);
    EXPECT_EQ(none.options.height, 480);

    // A value is taken as it stands, even when it looks like an option.
    const Parsed literal = parse({"--storage", "--demo"});
    ASSERT_TRUE(literal.ok);
    EXPECT_EQ(literal.options.storage, "--demo");
    EXPECT_FALSE(literal.options.demo);
}

TEST(StartOptions, RefusesUnknownArgumentsMissingAndBadValues) {
    // Two rows begin with a good option, so the refusal has to come from a later word. "--own"
    // alone is turned down by the host's callback, not by the shared options.
    const std::vector<std::vector<std::string>> refused = {
        {"--size"},        {"--size", "0x480"},
        {"--size", "640"}, {"--size", "640x960x2"},
        {"--storage"},     {"--catalogue"},
        {"--own"},         {"--demo", "--unknown"},
        {"script.shot"},   {"--flag", "--size", "9000x10"},
    };
    for (const auto& words : refused) {
        std::string line;
        for (const std::string& w : words) line += w + " ";
        EXPECT_FALSE(parse(words).ok) << line;
    }
}

class StartCore : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads these when its subsystems start, so they are set before any test body runs;
        // the tests then need no screen or sound device.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setup.storageRoot = dir.path() + "storage/";
        setup.writablePath = dir.path() + "storage/private/";
        setup.userId = [this] {
            ++userIdAsked;
            return std::string("player");
        };
    }
    // The render device is made and reset through static calls, so it would otherwise stay for the
    // next test.
    void TearDown() override { plat::RenderDevice::reset(); }

    TempDir dir;
    driver::HostSetup setup;
    int userIdAsked = 0;
};

TEST_F(StartCore, DemoUsesTheFoldersAndMakesNoPlayer) {
    ASSERT_TRUE(plat::RenderDevice::createOffscreen(320, 480));
    driver::StartOptions options;
    options.demo = true;
    std::string error;
    std::unique_ptr<driver::CoreDriver> core = driver::startCore(options, setup, 320, 480, error);
    ASSERT_TRUE(core) << error;
    EXPECT_TRUE(std::filesystem::is_directory(setup.storageRoot));
    EXPECT_TRUE(std::filesystem::is_directory(setup.writablePath));
    EXPECT_EQ(plat::FileUtils::getWritablePath(), setup.writablePath);
    EXPECT_EQ(plat::FileUtils::resourceRoot(), TESSARION_RESOURCE_DIR);
    // A demo start has no player, so the id must not be asked for.
    EXPECT_EQ(userIdAsked, 0);
    core->frame();
    EXPECT_NE(plat::Director::instance().getRunningScene(), nullptr);
}

TEST_F(StartCore, AFolderThatCannotBeMadeStopsTheStart) {
    // A plain file stands where a folder is wanted: "taken/" cannot become a folder, nor can one
    // be made below it. This fails for every user, whereas a folder without write permission would
    // not stop root.
    const std::string file = dir.write("taken", std::string("a file"));
    for (const std::string& storage : {file + "/", file + "/below/"}) {
        // The copied userId callback still counts in this fixture, so the check at the end covers
        // these starts as well.
        driver::HostSetup bad = setup;
        bad.storageRoot = storage;
        std::string error;
        EXPECT_EQ(driver::startCore(driver::StartOptions(), bad, 320, 480, error), nullptr);
        EXPECT_NE(error.find(storage), std::string::npos) << error;
    }
    // The storage root is good this time, so the failure has to come from the private folder, and
    // the error must name that one.
    driver::HostSetup badPrivate = setup;
    badPrivate.writablePath = file + "/private/";
    std::string error;
    EXPECT_EQ(driver::startCore(driver::StartOptions(), badPrivate, 320, 480, error), nullptr);
    EXPECT_NE(error.find(badPrivate.writablePath), std::string::npos) << error;
    // Demo is off in these starts, yet the id was not asked for: the folders come first.
    EXPECT_EQ(userIdAsked, 0);
}

}  // namespace
