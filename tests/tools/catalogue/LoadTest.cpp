// Many clients and slow ones against tessarion-catalogue and against nginx from its
// production configuration: every answer whole, and a normal request still answered while
// slow clients trickle their heads. tessarion-catalogue-load does the asking and checking;
// these runs are short, the README of tools/catalogue gives the long ones.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "ChildProcess.h"
#include "Servers.h"
#include "TempDir.h"
#include "ZipFixtures.h"

namespace {

using namespace std::chrono_literals;

// A page of a few files, small and large, with a precompressed copy beside one.
struct Page {
    TempDir dir;
    Page() {
        std::filesystem::create_directories(dir.path() + "site/data");
        dir.write("site/index.html", "<!doctype html><script src=game.js></script>");
        dir.write("site/game.js", std::string(20000, 'j'));
        dir.write("site/game.js.gz", "not really gzip, but never sent to these clients");
        std::string wasm(300000, '\0');
        for (std::size_t i = 0; i < wasm.size(); ++i) wasm[i] = char(i * 7 % 251);
        dir.write("site/game.wasm", wasm);
        dir.write("site/data/normal.data", std::string(5000, 'd'));
    }
    std::string site() const { return dir.path() + "site"; }
};

ProgramRun runLoad(int port, const std::string& site, int clients, int slow) {
    return runProgram({LOAD_CLIENT, "--port", std::to_string(port), "--content",
                       TESSARION_SERVER_DIR, "--site", site, "--clients", std::to_string(clients),
                       "--slow", std::to_string(slow), "--seconds", "2"},
                      {}, 120s);
}

TEST(LoadTest, EveryAnswerIsWholeUnderManyAndSlowClients) {
    Page page;
    const struct {
        bool nginx;
        int clients, slow;
    } runs[] = {
        {false, 200, 20},
        {true, 1000, 200},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.nginx ? "nginx" : "tessarion-catalogue");
        TestServer server;
        std::string error;
        const bool started =
            r.nginx ? server.startNginx(TESSARION_SERVER_DIR, error, NGINX_PRODUCTION, page.site())
                    : server.startCatalogue(TESSARION_SERVER_DIR, error, {"--site", page.site()});
        ASSERT_TRUE(started) << error;
        const ProgramRun run = runLoad(server.port(), page.site(), r.clients, r.slow);
        ASSERT_TRUE(run.finished);
        std::printf("%s: %s", r.nginx ? "nginx" : "tessarion-catalogue", run.output.c_str());
        EXPECT_TRUE(run.succeeded()) << run.output;
    }
}

// A connection that sends the start of a request head and no more.
int trickler(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return fd;
    const std::string start = "GET /a_more.php?app=a&os=android&scale=1&version=0 HTTP/1.1\r\nX-";
    send(fd, start.data(), start.size(), MSG_NOSIGNAL);
    return fd;
}

TEST(LoadTest, TheCatalogueAnswersWhileMoreClientsThanCoresHoldHalfAHead) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    std::vector<int> slow;
    for (int i = 0; i < 64; ++i) slow.push_back(trickler(server.port()));
    const Reply reply = get(server.port(), "/jigsaw/file.php?app=a&os=android&scale=1&name=Reef");
    EXPECT_EQ(reply.status, 200);
    // Compared whole, not printed: the body is a package.
    EXPECT_TRUE(reply.body ==
                readFile(std::string(TESSARION_SERVER_DIR) + "1/jigsaw/packages/Reef.zip"));
    for (int fd : slow) close(fd);
}

}  // namespace
