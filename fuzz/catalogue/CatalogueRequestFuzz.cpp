// Feeds arbitrary bytes to the catalogue server's request-head reader, then what it took to
// the routes and the page's files over a small folder of each. A head is taken only when
// whole and within its bound, is taken alike with more bytes behind it and not at all when
// cut short, and reads back the same from its target; nothing it names leads outside the
// folders, a symlink that points out of the page included.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "RequestHead.h"
#include "Routes.h"
#include "SiteFiles.h"

namespace {

namespace fs = std::filesystem;
using catalogue::HeadResult;
using catalogue::RequestHead;

// content/1/... and site/..., with a secret beside them that a symlink in the site points to.
struct Folders {
    // Ends in a slash, so relative names are appended to it as they are.
    std::string root;
    Folders() {
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // array and not a literal.
        char name[] = "/tmp/fuzz-catalogue-XXXXXX";
        root = std::string(mkdtemp(name)) + "/";
        for (const char* file : {"content/1/more/more.zip", "content/1/jigsaw/info.zip",
                                 "content/1/jigsaw/packages/Reef.zip", "site/index.html",
                                 "site/data/normal.data", "secret.txt"}) {
            // ofstream does not create missing folders, so the parent comes first; each file then
            // holds its own relative path as text.
            fs::create_directories(fs::path(root + file).parent_path());
            std::ofstream(root + file) << file;
        }
        // The two links leave the site in different ways: one is itself the last part of a path,
        // the other is a folder in the middle, so /up/secret.txt gets outside without any dot-dot.
        fs::create_symlink(root + "secret.txt", root + "site/secret.txt");
        fs::create_directory_symlink(root, root + "site/up");
    }
    ~Folders() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        // remove_all deletes links without following them, so site/up, which points back at the
        // root, causes no loop.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Built on the first call and shared by later inputs, so the checks must only read these folders;
// the tree is removed at normal exit.
const Folders& folders() {
    static const Folders f;
    return f;
}

bool same(const RequestHead& a, const RequestHead& b) {
    return a.method == b.method && a.target == b.target && a.path == b.path && a.query == b.query &&
           a.keepAlive == b.keepAlive;
}

// A closed list: a reader that starts refusing with another status fails the harness until that
// status is added here.
bool isRefusal(int status) {
    for (int s : {400, 405, 413, 414, 431, 505})
        if (status == s) return true;
    return false;
}

void checkTaken(const std::string& input, const HeadResult& r, const RequestHead& head) {
    // These bounds come first because the next check indexes input[consumed - 1].
    FUZZ_CHECK(r.consumed > 0 && r.consumed <= input.size());
    FUZZ_CHECK(r.consumed <= catalogue::kMaxHeadBytes && input[r.consumed - 1] == '\n');
    FUZZ_CHECK(head.method == "GET" || head.method == "HEAD");
    FUZZ_CHECK(!head.path.empty() && head.path[0] == '/');
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would fail
    // the comparison; they are allowed in a path.
    for (char c : head.path) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    for (const auto& [key, value] : head.query)
        FUZZ_CHECK(key.find('\0') == std::string::npos && value.find('\0') == std::string::npos);

    // The newline at consumed - 1 completes the head, so one byte less must be incomplete. For
    // "GET / HTTP/1.1\r\n\r\n" consumed is 18, and the first 17 bytes are not enough.
    RequestHead again;
    FUZZ_CHECK(catalogue::parseRequestHead(std::string_view(input).substr(0, r.consumed - 1), again)
                   .kind == HeadResult::kIncomplete);
    // The appended request line must be left unread, so consumed may not move.
    const HeadResult more = catalogue::parseRequestHead(input + "GET / HTTP/1.1\r\n", again);
    FUZZ_CHECK(more.kind == HeadResult::kDone && more.consumed == r.consumed && same(again, head));
    // HTTP/1.1 keeps the connection open by default, so only a closing head needs a header. A 1.0
    // request with keep-alive is thus rebuilt as 1.1 without one, and its length may change, which
    // is why consumed is not compared below.
    const std::string plain = head.method + " " + head.target + " HTTP/1.1\r\n" +
                              (head.keepAlive ? "" : "Connection: close\r\n") + "\r\n";
    const HeadResult replain = catalogue::parseRequestHead(plain, again);
    FUZZ_CHECK(replain.kind == HeadResult::kDone && same(again, head));
}

void checkFiles(const RequestHead& head) {
    const std::string content = folders().root + "content/";
    const catalogue::Answer a =
        catalogue::route(catalogue::Content(content), head.path, head.query);
    FUZZ_CHECK(a.status == 200 || a.status == 400 || a.status == 404);
    if (a.status == 200) {
        // The prefix includes the trailing slash, so a sibling folder whose name merely starts
        // with "content" would not pass.
        FUZZ_CHECK(a.file.compare(0, content.size(), content) == 0);
        FUZZ_CHECK(a.file.find("/../") == std::string::npos && fs::is_regular_file(a.file));
    }
    const std::string site = folders().root + "site";
    const std::string file = catalogue::SiteFiles(site).find(head.path);
    if (!file.empty()) {
        FUZZ_CHECK(file.compare(0, site.size() + 1, site + "/") == 0);
        // is_regular_file follows links, so the second test is what rejects a result that is
        // itself a link, such as site/secret.txt.
        FUZZ_CHECK(fs::is_regular_file(file) && !fs::is_symlink(file));
    }
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    const std::string q = "app=com.tessarion.jigsaw&os=android&scale=1";
    return {
        "GET /jigsaw/file.php?" + q + "&name=Reef HTTP/1.1\r\nHost: a\r\n\r\n",
        "GET /a_more.php?" + q + "&version=0 HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
        "HEAD /jigsaw/jigsaw.php?" + q + "&version=-1 HTTP/1.1\r\n\r\n",
        "GET /index.html%00.png HTTP/1.1\r\n\r\n",
        "GET /up/secret.txt HTTP/1.1\r\n\r\n",
        "GET /secret.txt HTTP/1.1\r\nConnection: close\r\n\r\n",
        "GET /data/normal.data HTTP/1.1\r\nContent-Length: 0\r\n\r\n",
        "\r\nGET / HTTP/1.1\nHost: a\n\n",
        "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcde",
        "GET /%2e%2e/secret.txt?a=%zz&b=+ HTTP/1.1\r\n X-Fold: x\r\n\r\n",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The cap still lets in inputs well past the head bound, so the size refusal is exercised too.
    if (size > 4 * catalogue::kMaxHeadBytes) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    RequestHead head;
    const HeadResult r = catalogue::parseRequestHead(input, head);
    if (r.kind == HeadResult::kIncomplete) {
        // Asking for more bytes is allowed only below the bound; from kMaxHeadBytes on, the reader
        // must have decided.
        FUZZ_CHECK(size < catalogue::kMaxHeadBytes);
        return 0;
    }
    if (r.kind == HeadResult::kRefused) {
        FUZZ_CHECK(isRefusal(r.status));
        return 0;
    }
    checkTaken(input, r, head);
    checkFiles(head);
    return 0;
}
