/*
 * Checks the two ways the platform layer speaks to its host, messages and log lines, with handlers
 * installed and with the defaults. Without handlers a message is turned into a log line, and log
 * lines go to stderr. The handlers capture locals of a test by reference, so they must be removed
 * before another test can trigger them.
 */
#include "plat/system/Host.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using plat::Host;

namespace {

class HostTest : public testing::Test {
protected:
    void TearDown() override {
        Host::setMessageHandler(nullptr);
        Host::setLogHandler(nullptr);
    }
};

}  // namespace

TEST_F(HostTest, MessageBoxReachesTheHandlerWithTextAndTitle) {
    std::vector<std::pair<std::string, std::string>> got;
    Host::setMessageHandler([&got](const std::string& text, const std::string& title) {
        got.emplace_back(text, title);
    });
    Host::messageBox("http://x/a.zip,/tmp/a.zip", "@download@");
    // A null text or title has to arrive as an empty string, since building a std::string from a
    // null pointer is undefined.
    Host::messageBox(nullptr, "Tessarion");
    Host::messageBox("exit", nullptr);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"http://x/a.zip,/tmp/a.zip", "@download@"}, {"", "Tessarion"}, {"exit", ""}};
    EXPECT_EQ(got, want);
}

TEST_F(HostTest, LogHandsOneFormattedLineToTheHandler) {
    std::vector<std::pair<std::string, std::string>> got;
    Host::setLogHandler(
        [&got](const std::string& tag, const std::string& line) { got.emplace_back(tag, line); });
    Host::log("Brumo", "%d * %d", 640, 960);
    Host::log("Brumo", "ends in newlines\n\n");
    // Long enough to show that a formatted line is not cut to a small fixed buffer.
    Host::log("Brumo", "%s", std::string(5000, 'x').c_str());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_pair(std::string("Brumo"), std::string("640 * 960")));
    EXPECT_EQ(got[1].second, "ends in newlines");
    EXPECT_EQ(got[2].second, std::string(5000, 'x'));
}

TEST_F(HostTest, DefaultsWriteTaggedLinesToStderr) {
    testing::internal::CaptureStderr();
    Host::log("Brumo", "%d * %d", 320, 480);
    Host::messageBox("Download failed", "Tessarion");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Brumo: 320 * 480\nmessage: Tessarion: Download failed\n");
}

TEST_F(HostTest, DefaultMessageHandlerGoesThroughAnInstalledLogHandler) {
    std::vector<std::string> lines;
    Host::setLogHandler([&lines](const std::string& tag, const std::string& line) {
        lines.push_back(tag + ": " + line);
    });
    // Only the log handler is set, so the message takes the default route: it is logged as "title:
    // text" under the tag "message".
    Host::messageBox("text", "title");
    EXPECT_EQ(lines, std::vector<std::string>{"message: title: text"});
}
