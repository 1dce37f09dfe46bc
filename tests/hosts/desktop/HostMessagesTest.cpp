/*
 * Sends text and title pairs to HostMessages::handle and checks where each one ends: the quit
 * callback, the command handler, the game's own panel, a system message box or the log. Each test
 * builds its own HostMessages with lambdas that record what reaches them. The fixture keeps log
 * lines as "tag: line" strings, so a test can tell that a fallback was taken or that none was.
 * handle takes the text first and the title second, while the handlers get the title first.
 */
#include "HostMessages.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "plat/system/Host.h"
#include "shell/HostCommands.h"

namespace {

class HostMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler is set through a static call and captures this, so TearDown has to remove it
        // before the fixture is destroyed.
        plat::Host::setLogHandler([this](const std::string& tag, const std::string& line) {
            logged.push_back(tag + ": " + line);
        });
    }
    void TearDown() override { plat::Host::setLogHandler(nullptr); }
    std::vector<std::string> logged;
};

TEST_F(HostMessagesTest, ExitQuitsAndCommandsGoToTheCommandHandler) {
    int quits = 0;
    std::vector<std::string> commands;
    desktop::HostMessages messages(nullptr, [&] { ++quits; });
    messages.setCommandHandler([&](const std::string& title, const std::string& text) {
        commands.push_back(title + " " + text);
        return true;
    });
    // Title and text together decide: "exit" under "@cmd@" quits and is not passed on, while
    // "other" under the same title goes to the command handler.
    messages.handle("exit", "@cmd@");
    messages.handle("self", "@openurl@");
    messages.handle("play0,pkg_1_3,0.01.02", "@analytics_event@");
    messages.handle("other", "@cmd@");
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(commands,
              (std::vector<std::string>{"@openurl@ self", "@analytics_event@ play0,pkg_1_3,0.01.02",
                                        "@cmd@ other"}));
    EXPECT_TRUE(logged.empty());
}

TEST_F(HostMessagesTest, EveryTitleTheCoreSendsIsTakenForACommand) {
    std::vector<std::string> commands;
    desktop::HostMessages messages(nullptr, nullptr);
    messages.setCommandHandler([&](const std::string& title, const std::string&) {
        commands.push_back(title);
        return true;
    });
    std::vector<std::string> sent;
    // Looping over the shared table covers a title added there without a change here. Comparing
    // the two lists below also checks the order and that no title arrives twice.
    for (const char* tag : hostcmd::kTitles) {
        messages.handle("", tag);
        sent.push_back(tag);
    }
    EXPECT_EQ(commands, sent);
    EXPECT_TRUE(logged.empty());
}

TEST_F(HostMessagesTest, UnhandledCommandsAreLoggedNotShown) {
    // With no command handler set, the command has nowhere to go but the log.
    desktop::HostMessages messages(nullptr, nullptr);
    messages.handle("http://x/a.zip,/tmp/a.zip", "@download@");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "desktop: host command not handled: @download@ http://x/a.zip,/tmp/a.zip");
}

TEST_F(HostMessagesTest, OtherTitlesGoToTheGamesOwnPanel) {
    std::vector<std::string> shown, commands;
    desktop::HostMessages messages(nullptr, nullptr);
    messages.setCommandHandler([&](const std::string& title, const std::string&) {
        commands.push_back(title);
        return true;
    });
    messages.setMessageShower([&](const std::string& title, const std::string& text) {
        shown.push_back(title + "|" + text);
        // True says the panel showed the message, so no box is needed; the last test returns false
        // to get past this step.
        return true;
    });
    messages.handle("Download Coast failed, please try again later!", "Tessarion");
    messages.handle("1,2", "@download@");
    EXPECT_EQ(shown,
              std::vector<std::string>{"Tessarion|Download Coast failed, please try again later!"});
    EXPECT_EQ(commands, std::vector<std::string>{"@download@"});
    EXPECT_TRUE(logged.empty()) << "no system box was tried";
}

TEST_F(HostMessagesTest, OtherTitlesAreShownAsMessageBoxesWhereTheGameCannot) {
    // Without a display the box cannot open; the failure is logged with the message, so
    // nothing is lost silently and nothing is taken for a command.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    bool commanded = false;
    desktop::HostMessages messages(nullptr, nullptr);
    messages.setCommandHandler(
        [&](const std::string&, const std::string&) { return commanded = true; });
    messages.setMessageShower([](const std::string&, const std::string&) { return false; });
    messages.handle("Download failed", "Tessarion");
    EXPECT_FALSE(commanded);
    ASSERT_EQ(logged.size(), 1u);
    // rfind with position 0 can match only at the start, so whatever follows the message in the
    // line is left open.
    EXPECT_EQ(logged[0].rfind("desktop: message box Tessarion: Download failed", 0), 0u)
        << logged[0];
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
