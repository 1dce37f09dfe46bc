/*
 * Answers HTTP requests on one background thread, which accepts a connection, reads the request
 * head, looks up the path, sends the body and closes. Tests call serve() and release() from their
 * own threads; mutex_ guards the routes and the two flags, and released_ wakes a gated answer.
 * Since connections are handled in turn, a gated body holds up later requests until release() or
 * the destructor.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

void sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // Without MSG_NOSIGNAL a client that hung up would raise SIGPIPE and end the test process.
        // send() may take only part of the data, hence the loop.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

LoopbackServer::LoopbackServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname() below finds out which port it was.
    addr.sin_port = 0;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 8) != 0) {
        throw std::runtime_error("loopback server could not listen");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because run() uses the listening socket at once.
    thread_ = std::thread(&LoopbackServer::run, this);
}

LoopbackServer::~LoopbackServer() {
    {
        // Changing the flag under the lock keeps a gated answer from missing the wake-up between
        // its check and its sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    // The thread still uses listenFd_ and the members, so it must end before the socket is closed.
    thread_.join();
    ::close(listenFd_);
}

void LoopbackServer::serve(const std::string& path, std::string body, Mode mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second call for the same path replaces the route; an answer already under way keeps its
    // own copy.
    routes_[path] = {std::move(body), mode};
}

void LoopbackServer::release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The gate stays open from now on, so later gated answers do not pause.
        open_ = true;
    }
    released_.notify_all();
}

std::string LoopbackServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackServer::run() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
        }
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms timeout lets the loop see stopping_ even when no client connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        answer(fd);
        ::close(fd);
    }
}

void LoopbackServer::answer(int fd) {
    std::string request;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, static_cast<std::size_t>(n));
    }
    // In "GET /a.bin HTTP/1.1" the spaces are at 3 and 10, so start is 4 and the path is six
    // characters long. A query string stays part of the path.
    const std::size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);

    Route route;
    bool found;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = routes_.find(path);
        found = it != routes_.end();
        // Copied so that sending and waiting at the gate do not hold the mutex, which serve() and
        // release() need.
        if (found) route = it->second;
    }
    if (!found) {
        const std::string body = "not here";
        const std::string head =
            "HTTP/1.1 404 Not Found\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n";
        sendAll(fd, head.data(), head.size());
        sendAll(fd, body.data(), body.size());
        return;
    }
    const std::string length =
        route.mode == kNoLength ? ""
                                : "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    const std::string head = "HTTP/1.1 200 OK\r\n" + length +
                             "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    sendAll(fd, head.data(), head.size());
    const bool gated = route.mode == kGated;
    // An odd body has its smaller part first: 5 bytes go out as 2, then 3.
    const std::size_t first = gated ? route.body.size() / 2 : route.body.size();
    sendAll(fd, route.body.data(), first);
    if (gated) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Returns at once if release() came earlier. On shutdown it also ends, and the rest is
        // still sent.
        released_.wait(lock, [this] { return open_ || stopping_; });
        lock.unlock();
        sendAll(fd, route.body.data() + first, route.body.size() - first);
    }
}
