/*
 * Judges one HTTP answer piece by piece against the bytes expected of its target. take collects
 * the head until its empty line, readHead judges it, and body compares the rest as it arrives. An
 * object serves one answer only, and the target must outlive it.
 */
#include "AnswerCheck.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace load {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

AnswerCheck::Verdict AnswerCheck::take(const char* data, std::size_t size) {
    m_received += size;
    if (!m_inBody) {
        m_head.append(data, size);
        const std::size_t end = m_head.find("\r\n\r\n");
        if (end == std::string::npos) return m_head.size() > 16384 ? kWrong : kPending;
        const Verdict v = readHead(m_head.substr(0, end + 2));
        if (v != kPending) return v;
        // Body bytes may come along with the head. The call is made even with none left, so that
        // an empty body is reported whole.
        const std::string rest = m_head.substr(end + 4);
        m_inBody = true;
        return body(rest.data(), rest.size());
    }
    return body(data, size);
}

AnswerCheck::Verdict AnswerCheck::readHead(const std::string& head) {
    if (head.compare(0, 9, "HTTP/1.1 ") != 0 && head.compare(0, 9, "HTTP/1.0 ") != 0) return kWrong;
    const int status = std::atoi(head.c_str() + 9);
    if (status == 429 || status == 503) return kRefused;
    if (status != 200) return kWrong;
    const std::string h = lower(head);
    const std::size_t length = h.find("\r\ncontent-length:");
    if (length == std::string::npos) return kWrong;
    // 17 is the length of "\r\ncontent-length:".
    m_length = std::strtoull(h.c_str() + length + 17, nullptr, 10);
    m_closes = h.find("\r\nconnection: close") != std::string::npos;
    return m_length == m_target->body.size() ? kPending : kWrong;
}

AnswerCheck::Verdict AnswerCheck::body(const char* data, std::size_t size) {
    // readHead made m_length equal to the target's size, so this check also keeps memcmp inside
    // the target's bytes.
    if (m_bodyAt + size > m_length) return kWrong;
    if (std::memcmp(m_target->body.data() + m_bodyAt, data, size) != 0) return kWrong;
    m_bodyAt += size;
    return m_bodyAt == m_length ? kWhole : kPending;
}

}  // namespace load
