// The catalogue server's request-head reader in process: what it takes, what it refuses and
// with which status, and what it waits for.
#include <gtest/gtest.h>

#include "RequestHead.h"

namespace {

using catalogue::HeadResult;
using catalogue::RequestHead;

TEST(RequestHeadTest, TakesWholeHeadsAndDecodesTheirTargets) {
    const struct {
        std::string bytes;
        std::string path;
        catalogue::Query query;
        bool keepAlive;
    } cases[] = {
        {"GET /a_more.php?app=a&os=b&scale=1&version=-1 HTTP/1.1\r\nHost: x\r\n\r\n",
         "/a_more.php",
         {{"app", "a"}, {"os", "b"}, {"scale", "1"}, {"version", "-1"}},
         true},
        {"GET /a%20b/c+d?k=a+b%26c&flag&=v&& HTTP/1.1\r\n\r\n",
         "/a b/c+d",
         {{"k", "a b&c"}, {"flag", ""}, {"", "v"}},
         true},
        // Bare line feeds and empty lines before the request are tolerated.
        {"\r\n\nHEAD / HTTP/1.1\nConnection: Keep-Alive, close\n\n", "/", {}, false},
        {"GET / HTTP/1.0\r\n\r\n", "/", {}, false},
        {"GET / HTTP/1.0\r\nconnection: keep-alive\r\n\r\n", "/", {}, true},
        {"GET / HTTP/1.1\r\nContent-Length: 0\r\nX-Empty:\r\n\r\n", "/", {}, true},
    };
    // What the expected queries rest on: the text is split at & and = before it is decoded, so
    // a+b%26c stays one value, "a b&c". A plus sign is a space in the query but stays a plus in
    // the path. A key without = gets an empty value, =v gets an empty key, and the empty pieces of
    // && are dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        RequestHead head;
        // A second request behind the first waits its turn.
        const HeadResult r = catalogue::parseRequestHead(c.bytes + "GET /next HTTP/1.1\r\n", head);
        ASSERT_EQ(r.kind, HeadResult::kDone);
        // The count ends right behind the empty line, so the next request starts there. Empty
        // lines skipped in front belong to it: the three bytes of \r\n\n before HEAD are counted
        // too.
        EXPECT_EQ(r.consumed, c.bytes.size());
        EXPECT_EQ(head.path, c.path);
        EXPECT_EQ(head.query, c.query);
        // HTTP/1.1 keeps the connection unless told to close, HTTP/1.0 closes it unless told to
        // keep it. When one header names both, close wins.
        EXPECT_EQ(head.keepAlive, c.keepAlive);
    }
}

TEST(RequestHeadTest, ReadsWhetherGzipIsTakenAndTheTagsTheClientKeeps) {
    const struct {
        const char* headers;
        bool gzip;
        const char* ifNoneMatch;
    } cases[] = {
        {"", false, ""},
        {"Accept-Encoding: gzip, deflate, br\r\n", true, ""},
        {"accept-encoding: br;q=1.0, GZIP;q=0.5\r\n", true, ""},
        {"Accept-Encoding: gzip;q=0\r\n", false, ""},
        {"Accept-Encoding: gzip; q=0.000, *\r\n", false, ""},
        {"Accept-Encoding: *\r\n", true, ""},
        {"Accept-Encoding: *;q=0\r\n", false, ""},
        {"Accept-Encoding: identity, gzipped\r\n", false, ""},
        {"If-None-Match:  W/\"1-2\", \"3-4\" \r\n", false, "W/\"1-2\", \"3-4\""},
    };
    // Coding names are compared whole and without regard to case, so gzipped is not gzip. A weight
    // of zero, however many decimals it has, is a refusal. A star stands for gzip only where gzip
    // is not named itself: "gzip; q=0.000, *" is still a no.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headers);
        RequestHead head;
        const std::string bytes = std::string("GET / HTTP/1.1\r\n") + c.headers + "\r\n";
        ASSERT_EQ(catalogue::parseRequestHead(bytes, head).kind, HeadResult::kDone);
        EXPECT_EQ(head.acceptsGzip, c.gzip);
        // The tags come through as sent, with the W/ mark, quotes and commas; just the blanks
        // around the whole value are gone.
        EXPECT_EQ(head.ifNoneMatch, c.ifNoneMatch);
    }
}

// A wrong method, version, body or length each has a status of its own, and broken syntax is 400.
// A target of 5,001 bytes is 414, while a header of 9,000 is 431 whether or not its empty line has
// come.
TEST(RequestHeadTest, RefusesWhatItCannotTakeWithTheStatusThatSaysWhy) {
    const std::string longTarget = "/" + std::string(5000, 'a');
    const struct {
        std::string bytes;
        int status;
    } cases[] = {
        {"POST / HTTP/1.1\r\n\r\n", 405},
        {"DELETE / HTTP/1.1\r\n\r\n", 405},
        {"GET / HTTP/2.0\r\n\r\n", 505},
        {"GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcde", 413},
        {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 413},
        {"GET / HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"GET " + longTarget + " HTTP/1.1\r\n\r\n", 414},
        {"GET / HTTP/1.1\r\nX: " + std::string(9000, 'v') + "\r\n\r\n", 431},
        {"GET / HTTP/1.1\r\nX: " + std::string(9000, 'v'), 431},
        // A NUL or a line end in the path would cut it short or split a log line.
        {"GET /index.html%00.png HTTP/1.1\r\n\r\n", 400},
        {"GET /a%0d%0aX:%20y HTTP/1.1\r\n\r\n", 400},
        {"GET /a?name=Reef%00 HTTP/1.1\r\n\r\n", 400},
        {"GET /a%zz HTTP/1.1\r\n\r\n", 400},
        {"GET /a?k=%4 HTTP/1.1\r\n\r\n", 400},
        {"GET a HTTP/1.1\r\n\r\n", 400},
        {"GET  / HTTP/1.1\r\n\r\n", 400},
        {"GET / HTTP/1.1 \r\n\r\n", 400},
        {"GET /\x01 HTTP/1.1\r\n\r\n", 400},
        {"G(T / HTTP/1.1\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\n X-Folded: yes\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nNo colon\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nX: a\rb\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nX: a\x7f\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        // Cut short, or a failure in a long case would print thousands of letters.
        SCOPED_TRACE(c.bytes.substr(0, 60));
        RequestHead head;
        const HeadResult r = catalogue::parseRequestHead(c.bytes, head);
        EXPECT_EQ(r.kind, HeadResult::kRefused);
        EXPECT_EQ(r.status, c.status);
    }
}

// Nothing is judged before the head is complete: the POST here is still waited for, though with
// its empty line it would be refused with 405.
TEST(RequestHeadTest, WaitsForTheEmptyLineUpToTheBound) {
    for (const std::string bytes : {"", "\r\n", "GET / HTTP/1.1", "GET / HTTP/1.1\r\nHost: x\r\n",
                                    "GET / HTTP/1.1\r\n\r", "POST / HTTP/1.1\r\n"}) {
        RequestHead head;
        EXPECT_EQ(catalogue::parseRequestHead(bytes, head).kind, HeadResult::kIncomplete) << bytes;
    }
    // The start is 19 bytes long, so the text is longer than the bound and both cuts below get
    // their full length.
    const std::string almost = "GET / HTTP/1.1\r\nX: " + std::string(catalogue::kMaxHeadBytes, 'v');
    RequestHead head;
    // One byte below the bound the reader still waits; at the bound without an empty line it gives
    // up. A client that never ends its head can thus not make it wait for ever more bytes.
    EXPECT_EQ(
        catalogue::parseRequestHead(almost.substr(0, catalogue::kMaxHeadBytes - 1), head).kind,
        HeadResult::kIncomplete);
    EXPECT_EQ(catalogue::parseRequestHead(almost.substr(0, catalogue::kMaxHeadBytes), head).status,
              431);
}

}  // namespace
