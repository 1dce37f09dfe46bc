/*
 * Turns the raw bytes of one HTTP request into a checked RequestHead, or into the status that says
 * why not. parseRequestHead cuts the bytes into lines and applies the size limits, then reads the
 * request line, the headers and the target in that order, stopping at the first step that gives a
 * non-zero status. The lines are views into the caller's bytes; what is kept is copied into head.
 * The target is split at its separators before percentDecode runs, so an escaped separator stays
 * data.
 */
#include "RequestHead.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace catalogue {

namespace {

constexpr std::size_t kMaxTarget = 4096;
constexpr std::size_t kMaxHeaders = 64;

bool isTokenChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view s) {
    // all_of is true for no characters, so without the empty check a header line such as ": x"
    // would pass with an empty name.
    return !s.empty() && std::all_of(s.begin(), s.end(), isTokenChar);
}

bool isControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are not control bytes here, so UTF-8 text passes.
    return u < 0x20 || u == 0x7F;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The head's lines without their line ends, up to the empty line; false while that line has
// not come. A bare CR inside a line is kept, for the caller to refuse.
bool splitHead(std::string_view bytes, std::vector<std::string_view>& lines, std::size_t& end) {
    std::size_t at = 0;
    // Empty lines before the request line are tolerated, as older clients send them.
    while (at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n')) ++at;
    while (true) {
        const std::size_t nl = bytes.find('\n', at);
        if (nl == std::string_view::npos) return false;
        std::string_view line = bytes.substr(at, nl - at);
        // A line may end in CRLF or in LF alone. Just one CR is dropped, so "a\r\r\n" keeps a CR.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = nl + 1;
        // Leading line ends were skipped, so the first line is never empty: a true result leaves
        // at least one line, and no stored line is empty. lines[0] in parseRequestHead and line[0]
        // in readHeader rely on this.
        if (line.empty()) {
            end = at;
            return true;
        }
        lines.push_back(line);
    }
}

int readRequestLine(std::string_view line, RequestHead& head) {
    const std::size_t a = line.find(' ');
    // Exactly two spaces must split the line: in "GET /a HTTP/1.1" a is 3 and b is 6. Without a
    // first space b is npos too, so one test covers both.
    const std::size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    if (b == std::string_view::npos || line.find(' ', b + 1) != std::string_view::npos) return 400;
    const std::string_view method = line.substr(0, a), target = line.substr(a + 1, b - a - 1);
    const std::string_view version = line.substr(b + 1);
    if (!isToken(method)) return 400;
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || !std::isdigit(version[5]) ||
        version[6] != '.' || !std::isdigit(version[7]))
        return 400;
    if (target.size() > kMaxTarget) return 414;
    if (target.empty() || target[0] != '/' ||
        std::any_of(target.begin(), target.end(), [](char c) { return c == ' ' || isControl(c); }))
        return 400;
    // Reached only by a well-formed line, so 505 and 405 are kept apart from 400. The version is
    // judged first: a POST with HTTP/2.0 gets 505.
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return 505;
    if (method != "GET" && method != "HEAD") return 405;
    head.method = std::string(method);
    head.target = std::string(target);
    // The default of the version; a Connection header, read later, overrides it.
    head.keepAlive = version == "HTTP/1.1";
    return 0;
}

// Whether an Accept-Encoding value takes gzip: named itself, or "*" when it is not named,
// with a weight ("q=") above 0.
bool acceptsGzip(std::string_view value) {
    // Kept apart so that gzip's own entry outranks "*" in either order: "gzip;q=0, *" leaves gzip
    // 0 and any 1, and the answer is false.
    int gzip = -1, any = -1;  // -1: not named; else whether its weight is above 0
    for (std::size_t at = 0; at <= value.size();) {
        std::size_t comma = value.find(',', at);
        if (comma == std::string_view::npos) comma = value.size();
        const std::string_view item = value.substr(at, comma - at);
        at = comma + 1;
        const std::size_t semicolon = item.find(';');
        const std::string coding = lower(trim(item.substr(0, semicolon)));
        bool takes = true;
        if (semicolon != std::string_view::npos) {
            const std::string parameter = lower(trim(item.substr(semicolon + 1)));
            // The weight is not parsed as a number: a character after "q=" other than "0" and "."
            // makes it count as above 0. "q=0.5" takes the coding, "q=0.000" does not.
            if (parameter.compare(0, 2, "q=") == 0)
                takes = parameter.find_first_not_of("0.", 2) != std::string::npos;
        }
        if (coding == "gzip") gzip = takes;
        if (coding == "*") any = takes;
    }
    return gzip >= 0 ? gzip == 1 : any == 1;
}

int readHeader(std::string_view line, RequestHead& head, bool& sawLength) {
    // A line folded onto the one before is obsolete and a way to smuggle a header.
    if (line[0] == ' ' || line[0] == '\t') return 400;
    const std::size_t colon = line.find(':');
    // A space is no token character, so "Host : x" is refused as well.
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return 400;
    const std::string_view value = trim(line.substr(colon + 1));
    if (std::any_of(value.begin(), value.end(), [](char c) { return c != '\t' && isControl(c); }))
        return 400;
    const std::string name = lower(line.substr(0, colon));
    if (name == "content-length") {
        // A second Content-Length is refused even when it repeats the first.
        if (sawLength || value.empty() ||
            !std::all_of(value.begin(), value.end(), [](char c) { return std::isdigit(c); }))
            return 400;
        sawLength = true;
        // No request of ours has a body; one that comes is refused rather than waited for.
        if (value.find_first_not_of('0') != std::string_view::npos) return 413;
    } else if (name == "transfer-encoding") {
        return 413;
    } else if (name == "accept-encoding") {
        head.acceptsGzip = acceptsGzip(value);
    } else if (name == "if-none-match") {
        head.ifNoneMatch = std::string(value);
    } else if (name == "connection") {
        const std::string v = lower(value);
        // Options apply in order, so the last of "close" and "keep-alive" wins, also across
        // several Connection headers.
        for (std::size_t at = 0; at <= v.size();) {
            std::size_t comma = v.find(',', at);
            if (comma == std::string::npos) comma = v.size();
            const std::string_view option = trim(std::string_view(v).substr(at, comma - at));
            if (option == "close") head.keepAlive = false;
            if (option == "keep-alive") head.keepAlive = true;
            at = comma + 1;
        }
    }
    return 0;
}

bool readQuery(std::string_view text, Query& query) {
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t amp = text.find('&', at);
        if (amp == std::string_view::npos) amp = text.size();
        const std::string_view pair = text.substr(at, amp - at);
        at = amp + 1;
        if (pair.empty()) continue;
        // Only the first "=" divides, and decoding comes after the split: "a=b=c" has the value
        // "b=c", and "a=1%262" the value "1&2". A pair without "=" gets an empty value.
        const std::size_t eq = pair.find('=');
        std::string key, value;
        if (!percentDecode(pair.substr(0, eq), true, key)) return false;
        if (eq != std::string_view::npos && !percentDecode(pair.substr(eq + 1), true, value))
            return false;
        if (key.find('\0') != std::string::npos || value.find('\0') != std::string::npos)
            return false;
        query.emplace(std::move(key), std::move(value));
    }
    return true;
}

int readTarget(RequestHead& head) {
    // A view of head.target, which stays unchanged while path and query are written.
    const std::string_view target = head.target;
    const std::size_t mark = target.find('?');
    // A decoded NUL or line end would cut or split the path in a file name or a log line.
    if (!percentDecode(target.substr(0, mark), false, head.path) ||
        std::any_of(head.path.begin(), head.path.end(), isControl))
        return 400;
    if (mark != std::string_view::npos && !readQuery(target.substr(mark + 1), head.query))
        return 400;
    return 0;
}

}  // namespace

bool percentDecode(std::string_view text, bool plusIsSpace, std::string& out) {
    // out is cleared first, so text must not view it. After a false return it holds what was
    // decoded up to the broken escape.
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+' && plusIsSpace) {
            out += ' ';
        } else if (text[i] != '%') {
            out += text[i];
        } else {
            // Both digits must lie inside text, and low is read only after high proved valid,
            // which keeps the index in range. "%2F" gives 2 * 16 + 15 = 47, a "/".
            const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
            const int low = high < 0 ? -1 : hexValue(text[i + 2]);
            if (low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return true;
}

HeadResult parseRequestHead(std::string_view bytes, RequestHead& head) {
    // Starting from the defaults keeps nothing of an earlier request when head is reused. After a
    // refusal head may be partly filled.
    head = RequestHead{};
    std::vector<std::string_view> lines;
    std::size_t end = 0;
    const bool whole = splitHead(bytes, lines, end);
    // A whole head of exactly kMaxHeadBytes passes. An incomplete one of that size is refused, as
    // the bytes still needed would take it over the limit.
    if (whole ? end > kMaxHeadBytes : bytes.size() >= kMaxHeadBytes)
        return {HeadResult::kRefused, 0, 431};
    if (!whole) return {};
    const auto refuse = [](int status) { return HeadResult{HeadResult::kRefused, 0, status}; };
    for (std::string_view line : lines)
        if (line.find('\r') != std::string_view::npos) return refuse(400);
    // The one extra line is the request line.
    if (lines.size() > kMaxHeaders + 1) return refuse(431);
    if (const int status = readRequestLine(lines[0], head)) return refuse(status);
    bool sawLength = false;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (const int status = readHeader(lines[i], head, sawLength)) return refuse(status);
    if (const int status = readTarget(head)) return refuse(status);
    // end counts from the start of bytes, so skipped leading line ends are consumed too and the
    // next request starts right there.
    return {HeadResult::kDone, end, 0};
}

}  // namespace catalogue
