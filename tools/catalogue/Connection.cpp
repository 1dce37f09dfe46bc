#include "Connection.h"

#include <sys/epoll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace catalogue {

namespace {

void logLine(const RequestHead& head, int status, off_t bytes) {
    const bool known = !head.method.empty();
    std::fprintf(stderr, "%s %s %d %lld\n", known ? head.method.c_str() : "-",
                 known ? head.target.c_str() : "-", status, static_cast<long long>(bytes));
}

}  // namespace

Connection::Connection(int fd, const Answerer& answerer, Clock::time_point now)
    : m_fd(fd), m_answerer(answerer), m_watched(EPOLLIN), m_deadline(now + kHeadTime) {}

Connection::~Connection() {
    if (m_reply.file >= 0) close(m_reply.file);
    close(m_fd);
}

void Connection::onEvents(std::uint32_t events, Clock::time_point now) {
    if (m_state == State::kLingering) return linger();
    if ((events & EPOLLERR) != 0) return finish();
    if (m_state == State::kReading && (events & (EPOLLIN | EPOLLHUP)) != 0) readInput();
    // Answer every whole request that is there, one after the other, until one has to wait.
    while (m_state == State::kReading && startAnswer(now))
        if (!writeAnswer(now)) break;
    if (m_state == State::kWriting && (events & EPOLLOUT) != 0) {
        while (writeAnswer(now) && m_state == State::kReading && startAnswer(now)) {
        }
    }
    // A client that closed its side after its requests gets their answers, then the end.
    if (m_state == State::kReading && m_peerClosed) finish();
}

void Connection::readInput() {
    char buffer[16384];
    // Never more than one head's worth waits unparsed: the parser refuses anything longer.
    while (!m_peerClosed && m_input.size() <= kMaxHeadBytes) {
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            m_input.append(buffer, std::size_t(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        // The client is gone, or closed its side: nothing more will come.
        m_peerClosed = true;
        return;
    }
}

// Takes the next whole head from the input and makes its answer; false when none is whole.
bool Connection::startAnswer(Clock::time_point now) {
    RequestHead head;
    const HeadResult result = parseRequestHead(m_input, head);
    if (result.kind == HeadResult::kIncomplete) return false;
    if (result.kind == HeadResult::kRefused) {
        m_input.clear();
        m_reply = Answerer::refusal(result.status);
        logLine(RequestHead{}, result.status, 0);
    } else {
        m_input.erase(0, result.consumed);
        m_reply = m_answerer.answer(head);
        logLine(head, m_reply.status, m_reply.size);
    }
    m_headSent = 0;
    m_fileSent = 0;
    m_state = State::kWriting;
    m_deadline = now + kSendTime;
    return true;
}

// Sends what the socket takes; true once the whole answer is out.
bool Connection::writeAnswer(Clock::time_point now) {
    while (m_headSent < m_reply.head.size()) {
        const int more = m_reply.size > 0 ? MSG_MORE : 0;
        const ssize_t n = send(m_fd, m_reply.head.data() + m_headSent,
                               m_reply.head.size() - m_headSent, MSG_NOSIGNAL | more);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
        if (n <= 0) {
            finish();
            return false;
        }
        m_headSent += std::size_t(n);
        m_deadline = now + kSendTime;
    }
    while (m_fileSent < m_reply.size) {
        const ssize_t n =
            sendfile(m_fd, m_reply.file, &m_fileSent, std::size_t(m_reply.size - m_fileSent));
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
        // A client gone, or a file that shrank under us: the connection ends before the
        // declared length, so the client never takes a shorter answer for whole.
        if (n == 0)
            std::fprintf(stderr, "tessarion-catalogue: file shrank while sent, cut after %lld\n",
                         static_cast<long long>(m_fileSent));
        if (n <= 0) {
            finish();
            return false;
        }
        m_deadline = now + kSendTime;
    }
    endAnswer(now);
    return true;
}

void Connection::endAnswer(Clock::time_point now) {
    if (m_reply.file >= 0) close(m_reply.file);
    const bool closeAfter = m_reply.close;
    m_reply = Reply{};
    if (!closeAfter && !m_peerClosed) {
        m_state = State::kReading;
        m_deadline = now + kHeadTime;
        return;
    }
    shutdown(m_fd, SHUT_WR);
    m_state = State::kLingering;
    m_deadline = now + kLingerTime;
    linger();
}

void Connection::linger() {
    char buffer[16384];
    while (true) {
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n > 0) continue;
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        return finish();
    }
}

void Connection::finish() { m_state = State::kFinished; }

}  // namespace catalogue
