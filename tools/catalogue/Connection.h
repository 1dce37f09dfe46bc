#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "Answerer.h"

namespace catalogue {

// One client's connection in the server's event loop: reads request heads, sends each
// answer whole (head, then the file with sendfile), keeps the connection for the next
// request or closes it, and says what it waits for. Owns its socket and open file.
class Connection {
public:
    using Clock = std::chrono::steady_clock;
    // A request head must be whole this long after the connection began to wait for it.
    static constexpr auto kHeadTime = std::chrono::seconds(10);
    // An answer must make progress at least this often.
    static constexpr auto kSendTime = std::chrono::seconds(10);
    // After the last answer, what the client still sends is read (and dropped) this long, so
    // closing does not reset the connection before the client has read the answer.
    static constexpr auto kLingerTime = std::chrono::seconds(2);

    Connection(int fd, const Answerer& answerer, Clock::time_point now);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd() const { return m_fd; }
    // Reacts to what epoll reported for the socket.
    void onEvents(std::uint32_t events, Clock::time_point now);
    bool finished() const { return m_state == State::kFinished; }
    bool wantsToWrite() const { return m_state == State::kWriting; }
    bool pastDeadline(Clock::time_point now) const { return now >= m_deadline; }
    std::uint32_t watched() const { return m_watched; }
    void setWatched(std::uint32_t events) { m_watched = events; }

private:
    enum class State { kReading, kWriting, kLingering, kFinished };

    void readInput();
    bool startAnswer(Clock::time_point now);
    bool writeAnswer(Clock::time_point now);
    void endAnswer(Clock::time_point now);
    void linger();
    void finish();

    const int m_fd;
    const Answerer& m_answerer;
    State m_state = State::kReading;
    std::uint32_t m_watched;
    Clock::time_point m_deadline;
    std::string m_input;
    Reply m_reply;
    std::size_t m_headSent = 0;
    off_t m_fileSent = 0;
    bool m_peerClosed = false;
};

}  // namespace catalogue
