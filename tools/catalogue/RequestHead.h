#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "QueryRules.h"

namespace catalogue {

// One request head as a client sends it: request line and header lines up to the empty line.
// The server takes no bodies, so a head is the whole request.
struct RequestHead {
    std::string method;  // "GET" or "HEAD"
    std::string target;  // as sent: path and query
    std::string path;    // percent-decoded; starts with "/", holds no control byte
    Query query;         // percent-decoded keys and values ("+" is a space); no NUL
    bool keepAlive = true;
    bool acceptsGzip = false;  // Accept-Encoding names gzip (or "*") with a weight above 0
    std::string ifNoneMatch;   // the If-None-Match value as sent, trimmed; empty for none
};

// A head longer than this is refused before it is read further.
constexpr std::size_t kMaxHeadBytes = 8192;

struct HeadResult {
    enum Kind { kIncomplete, kDone, kRefused } kind = kIncomplete;
    std::size_t consumed = 0;  // kDone: the bytes of the head, its empty line included
    int status = 0;            // kRefused: the status that says why (400, 405, 413, 414, 431, 505)
};

// Reads the head at the start of bytes. kIncomplete while its empty line has not come yet
// and fewer than kMaxHeadBytes are there; the head is judged only once it is whole.
HeadResult parseRequestHead(std::string_view bytes, RequestHead& head);

// The percent-decoded form of text, false when an escape is broken. With plusIsSpace a "+"
// is a space, as in a query.
bool percentDecode(std::string_view text, bool plusIsSpace, std::string& out);

}  // namespace catalogue
