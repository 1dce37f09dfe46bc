// nginx from tools/catalogue/nginx-production.conf.in: the game's requests answered as by
// tessarion-catalogue, the page at "/" with its types, caching and precompressed files,
// nothing outside its folders, a limit for a client that asks far more than a player, and
// logs that rotate.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "ChildProcess.h"
#include "RequestTable.h"
#include "Servers.h"
#include "TempDir.h"
#include "ZipFixtures.h"

namespace {

using namespace std::chrono_literals;

struct Production {
    TempDir page;
    TestServer nginx;
    std::string error;
    explicit Production(bool withPage = true) {
        std::filesystem::create_directories(page.path() + "site");
        if (withPage) {
            page.write("site/index.html", "<!doctype html>");
            page.write("site/game.wasm", std::string("\0asm", 4));
            page.write("site/game.js", "var Module;");
            page.write("site/game.js.gz", "precompressed");
            page.write("secret.txt", "not part of the page");
            std::filesystem::create_symlink(page.path() + "secret.txt",
                                            page.path() + "site/secret.txt");
        }
    }
    bool start() { return nginx.startNginx(TESSARION_SERVER_DIR, error, NGINX_PRODUCTION, site()); }
    std::string site() const { return page.path() + "site"; }
};

TEST(NginxProductionTest, AnswersEveryRequestOfTheTableLikeTheCatalogue) {
    Production server(false);
    ASSERT_TRUE(server.start()) << server.error;
    for (const RequestCase& c : sharedRequests()) {
        const Reply reply = get(server.nginx.port(), c.target);
        EXPECT_EQ(reply.status, c.status) << c.target;
        if (c.status == 200) {
            EXPECT_EQ(reply.body, readFile(std::string(TESSARION_SERVER_DIR) + c.file)) << c.target;
        }
    }
}

TEST(NginxProductionTest, ServesThePageWithTypesCachingAndPrecompressedFiles) {
    Production server;
    ASSERT_TRUE(server.start()) << server.error;
    httplib::Client client("127.0.0.1", server.nginx.port());
    client.set_url_encode(false);
    const struct {
        const char* target;
        const char* encoding;  // Accept-Encoding sent, "" for none
        int status;
        const char* body;
        const char* type;
        const char* cache;
    } cases[] = {
        {"/", "", 200, "<!doctype html>", "text/html", "no-cache"},
        {"/index.html", "", 200, "<!doctype html>", "text/html", "no-cache"},
        {"/game.wasm", "", 200, "\0asm", "application/wasm", "no-cache"},
        {"/game.js", "", 200, "var Module;", "text/javascript", "no-cache"},
        {"/game.js", "gzip", 200, "precompressed", "text/javascript", "no-cache"},
        {"/jigsaw/jigsaw.php?app=a&os=android&scale=1&version=0", "", 200, nullptr,
         "application/zip", "public, max-age=300"},
        {"/jigsaw/file.php?app=a&os=android&scale=1&name=Reef", "", 200, nullptr, "application/zip",
         "public, max-age=3600"},
        // Nothing outside the page's folder, through a symlink or a NUL.
        {"/secret.txt", "", 404, nullptr, nullptr, nullptr},
        {"/index.html%00.png", "", 400, nullptr, nullptr, nullptr},
        {"/../secret.txt", "", 400, nullptr, nullptr, nullptr},
        {"/missing.js", "", 404, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.encoding);
        httplib::Headers headers;
        if (*c.encoding) headers.emplace("Accept-Encoding", c.encoding);
        // httplib would inflate a gzip answer itself; the raw bytes are what went out.
        client.set_decompress(false);
        auto reply = client.Get(c.target, headers);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        if (c.status != 200) {
            EXPECT_EQ(reply->body.find("not part of the page"), std::string::npos);
            continue;
        }
        if (c.body) {
            const std::size_t size = std::string(c.target) == "/game.wasm" ? 4 : strlen(c.body);
            EXPECT_EQ(reply->body, std::string(c.body, size));
        }
        EXPECT_EQ(reply->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(reply->get_header_value("Cache-Control"), c.cache);
        EXPECT_EQ(reply->get_header_value("Content-Encoding"), *c.encoding ? "gzip" : "");
    }
}

TEST(NginxProductionTest, AClientAskingFarMoreThanAPlayerIsToldToWait) {
    Production server;
    ASSERT_TRUE(server.start()) << server.error;
    httplib::Client client("127.0.0.1", server.nginx.port());
    client.set_keep_alive(true);
    // The burst lets 400 through at once; 1,000 asked in well under the 12 s that would
    // refill it are told 429 from then on.
    int whole = 0, refused = 0, other = 0;
    for (int i = 0; i < 1000; ++i) {
        auto reply = client.Get("/");
        const int status = reply ? reply->status : -1;
        whole += status == 200 && refused == 0;
        refused += status == 429;
        other += status != 200 && status != 429;
    }
    EXPECT_GE(whole, 400);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(other, 0);
}

TEST(NginxProductionTest, LogrotateRotatesTheLogsAndNginxWritesANewOne) {
    Production server;
    ASSERT_TRUE(server.start()) << server.error;
    const std::string prefix = server.nginx.folder();
    const std::string logrotate =
        findProgram("logrotate").empty() ? "/usr/sbin/logrotate" : findProgram("logrotate");
    ASSERT_EQ(get(server.nginx.port(), "/").status, 200);
    ASSERT_NE(server.nginx.logOnce([](const std::string& log) { return !log.empty(); }), "");
    std::string conf = readFile(LOGROTATE_TEMPLATE);
    for (std::size_t at = conf.find("@PREFIX@"); at != std::string::npos;
         at = conf.find("@PREFIX@"))
        conf.replace(at, 8, prefix);
    server.page.write("logrotate.conf", conf);
    const ProgramRun run = runProgram(
        {logrotate, "-f", "-s", prefix + "logrotate.state", server.page.path() + "logrotate.conf"},
        {}, 30s);
    ASSERT_TRUE(run.succeeded()) << run.output;
    EXPECT_TRUE(std::filesystem::exists(prefix + "access.log.1"));
    EXPECT_NE(readFile(prefix + "access.log.1").find("GET / "), std::string::npos);
    // nginx reopens its log: later requests land in a fresh file. Its workers reopen when they
    // next wake, so a request right after the signal may still go to the rotated file.
    const auto logged = [](const std::string& log) {
        return log.find("GET /game.js ") != std::string::npos;
    };
    std::string fresh;
    for (int tries = 0; tries < 10 && !logged(fresh); ++tries) {
        ASSERT_EQ(get(server.nginx.port(), "/game.js").status, 200);
        fresh = server.nginx.logOnce(logged);
    }
    EXPECT_TRUE(logged(fresh));
    EXPECT_EQ(fresh.find("GET / "), std::string::npos);
}

}  // namespace
