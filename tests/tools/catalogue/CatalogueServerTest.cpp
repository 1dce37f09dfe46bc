// tessarion-catalogue as a program: the request table over HTTP, its log, raw exchanges on
// one connection, its options and how it stops.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "FileBytes.h"
#include "RequestTable.h"
#include "Servers.h"
#include "ZipFixtures.h"

namespace {

using namespace std::chrono_literals;

// The expected log is built while the requests are made: method, target, status, and the body
// size, which is 0 for any status but 200.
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
    // The server is stopped before its log is read, so no line is still to come.
    server.process().stop();
    const std::string log = server.log();
    std::size_t lines = 0;
    // The line count catches extra lines, which the search below cannot see. The search matches
    // the end of a log line, so text in front of the request is allowed.
    for (char ch : log) lines += ch == '\n';
    EXPECT_EQ(lines, expectedLines.size());
    for (const std::string& line : expectedLines)
        EXPECT_NE(log.find(line + "\n"), std::string::npos) << line;
}

TEST(CatalogueServerTest, AKeyGivenTwiceIsABadRequest) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    // This already holds scale=1, so the second request repeats scale with another value, while
    // the first repeats name.
    const std::string q = "app=a&os=android&scale=1";
    EXPECT_EQ(get(server.port(), "/jigsaw/file.php?" + q + "&name=Reef&name=Mosaic").status, 400);
    EXPECT_EQ(get(server.port(), "/a_more.php?" + q + "&scale=2&version=0").status, 400);
}

TEST(CatalogueServerTest, StopsOnSigtermWithStatusZero) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    // An answer, even a 404, shows that the server is up, so the signal reaches a program that is
    // already serving.
    ASSERT_EQ(get(server.port(), "/").status, 404);
    ASSERT_EQ(kill(server.process().pid(), SIGTERM), 0);
    ASSERT_TRUE(server.process().waitFor(10s));
    // WIFEXITED is false for a process killed by the signal itself, so this tells an orderly stop
    // from the default effect of SIGTERM.
    EXPECT_TRUE(WIFEXITED(server.process().status()));
    EXPECT_EQ(WEXITSTATUS(server.process().status()), 0);
}

TEST(CatalogueServerTest, ATakenPortEndsWithStatusOne) {
    TestServer first;
    std::string error;
    ASSERT_TRUE(first.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    // The second program is given the port the first one is listening on; it has to give up by
    // itself within the ten seconds.
    const ProgramRun run = runProgram({TESSARION_CATALOGUE, "--port", std::to_string(first.port()),
                                       "--content", TESSARION_SERVER_DIR},
                                      {}, 10s);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.output, "");
    // The first server must still answer after the failed start of the second.
    EXPECT_EQ(get(first.port(), "/").status, 404);
}

TEST(CatalogueServerTest, BadCommandLinesEndWithStatusTwoBeforeListening) {
    TempDir dir;
    // Covers options without their value, a port that is no number, ports just outside the range
    // (65535 is the highest), a content folder that does not exist, an unknown option and a bare
    // argument.
    const std::vector<std::vector<std::string>> lines = {
        {"--port"},       {"--port", "x"}, {"--port", "65536"},
        {"--port", "-1"}, {"--content"},   {"--content", dir.path() + "missing"},
        {"--verbose"},    {"8642"},
    };
    for (const auto& args : lines) {
        std::vector<std::string> argv = {TESSARION_CATALOGUE};
        argv.insert(argv.end(), args.begin(), args.end());
        const ProgramRun run = runProgram(argv, {}, 10s);
        // A program that accepted the line and began to serve would not end by itself, so
        // finishing in time is part of the check.
        ASSERT_TRUE(run.finished) << args[0];
        EXPECT_TRUE(WIFEXITED(run.status)) << args[0];
        EXPECT_EQ(WEXITSTATUS(run.status), 2) << args[0];
        EXPECT_EQ(run.output, "") << args[0];
    }
}

// Sends bytes on a fresh connection, closing the sending side when halfClose, and returns
// everything the server sent until it closed, or what came within ten seconds.
std::string exchange(int port, const std::string& bytes, bool halfClose) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port));
    std::string received;
    // MSG_NOSIGNAL makes a send to a closed connection return an error instead of raising SIGPIPE,
    // which would end the whole test program. If connecting or sending fails, the result is an
    // empty string.
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size())) {
        // Closes the sending direction alone: the server sees the end of the input, while its
        // answer can still be read.
        if (halfClose) shutdown(fd, SHUT_WR);
        const auto until = std::chrono::steady_clock::now() + 10s;
        char buffer[65536];
        pollfd p{fd, POLLIN, 0};
        // poll waits at most 100 ms at a time, so the deadline is looked at again even when the
        // server stays silent.
        while (std::chrono::steady_clock::now() < until && poll(&p, 1, 100) >= 0) {
            // After a timeout no event is set and the loop goes on. A hang-up or an error does go
            // on to read, which first delivers any bytes left and then returns 0 or -1 to end the
            // loop.
            if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            received.append(buffer, std::size_t(n));
        }
    }
    close(fd);
    return received;
}

// Every answer in what a server sent as "status:declared length:bytes that followed its head",
// as in "200:12885:12885 404:0:0".
std::string answers(const std::string& sent) {
    std::string summary;
    // For "HTTP/1.1 200 OK", "Content-Length: 5", a blank line and "hello", the status is the 3
    // characters after the 9 of "HTTP/1.1 ", the declared length starts 16 characters into its
    // header, and the body runs from 4 past the blank line's start to the end, giving "200:5:5".
    for (std::size_t at = sent.find("HTTP/1.1 "); at != std::string::npos;) {
        const std::size_t length = sent.find("Content-Length: ", at);
        const std::size_t body = sent.find("\r\n\r\n", at);
        if (length == std::string::npos || body == std::string::npos) return summary + " broken";
        // A body is taken to end where the next status line starts, so this works for bodies that
        // do not contain "HTTP/1.1 " themselves.
        const std::size_t next = sent.find("HTTP/1.1 ", body);
        const std::size_t end = next == std::string::npos ? sent.size() : next;
        summary += (summary.empty() ? "" : " ") + sent.substr(at + 9, 3) + ":" +
                   sent.substr(length + 16, sent.find('\r', length) - length - 16) + ":" +
                   std::to_string(end - body - 4);
        at = next;
    }
    return summary;
}

TEST(CatalogueServerTest, AnswersRawExchangesOnOneConnectionInOrderAndCloses) {
    TestServer server;
    std::string error;
    ASSERT_TRUE(server.startCatalogue(TESSARION_SERVER_DIR, error)) << error;
    // The size of the file served for scale 1, as text, so the expected answers follow the content
    // folder instead of a fixed number.
    const std::string more =
        std::to_string(readFile(std::string(TESSARION_SERVER_DIR) + "1/more/more.zip").size());
    // Ends after the request line, with the head still open: a case adds either an empty line or
    // the close header, which brings its own empty line.
    const std::string list = "GET /a_more.php?app=a&os=b&scale=1&version=0 HTTP/1.1\r\n";
    const std::string close = "Connection: close\r\n\r\n";
    const struct {
        std::string bytes;
        bool halfClose;
        // In the form that answers() returns. For the refused heads it holds a single answer
        // although a valid request follows, so an answer to that request would fail the case.
        std::string answers;
    } cases[] = {
        // Pipelined requests are answered in order; the last closes the connection.
        {list + "\r\n" + "GET /nothing HTTP/1.1\r\n\r\n" + list + close, false,
         "200:" + more + ":" + more + " 404:0:0 200:" + more + ":" + more},
        // HEAD says the length and sends no body.
        {"HEAD" + list.substr(3) + close, false, "200:" + more + ":0"},
        // A client that closes its side after its request still gets the whole answer.
        {list + "\r\n", true, "200:" + more + ":" + more},
        // Refused heads end the connection, whatever follows them.
        {"GET / HTTP/1.1\r\nX: " + std::string(9000, 'v') + "\r\n\r\n" + list + "\r\n", false,
         "431:0:0"},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc" + list + "\r\n", false, "405:0:0"},
        {"GET /index.html%00.png HTTP/1.1\r\n\r\n" + list + "\r\n", false, "400:0:0"},
    };
    for (const auto& c : cases) {
        // Names the failing case by its first 60 characters, which keeps the 9000-byte header out
        // of the message.
        SCOPED_TRACE(c.bytes.substr(0, 60));
        const std::string sent = exchange(server.port(), c.bytes, c.halfClose);
        EXPECT_EQ(answers(sent), c.answers);
    }
}

}  // namespace
