/*
 * Runs the command-line parser in process on short argument lists and checks the port, the content
 * folder and the error text it leaves behind.
 */
#include <gtest/gtest.h>

#include "Options.h"

namespace {

using catalogue::Options;

// Puts a program name in front, so the parser sees what main would get. The list is taken by
// value, so the insert leaves the caller's cases alone.
bool parse(std::vector<const char*> args, Options& options, std::string& error) {
    args.insert(args.begin(), "tessarion-catalogue");
    return catalogue::parseOptions(int(args.size()), args.data(), options, error);
}

TEST(OptionsTest, DefaultsAreTheCatalogueSettingsPortAndTheBuiltContent) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error)) << error;
    // The game's default address names this port.
    const std::string url = TESSARION_CATALOGUE_URL;
    EXPECT_NE(url.find("127.0.0.1:" + std::to_string(o.port) + "/"), std::string::npos) << url;
    EXPECT_EQ(o.content, TESSARION_SERVER_DIR);
}

TEST(OptionsTest, PortAndContentAreTakenInAnyOrder) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"--content", "/srv/x", "--port", "0"}, o, error)) << error;
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.content, "/srv/x");
    // 65535 is the highest port taken; the cases below refuse 65536.
    ASSERT_TRUE(parse({"--port", "65535"}, o, error)) << error;
    EXPECT_EQ(o.port, 65535);
}

TEST(OptionsTest, BadCommandLinesSayWhy) {
    // Flags without a value, empty values, numbers out of range or with letters behind them, an
    // unknown flag and a bare word.
    const std::vector<std::vector<const char*>> cases = {
        {"--port"},       {"--port", ""},    {"--port", "65536"},
        {"--port", "-5"}, {"--port", "80x"}, {"--port", "999999"},
        {"--content"},    {"--content", ""}, {"--help"},
        {"9000"},
    };
    for (const auto& args : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
