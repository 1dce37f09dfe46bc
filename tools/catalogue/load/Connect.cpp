/*
 * Opens the load clients' loopback connections and builds their requests. Each connection gets its
 * own source address from a counter shared by all threads, so the available ports are not used up
 * from a single address.
 */
#include "Connect.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace load {

namespace {

std::atomic<std::uint32_t> g_nextAddress{0};

}  // namespace

int openConnection(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // The port is picked at connect time, per source and destination, so ports last.
    setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    const std::uint32_t n = g_nextAddress++ % (254u * 256u);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // n / 254 gives the third byte, 0 to 255, and n % 254 + 1 the last, 1 to 254. For n = 300 that
    // is 127.1.1.47.
    from.sin_addr.s_addr = htonl((127u << 24) | (1u << 16) | ((n / 254) << 8) | (n % 254 + 1));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    // EINPROGRESS is the normal start of a non-blocking connect; the caller then waits until the
    // socket is writable and owns it from here on.
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string requestFor(const Target& t) {
    return "GET " + t.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

}  // namespace load
