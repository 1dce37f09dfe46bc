// scripts/with-catalogue.sh, which `make run` uses: the game gets the address of a running
// server, and the server is gone once the game ends, whatever its status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "ChildProcess.h"
#include "Servers.h"
#include "TempDir.h"

namespace {

using namespace std::chrono_literals;

// A stand-in for the game: notes its arguments, asks the server at the address it was
// given for the more-games list over bash's /dev/tcp, notes the status line and fails.
const char* kFakeGame = R"(#!/bin/bash
dir=$(dirname "$0")
echo "$@" >"$dir/args"
port=${2#http://127.0.0.1:}
port=${port%/}
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /a_more.php?app=a&os=android&scale=1&version=0 HTTP/1.0\r\n\r\n' >&3
head -n 1 <&3 | tr -d '\r' >"$dir/status"
exit 3
)";

std::string fakeGame(const TempDir& dir) {
    const std::string path = dir.write("game.sh", std::string(kFakeGame));
    chmod(path.c_str(), 0755);
    return path;
}

TEST(WithCatalogueTest, TheGameTalksToItsServerWhichStopsWhenTheGameFails) {
    TempDir dir;
    const std::string game = fakeGame(dir);
    const ProgramRun run = runProgram({"/bin/bash", WITH_CATALOGUE, TESSARION_CATALOGUE,
                                       dir.path() + "requests.log", game, "--size", "320x480"},
                                      {"PATH=/usr/bin:/bin"}, 30s);
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 3);

    // "--catalogue URL", then the game's own arguments as they were given.
    const std::string args = fileText(dir.path() + "args");
    const std::string tail = " --size 320x480\n";
    ASSERT_EQ(args.rfind("--catalogue ", 0), 0u) << args;
    ASSERT_GT(args.size(), tail.size() + 12) << args;
    ASSERT_EQ(args.substr(args.size() - tail.size()), tail) << args;
    const int port = loopbackPort(args.substr(12, args.size() - tail.size() - 12));
    ASSERT_GT(port, 0) << args;
    EXPECT_EQ(fileText(dir.path() + "status"), "HTTP/1.1 200 OK\n");
    EXPECT_NE(fileText(dir.path() + "requests.log")
                  .find("GET /a_more.php?app=a&os=android&scale=1&version=0 200 "),
              std::string::npos);
    EXPECT_FALSE(loopbackAccepts(port));
}

TEST(WithCatalogueTest, NoServerNoGame) {
    TempDir dir;
    const std::string game = fakeGame(dir);
    const ProgramRun run =
        runProgram({"/bin/bash", WITH_CATALOGUE, "/bin/false", dir.path() + "requests.log", game},
                   {"PATH=/usr/bin:/bin"}, 30s);
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(fileText(dir.path() + "args"), "");
}

}  // namespace
