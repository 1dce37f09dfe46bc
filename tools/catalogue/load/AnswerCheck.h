#pragma once

#include <cstddef>
#include <string>

#include "Targets.h"

namespace load {

// One answer as it arrives: the head, then the body checked against the target's bytes.
class AnswerCheck {
public:
    enum Verdict { kPending, kWhole, kRefused, kWrong };

    explicit AnswerCheck(const Target* target = nullptr) : m_target(target) {}
    bool started() const { return m_received > 0; }
    // The server said it closes the connection after this answer.
    bool closes() const { return m_closes; }

    // Takes the next bytes of the answer; kPending until it is whole or known to be wrong.
    // 429 and 503 are refusals; any other status than 200 is wrong.
    Verdict take(const char* data, std::size_t size);

private:
    Verdict readHead(const std::string& head);
    Verdict body(const char* data, std::size_t size);

    const Target* m_target;
    std::string m_head;
    bool m_inBody = false, m_closes = false;
    std::size_t m_received = 0, m_length = 0, m_bodyAt = 0;
};

}  // namespace load
