/*
 * Puts a server on this machine under load and counts how it answers. runLoad starts a thread of
 * slow clients, then a probe that times single requests, then the workers, which each drive a
 * share of the clients through their own epoll set. In a worker a client sends a request, has the
 * answer judged by AnswerCheck, and then asks again or reconnects. The threads count for
 * themselves and write to the shared Tally once, under its lock, as they end; runLoad joins them
 * all before it returns the figures.
 */
#include "LoadRun.h"

#include "AnswerCheck.h"
#include "Connect.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace load {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStall = std::chrono::seconds(10);
constexpr auto kProbeEvery = std::chrono::milliseconds(100);
constexpr auto kTrickleEvery = std::chrono::milliseconds(500);

struct Tally {
    std::mutex lock;
    LoadFigures figures;
};

// A share of the clients, each asking one target after another on kept connections.
class Worker {
public:
    // Settings and targets are held by reference and must outlive the worker. Clients start on
    // consecutive targets, first + i, so they do not all ask for the same file at once.
    Worker(const LoadSettings& s, const std::vector<Target>& targets, int first, int count)
        : m_settings(s), m_targets(targets), m_epoll(epoll_create1(EPOLL_CLOEXEC)) {
        m_clients.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) m_clients[std::size_t(i)].next = std::size_t(first + i);
    }
    ~Worker() { close(m_epoll); }

    void run(Clock::time_point until, Tally& tally) {
        for (std::size_t i = 0; i < m_clients.size(); ++i) reconnect(i);
        epoll_event events[256];
        auto lastSweep = Clock::now();
        while (Clock::now() < until) {
            // The 50 ms limit lets the loop notice the end time and the sweep even when no socket
            // has an event.
            const int n = epoll_wait(m_epoll, events, 256, 50);
            for (int e = 0; e < n; ++e) onEvent(events[e].data.u32, events[e].events);
            if (Clock::now() - lastSweep > std::chrono::seconds(1)) {
                lastSweep = Clock::now();
                // A stalled connection raises no event, so it is looked for here. With a sweep
                // about once a second it is dropped some 10 to 11 seconds after its last progress,
                // and the client reconnects.
                for (std::size_t i = 0; i < m_clients.size(); ++i)
                    if (m_clients[i].fd >= 0 && lastSweep - m_clients[i].progress > kStall) {
                        ++m_figures.cut;
                        reconnect(i);
                    }
            }
        }
        // Answers still under way at the end are dropped without being counted.
        for (Client& c : m_clients)
            if (c.fd >= 0) close(c.fd);
        std::lock_guard<std::mutex> hold(tally.lock);
        LoadFigures& f = tally.figures;
        f.whole += m_figures.whole;
        f.bytes += m_figures.bytes;
        f.refused += m_figures.refused;
        f.cut += m_figures.cut;
        f.wrong += m_figures.wrong;
        f.retried += m_figures.retried;
    }

private:
    struct Client {
        int fd = -1;
        std::size_t next = 0;  // the target to ask next, modulo the list
        int answered = 0;      // on this connection
        std::string request;
        std::size_t sent = 0;
        AnswerCheck check;
        Clock::time_point progress;
    };

    void reconnect(std::size_t i) {
        Client& c = m_clients[i];
        // Closing the socket also takes it out of the epoll set, so the new one is added, not
        // modified.
        if (c.fd >= 0) close(c.fd);
        c.fd = openConnection(m_settings.port);
        c.answered = 0;
        c.progress = Clock::now();
        if (c.fd < 0) {
            ++m_figures.refused;
            return;
        }
        epoll_event e{};
        e.events = EPOLLOUT | EPOLLIN;
        // The event carries the client's index, not its socket, and so still finds the client
        // after the socket is replaced.
        e.data.u32 = static_cast<std::uint32_t>(i);
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, c.fd, &e);
        ask(c);
    }

    void ask(Client& c) {
        const Target& t = m_targets[c.next % m_targets.size()];
        c.request = requestFor(t);
        c.sent = 0;
        // A fresh check for each answer. It points into m_targets, which must not change during
        // the run.
        c.check = AnswerCheck(&t);
    }

    void onEvent(std::uint32_t i, std::uint32_t events) {
        Client& c = m_clients[i];
        if (c.fd < 0) return;
        if ((events & EPOLLOUT) != 0 && c.sent < c.request.size()) {
            const ssize_t n =
                send(c.fd, c.request.data() + c.sent, c.request.size() - c.sent, MSG_NOSIGNAL);
            // send may take only part of the request; the rest goes out on a later EPOLLOUT.
            if (n > 0) c.sent += std::size_t(n);
            if (n < 0 && errno != EAGAIN) return ended(i);
            // Once the request is out, EPOLLOUT must go: the socket stays writable, and epoll_wait
            // would return at once each time.
            if (c.sent == c.request.size()) watch(c, i, EPOLLIN);
        }
        if ((events & (EPOLLIN | EPOLLHUP | EPOLLERR)) == 0) return;
        char buffer[65536];
        // Reads until the socket is drained. answered may replace the socket or fail to open one,
        // hence the test of c.fd on each round.
        while (c.fd >= 0) {
            const ssize_t n = read(c.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EAGAIN) return;
            if (n <= 0) return ended(i);
            c.progress = Clock::now();
            const AnswerCheck::Verdict v = c.check.take(buffer, std::size_t(n));
            if (v == AnswerCheck::kPending) continue;
            answered(i, v);
        }
    }

    void answered(std::size_t i, AnswerCheck::Verdict v) {
        Client& c = m_clients[i];
        if (v == AnswerCheck::kWhole) {
            ++m_figures.whole;
            // Must come before c.next moves on, as it looks up the target just answered.
            m_figures.bytes += m_targets[c.next % m_targets.size()].body.size();
        }
        if (v == AnswerCheck::kRefused) ++m_figures.refused;
        if (v == AnswerCheck::kWrong) ++m_figures.wrong;
        // With 10 targets a client starting at 0 asks for 0, 7, 4, 1, 8, 5, 2, 9, 6, 3.
        c.next += 7;  // a step prime to most list lengths: every client walks every target
        // After a refusal or a wrong answer the state of the connection is unknown, so it is not
        // used again. With perConnection at 3, the third whole answer also leads to a new
        // connection.
        if (v != AnswerCheck::kWhole || c.check.closes() ||
            ++c.answered >= m_settings.perConnection)
            return reconnect(i);
        // ask must come before watch: it sets the new request, which the next EPOLLOUT then sends.
        ask(c);
        watch(c, i, EPOLLOUT | EPOLLIN);
    }

    // The server closed the connection, or it failed.
    void ended(std::size_t i) {
        // What counts is how far the answer got: some bytes of it make a cut, none on a connection
        // that answered before a retry, none on a new one a refusal. c.next stays as it is, so the
        // same target is asked again.
        Client& c = m_clients[i];
        if (c.check.started())
            ++m_figures.cut;
        else if (c.answered > 0)
            ++m_figures.retried;  // a kept connection closed while idle: ask again on a new one
        else
            ++m_figures.refused;
        reconnect(i);
    }

    void watch(Client& c, std::size_t i, std::uint32_t events) {
        epoll_event e{};
        // EPOLL_CTL_MOD replaces the whole entry, so the index has to be given again along with
        // the events.
        e.events = events;
        e.data.u32 = static_cast<std::uint32_t>(i);
        epoll_ctl(m_epoll, EPOLL_CTL_MOD, c.fd, &e);
    }

    const LoadSettings& m_settings;
    const std::vector<Target>& m_targets;
    const int m_epoll;
    std::vector<Client> m_clients;
    LoadFigures m_figures;
};

// Clients that send a request line and then one byte of a header that never ends every
// half second, opening again whenever the server closes them.
void trickle(const LoadSettings& s, Clock::time_point until, Tally& tally) {
    const std::string start = "GET /a_more.php?app=a&os=android&scale=1&version=0 HTTP/1.1\r\n";
    const std::string header = "X-Slow: trickled\r\n";
    // -1 marks a client without a connection; the next round opens one.
    std::vector<int> fds(std::size_t(s.slow), -1);
    std::vector<std::size_t> sent(fds.size(), 0);
    std::uint64_t cut = 0;
    while (Clock::now() < until) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i] < 0) {
                fds[i] = openConnection(s.port);
                sent[i] = 0;
                if (fds[i] >= 0) send(fds[i], start.data(), start.size(), MSG_NOSIGNAL);
                continue;
            }
            // The 18 bytes of header go round and round, one per pass, so a header line takes
            // about 9 seconds and the empty line that would end the head never comes.
            const char byte = header[sent[i]++ % header.size()];
            char drop[256];
            // recv gives 0 only when the server has closed the connection. Bytes it sent before
            // that are thrown away, and the close is then seen on a later pass.
            const bool closed = recv(fds[i], drop, sizeof drop, MSG_DONTWAIT) == 0;
            if (closed || (send(fds[i], &byte, 1, MSG_NOSIGNAL) < 0 && errno != EAGAIN)) {
                close(fds[i]);
                fds[i] = -1;
                ++cut;
            }
        }
        std::this_thread::sleep_for(kTrickleEvery);
    }
    std::uint64_t open = 0;
    for (int fd : fds)
        if (fd >= 0) {
            ++open;
            close(fd);
        }
    std::lock_guard<std::mutex> hold(tally.lock);
    // Assigned, not added: only one thread runs trickle.
    tally.figures.slowOpen = open;
    tally.figures.slowCut = cut;
}

// One normal request on a fresh connection, whole within kStall: its time in ms, or -1.
double probeOnce(int port, const Target& target) {
    // The clock starts before the connection is opened, so connecting is part of the measured
    // time.
    const auto begin = Clock::now();
    const int fd = openConnection(port);
    if (fd < 0) return -1;
    const std::string request = requestFor(target);
    AnswerCheck check(&target);
    std::size_t sent = 0;
    AnswerCheck::Verdict v = AnswerCheck::kPending;
    while (v == AnswerCheck::kPending && Clock::now() - begin < kStall) {
        // Waits for one direction at a time: writable until the request is out, then readable. The
        // 100 ms limit brings the loop back to its kStall check.
        pollfd p{fd, short(sent < request.size() ? POLLOUT : POLLIN), 0};
        if (poll(&p, 1, 100) <= 0) continue;
        if (sent < request.size()) {
            const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0 && errno != EAGAIN) break;
            if (n > 0) sent += std::size_t(n);
            continue;
        }
        char buffer[65536];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EAGAIN)) break;
        if (n > 0) v = check.take(buffer, std::size_t(n));
    }
    close(fd);
    // A refusal, a wrong answer, a closed connection and a timeout all count as failed.
    if (v != AnswerCheck::kWhole) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

void probe(const LoadSettings& s, const Target& target, Clock::time_point until, Tally& tally) {
    LoadFigures f;
    while (Clock::now() < until) {
        const double ms = probeOnce(s.port, target);
        ++f.probes;
        if (ms < 0) ++f.probesFailed;
        // A failed probe is -1 and does not enter the slowest time; it shows only in probesFailed.
        if (ms > f.slowestProbeMs) f.slowestProbeMs = ms;
        std::this_thread::sleep_for(kProbeEvery);
    }
    std::lock_guard<std::mutex> hold(tally.lock);
    tally.figures.probes = f.probes;
    tally.figures.probesFailed = f.probesFailed;
    tally.figures.slowestProbeMs = f.slowestProbeMs;
}

}  // namespace

LoadFigures runLoad(const LoadSettings& settings, const std::vector<Target>& targets) {
    Tally tally;
    // Must come first: targets.front() and the modulo in Worker need at least one target.
    if (targets.empty()) return tally.figures;
    // The slow clients hold their connections before the load and the probe begin.
    const auto slowUntil =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(settings.seconds + 1.5));
    std::thread slow(trickle, std::cref(settings), slowUntil, std::ref(tally));
    // With seconds = 10 the slow clients run from 0 to about 11.5 and the load from 1 to 11, so
    // they are there for all of it.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto begin = Clock::now();
    const auto until = begin + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(settings.seconds));
    std::thread prober(probe, std::cref(settings), std::cref(targets.front()), until,
                       std::ref(tally));
    std::vector<std::unique_ptr<Worker>> workers;
    std::vector<std::thread> threads;
    // No more threads than clients, but at least one, which also keeps the division below from
    // dividing by zero.
    const int count = std::max(1, std::min(settings.threads, settings.clients));
    for (int t = 0; t < count; ++t) {
        // Shares differ by at most one and leave no gap: 10 clients on 4 threads start at 0, 2, 5
        // and 7.
        const int first = settings.clients * t / count, last = settings.clients * (t + 1) / count;
        workers.push_back(std::make_unique<Worker>(settings, targets, first, last - first));
    }
    for (auto& w : workers) threads.emplace_back([&, w = w.get()] { w->run(until, tally); });
    for (auto& t : threads) t.join();
    // Taken before the other two joins, as the probe and the slow clients may run on past the load
    // and would lengthen the time.
    tally.figures.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    prober.join();
    slow.join();
    return tally.figures;
}

}  // namespace load
