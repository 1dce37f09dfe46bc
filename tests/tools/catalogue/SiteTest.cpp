// tessarion-catalogue --site DIR: the web page's files at "/" beside the catalogue's own
// requests, on the same port.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Servers.h"
#include "TempDir.h"
#include "ZipFixtures.h"

namespace {

using namespace std::chrono_literals;

// The stream is a temporary, so the file is written out and closed when the statement ends. The
// parent folder has to exist already, since ofstream creates none.
void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lays out a page folder with a file beside it that must not be served. Paths are joined without a
// separator, so they rely on dir.path() ending in a slash.
struct Site {
    TempDir dir;
    Site() {
        std::filesystem::create_directories(dir.path() + "page/data");
        put(dir.path() + "page/index.html", "<!doctype html>");
        // The length is given because the bytes start with a NUL: built from the pointer alone,
        // the string would be empty.
        put(dir.path() + "page/game.wasm", std::string("\0asm", 4));
        put(dir.path() + "page/game.js", "var Module;");
        put(dir.path() + "page/data/normal.data", "bytes");
        put(dir.path() + "secret.txt", "not part of the page");
        // This link and the next sit inside the page but lead out of it, one to a file and one to
        // a folder, so a check of the request's text alone would not catch them.
        std::filesystem::create_symlink(dir.path() + "secret.txt",
                                        dir.path() + "page/secret-link.txt");
        std::filesystem::create_directory_symlink(dir.path(), dir.path() + "page/outside");
        std::filesystem::create_symlink("index.html", dir.path() + "page/start.html");
    }
    std::string page() const { return dir.path() + "page"; }
};

TEST(SiteTest, ServesThePageWithBrowserTypesBesideTheCatalogue) {
    Site site;
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error, {"--site", site.page()}))
        << error;
    const struct {
        const char* target;
        const char* body;
        const char* type;
    } files[] = {
        {"/", "<!doctype html>", "text/html"},
        {"/index.html", "<!doctype html>", "text/html"},
        {"/game.wasm", "\0asm", "application/wasm"},
        {"/game.js", "var Module;", "text/javascript"},
        {"/data/normal.data", "bytes", "application/octet-stream"},
    };
    httplib::Client client("127.0.0.1", server.port());
    client.set_url_encode(false);
    for (const auto& f : files) {
        SCOPED_TRACE(f.target);
        auto reply = client.Get(f.target);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        const bool wasm = std::string(f.target) == "/game.wasm";
        // strlen of the wasm bytes stops at their leading NUL and gives 0, which would make an
        // empty body the expected one, so that entry's length is fixed at 4.
        EXPECT_EQ(reply->body, std::string(f.body, wasm ? 4 : std::strlen(f.body)));
        EXPECT_EQ(reply->get_header_value("Content-Type"), f.type);
    }
    // Nothing outside the folder, nothing it does not have, no path cut short by a NUL.
    const struct {
        const char* target;
        int status;
    } refused[] = {
        {"/../secret.txt", 404},       {"/%2e%2e/secret.txt", 404}, {"/missing.js", 404},
        {"/index.html%00.png", 400},   {"/index.html%00", 400},     {"/%00", 400},
        {"/data%00/normal.data", 400}, {"/secret-link.txt", 404},   {"/outside/secret.txt", 404},
        {"/index.html%zz", 400},
    };
    // A path that would leave the page gets the same 404 as a missing file, while an encoded NUL
    // or a malformed escape such as %zz gets 400. The body is searched as well, because the status
    // alone would not show that the secret's text stayed out of the answer.
    for (const auto& r : refused) {
        const Reply reply = get(server.port(), r.target);
        EXPECT_EQ(reply.status, r.status) << r.target;
        EXPECT_EQ(reply.body.find("not part of the page"), std::string::npos) << r.target;
    }
    // A symlink that stays inside the page is followed.
    EXPECT_EQ(get(server.port(), "/start.html").body, "<!doctype html>");
    // The catalogue still answers its own requests.
    const Reply more = get(server.port(), "/a_more.php?app=a&os=android&scale=1&version=0");
    EXPECT_EQ(more.status, 200);
    EXPECT_EQ(more.body, readFile(std::string(TESSARION_SERVER_DIR) + "1/more/more.zip"));
}

TEST(SiteTest, APrecompressedCopyGoesToAClientThatTakesGzipAndAKeptFileIsNotSentAgain) {
    Site site;
    put(site.page() + "/game.js.gz", "gzipped js");
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error, {"--site", site.page()}))
        << error;
    httplib::Client client("127.0.0.1", server.port());
    // The client must hand over the body as received: the .gz fixture is plain text, not real gzip
    // data, and could not be unpacked.
    client.set_decompress(false);
    const struct {
        const char* target;
        const char* acceptEncoding;
        const char* body;
        const char* encoding;
        const char* vary;
    } cases[] = {
        {"/game.js", "gzip, deflate", "gzipped js", "gzip", "Accept-Encoding"},
        {"/game.js", "gzip;q=0", "var Module;", "", "Accept-Encoding"},
        {"/game.js", "", "var Module;", "", "Accept-Encoding"},
        {"/index.html", "gzip", "<!doctype html>", "", ""},
        // The compressed copy itself is a file of the page like any other.
        {"/game.js.gz", "", "gzipped js", "", ""},
    };
    // Vary goes with game.js even when the plain file is sent, since the answer depends on
    // Accept-Encoding; index.html has no compressed copy, so it gets none. q=0 means that the
    // client refuses gzip.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.acceptEncoding);
        httplib::Headers headers;
        if (*c.acceptEncoding) headers.emplace("Accept-Encoding", c.acceptEncoding);
        auto reply = client.Get(c.target, headers);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, c.body);
        EXPECT_EQ(reply->get_header_value("Content-Encoding"), c.encoding);
        EXPECT_EQ(reply->get_header_value("Vary"), c.vary);
        // no-cache lets a client keep the file but makes it ask before using it again, as the two
        // requests with a tag below do.
        EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-cache");
        const std::string tag = reply->get_header_value("ETag");
        ASSERT_FALSE(tag.empty());
        // Asked again with the tag it keeps, the client gets no body; with another, the file.
        headers.emplace("If-None-Match", tag);
        auto kept = client.Get(c.target, headers);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->status, 304);
        EXPECT_EQ(kept->body, "");
        EXPECT_EQ(kept->get_header_value("ETag"), tag);
        // Headers is a multimap, so without the erase the old tag would be sent beside the new one
        // and could still match.
        headers.erase("If-None-Match");
        headers.emplace("If-None-Match", "\"0-0\"");
        auto changed = client.Get(c.target, headers);
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->status, 200);
        EXPECT_EQ(changed->body, c.body);
    }
    // The plain and the compressed copy are different versions with different tags.
    httplib::Headers gzip{{"Accept-Encoding", "gzip"}};
    // With a shared tag, a client that kept one copy could be told 304 when it asks for the other.
    EXPECT_NE(client.Get("/game.js", gzip)->get_header_value("ETag"),
              client.Get("/game.js")->get_header_value("ETag"));
    // The catalogue's own answers are as they were.
    auto more = client.Get("/a_more.php?app=a&os=android&scale=1&version=0", gzip);
    ASSERT_TRUE(more);
    EXPECT_EQ(more->get_header_value("Content-Encoding"), "");
    EXPECT_EQ(more->get_header_value("ETag"), "");
}

TEST(SiteTest, BadSiteOptionsStopTheServerWithUsage) {
    Site site;
    // In turn: no value, a folder that does not exist, a file in place of a folder, and the option
    // given twice.
    const std::vector<std::vector<std::string>> cases = {
        {"--site"},
        {"--site", site.dir.path() + "no-such-folder"},
        {"--site", site.dir.path() + "secret.txt"},
        {"--site", site.page(), "--site", site.page()},
    };
    for (const auto& extra : cases) {
        SCOPED_TRACE(extra.back());
        std::vector<std::string> argv = {TESSARION_CATALOGUE, "--port", "0"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        ChildProcess process;
        ASSERT_TRUE(process.start(argv, {}));
        // A server that accepted the options would go on running, so the wait is bounded and fails
        // the test instead of hanging it.
        ASSERT_TRUE(process.waitFor(10s));
        // WEXITSTATUS has a meaning just for a normal exit; a crash fails here instead of being
        // read as a code.
        ASSERT_TRUE(WIFEXITED(process.status()));
        EXPECT_EQ(WEXITSTATUS(process.status()), 2);
    }
}

}  // namespace
