// tessarion-catalogue as a program: the request table over HTTP, its log, its options and
// how it stops.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>

#include "FileBytes.h"
#include "RequestTable.h"
#include "Servers.h"
#include "ZipFixtures.h"

namespace {

using namespace std::chrono_literals;

TEST(CatalogueServerTest, AnswersEveryRequestOfTheTableAndLogsItInOneLine) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    std::vector<std::string> expectedLines;
    for (const RequestCase& c : sharedRequests()) {
        const Reply reply = get(server.port(), c.target);
        EXPECT_EQ(reply.status, c.status) << c.target;
        if (c.status == 200) {
            const std::string file = readFile(std::string(TESSARION_SERVER_DIR) + c.file);
            ASSERT_FALSE(file.empty()) << c.file;
            EXPECT_EQ(reply.body, file) << c.target;
        }
        expectedLines.push_back("GET " + c.target + " " + std::to_string(c.status) + " " +
                                std::to_string(c.status == 200 ? reply.body.size() : 0));
    }
    server.process().stop();
    const std::string log = server.log();
    std::size_t lines = 0;
    for (char ch : log) lines += ch == '\n';
    EXPECT_EQ(lines, expectedLines.size());
    for (const std::string& line : expectedLines)
        EXPECT_NE(log.find(line + "\n"), std::string::npos) << line;
}

TEST(CatalogueServerTest, AKeyGivenTwiceIsABadRequest) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    const std::string q = "app=a&os=android&scale=1";
    EXPECT_EQ(get(server.port(), "/jigsaw/file.php?" + q + "&name=Reef&name=Mosaic").status, 400);
    EXPECT_EQ(get(server.port(), "/a_more.php?" + q + "&scale=2&version=0").status, 400);
}

TEST(CatalogueServerTest, StopsOnSigtermWithStatusZero) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    ASSERT_EQ(get(server.port(), "/").status, 404);
    ASSERT_EQ(kill(server.process().pid(), SIGTERM), 0);
    ASSERT_TRUE(server.process().waitFor(10s));
    EXPECT_TRUE(WIFEXITED(server.process().status()));
    EXPECT_EQ(WEXITSTATUS(server.process().status()), 0);
}

TEST(CatalogueServerTest, ATakenPortEndsWithStatusOne) {
    TestServer first;
    std::string error;
    ASSERT_TRUE(first.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    const ProgramRun run = runProgram({TESSARION_CATALOGUE, "--port", std::to_string(first.port()),
                                       "--content", TESSARION_SERVER_DIR},
                                      {}, 10s);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(get(first.port(), "/").status, 404);
}

TEST(CatalogueServerTest, BadCommandLinesEndWithStatusTwoBeforeListening) {
    TempDir dir;
    const std::vector<std::vector<std::string>> lines = {
        {"--port"},       {"--port", "x"}, {"--port", "65536"},
        {"--port", "-1"}, {"--content"},   {"--content", dir.path() + "missing"},
        {"--verbose"},    {"8642"},
    };
    for (const auto& args : lines) {
        std::vector<std::string> argv = {TESSARION_CATALOGUE};
        argv.insert(argv.end(), args.begin(), args.end());
        const ProgramRun run = runProgram(argv, {}, 10s);
        ASSERT_TRUE(run.finished) << args[0];
        EXPECT_TRUE(WIFEXITED(run.status)) << args[0];
        EXPECT_EQ(WEXITSTATUS(run.status), 2) << args[0];
        EXPECT_EQ(run.output, "") << args[0];
    }
}

}  // namespace
