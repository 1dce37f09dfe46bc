/*
 * Runs a small TCP relay on a thread of its own, one connection at a time. The constructor opens
 * the listening socket and a wake pipe, then starts the thread; run() polls both and hands each
 * client to relay(), which reads the whole upstream response before passing on any of it. The
 * thread ends when the destructor writes to the pipe or once relay() has cut an archive.
 */
#include "CuttingRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// send() may take only part of the data, hence the loop; MSG_NOSIGNAL turns a closed peer into a
// false return instead of a SIGPIPE that would end the process.
bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Everything the peer sends until it closes, or until the request's blank line when
// headersOnly.
std::string Receive(int fd, bool headersOnly) {
    std::string got;
    char buf[8192];
    while (!headersOnly || got.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, std::size_t(n));
    }
    return got;
}

}  // namespace

CuttingRelay::CuttingRelay(int upstreamPort) : upstreamPort_(upstreamPort) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the system pick a free port, which getsockname() then reads back into a.
    sockaddr_in a = Loopback(0);
    socklen_t length = sizeof a;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listenFd_, 4) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &length) != 0 ||
        ::pipe(wake_) != 0) {
        return;
    }
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
}

CuttingRelay::~CuttingRelay() {
    if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
    // Joined before the closing loop because run() may itself close listenFd_ and set it to -1;
    // this way it is not closed twice.
    if (thread_.joinable()) thread_.join();
    for (int fd : {listenFd_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

void CuttingRelay::run() {
    for (;;) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) <= 0 || (p[1].revents & POLLIN)) return;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        const bool goOn = relay(client);
        ::close(client);
        if (!goOn) {
            // Stopped: connections are refused from now on.
            ::close(listenFd_);
            listenFd_ = -1;
            return;
        }
    }
}

bool CuttingRelay::relay(int client) {
    std::string request = Receive(client, true);
    // The server would otherwise keep the connection open for more requests.
    const std::size_t firstLine = request.find("\r\n");
    // Goes in right after the request line; Receive(upstream, false) returns only when the server
    // closes.
    if (firstLine != std::string::npos) request.insert(firstLine + 2, "Connection: close\r\n");
    const int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(upstreamPort_);
    if (upstream < 0 || ::connect(upstream, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        !SendAll(upstream, request.data(), request.size())) {
        if (upstream >= 0) ::close(upstream);
        return true;
    }
    const std::string response = Receive(upstream, false);
    ::close(upstream);
    const bool archive = request.find("jigsaw/file.php") != std::string::npos;
    const std::size_t body = response.find("\r\n\r\n");
    if (!archive || body == std::string::npos) {
        SendAll(client, response.data(), response.size());
        return true;
    }
    // With the blank line at 196 in a 1000-byte response, the body starts at 200 and 200 + 800 / 2
    // = 600 bytes are sent, headers unchanged.
    const std::size_t half = body + 4 + (response.size() - body - 4) / 2;
    SendAll(client, response.data(), half);
    // Set before run() closes the client, so it already reads true when the game sees the
    // connection end.
    cut_ = true;
    return false;
}
