#include "HttpServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "Connection.h"
#include "Routes.h"
#include "SiteFiles.h"

namespace catalogue {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kSweepEvery = std::chrono::milliseconds(250);
// The kernel caps this at its own limit (net.core.somaxconn).
constexpr int kBacklog = 4096;
// Every loop waits on the one listening socket; a new connection wakes only one of them.
constexpr std::uint32_t kListenerEvents = EPOLLIN | EPOLLEXCLUSIVE;

// SIGINT and SIGTERM arrive as readable bytes on a descriptor of the loop's.
int stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

// Every client may need a descriptor: take as many as the hard limit allows.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Binds 127.0.0.1:port without SO_REUSEPORT, so a port already taken is an error rather
// than shared with the server that has it. Returns the socket, -1 on failure.
int listenOn(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t size = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, kBacklog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

class Loop {
public:
    Loop(const Options& options, int listener, int signals)
        : m_content(options.content),
          m_site(options.site),
          m_listener(listener),
          m_signals(signals),
          m_epoll(epoll_create1(EPOLL_CLOEXEC)) {}
    ~Loop() {
        m_connections.clear();
        close(m_epoll);
    }

    bool siteServes() const { return m_site.serves(); }

    // Until a stop signal: true then, false when the loop cannot go on.
    bool run() {
        if (m_epoll < 0 || !watch(m_listener, kListenerEvents, EPOLL_CTL_ADD) ||
            !watch(m_signals, EPOLLIN, EPOLL_CTL_ADD))
            return false;
        auto nextSweep = Clock::now() + kSweepEvery;
        epoll_event events[256];
        while (true) {
            const int n = epoll_wait(m_epoll, events, 256, 250);
            if (n < 0 && errno != EINTR) return false;
            for (int i = 0; i < n; ++i) {
                const int fd = events[i].data.fd;
                if (fd == m_signals) return true;
                if (fd == m_listener) {
                    acceptAll();
                } else if (Connection* c = find(fd)) {
                    c->onEvents(events[i].events, Clock::now());
                    settle(*c);
                }
            }
            if (Clock::now() >= nextSweep) {
                sweep(Clock::now());
                nextSweep = Clock::now() + kSweepEvery;
            }
        }
    }

private:
    bool watch(int fd, std::uint32_t events, int op) {
        epoll_event e{};
        e.events = events;
        e.data.fd = fd;
        return epoll_ctl(m_epoll, op, fd, &e) == 0;
    }

    Connection* find(int fd) {
        return fd >= 0 && std::size_t(fd) < m_connections.size() ? m_connections[fd].get()
                                                                 : nullptr;
    }

    // A few connections per wake, so a burst of them spreads over the loops.
    void acceptAll() {
        for (int i = 0; i < 16; ++i) {
            const int fd = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                // Out of descriptors: leave the rest in the backlog until a connection ends.
                if (errno == EMFILE || errno == ENFILE) pauseAccepting(true);
                return;
            }
            int yes = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            if (std::size_t(fd) >= m_connections.size()) m_connections.resize(fd + 1);
            m_connections[fd] = std::make_unique<Connection>(fd, m_answerer, Clock::now());
            if (!watch(fd, EPOLLIN, EPOLL_CTL_ADD)) {
                m_connections[fd].reset();
                continue;
            }
            // A client may have sent its request with the connection.
            m_connections[fd]->onEvents(EPOLLIN, Clock::now());
            settle(*m_connections[fd]);
        }
    }

    // An exclusive wait cannot be modified, only taken away and added again.
    void pauseAccepting(bool pause) {
        if (m_paused == pause) return;
        m_paused = pause;
        if (pause)
            epoll_ctl(m_epoll, EPOLL_CTL_DEL, m_listener, nullptr);
        else
            watch(m_listener, kListenerEvents, EPOLL_CTL_ADD);
    }

    // Follows a connection's wish: what to wait for, or to be closed.
    void settle(Connection& c) {
        const int fd = c.fd();
        if (c.finished()) {
            m_connections[fd].reset();
            pauseAccepting(false);
            return;
        }
        const std::uint32_t events = c.wantsToWrite() ? EPOLLOUT : EPOLLIN;
        if (events != c.watched()) {
            watch(fd, events, EPOLL_CTL_MOD);
            c.setWatched(events);
        }
    }

    void sweep(Clock::time_point now) {
        for (auto& c : m_connections)
            if (c && c->pastDeadline(now)) {
                c.reset();
                pauseAccepting(false);
            }
    }

    const Content m_content;
    const SiteFiles m_site;
    const Answerer m_answerer{m_content, m_site};
    const int m_listener, m_signals, m_epoll;
    bool m_paused = false;
    std::vector<std::unique_ptr<Connection>> m_connections;  // by descriptor
};

}  // namespace

int serve(const Options& options) {
    const int signals = stopSignals();
    signal(SIGPIPE, SIG_IGN);
    raiseDescriptorLimit();
    int port = options.port;
    const int listener = listenOn(port);
    if (listener < 0 || signals < 0) {
        std::fprintf(stderr, "tessarion-catalogue: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    // A few loops, each with its own connections, all stopped by the same pending signal.
    const unsigned count = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::unique_ptr<Loop>> loops;
    for (unsigned i = 0; i < count; ++i)
        loops.push_back(std::make_unique<Loop>(options, listener, signals));
    if (!options.site.empty() && !loops[0]->siteServes()) {
        std::fprintf(stderr, "tessarion-catalogue: cannot serve %s\n", options.site.c_str());
        return 1;
    }
    std::printf("listening on http://127.0.0.1:%d/\n", port);
    std::fflush(stdout);
    std::vector<char> stopped(count, 0);
    // A loop that cannot go on stops the others as a signal would.
    const auto run = [&](unsigned i) {
        stopped[i] = loops[i]->run();
        if (!stopped[i]) kill(getpid(), SIGTERM);
    };
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < count; ++i) threads.emplace_back(run, i);
    run(0);
    for (std::thread& t : threads) t.join();
    close(listener);
    close(signals);
    return std::all_of(stopped.begin(), stopped.end(), [](char s) { return s != 0; }) ? 0 : 1;
}

}  // namespace catalogue
