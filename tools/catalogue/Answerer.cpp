#include "Answerer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "Routes.h"

namespace catalogue {

namespace {

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Content Too Large";
        case 414:
            return "URI Too Long";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 505:
            return "HTTP Version Not Supported";
    }
    return "Error";
}

// extra: more header lines, each ending in CRLF.
std::string headOf(int status, off_t length, const char* type, bool close,
                   const std::string& extra = {}) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
    if (type) head += std::string("Content-Type: ") + type + "\r\n";
    head += extra;
    if (status == 405) head += "Allow: GET, HEAD\r\n";
    // A 304 stands for the kept copy; a length here would describe a body it does not have.
    if (status != 304) head += "Content-Length: " + std::to_string(length) + "\r\n";
    head += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    return head;
}

Reply bodiless(int status, bool close) {
    Reply r;
    r.status = status;
    r.close = close;
    r.head = headOf(status, 0, nullptr, close);
    return r;
}

// A FIFO or device put in place of a file must not block or stream the server forever.
int openRegular(const std::string& path, struct stat& st) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// Names one version of a file: its size, its modification time and whether it is the
// compressed copy (which gzip leaves with the plain file's time).
std::string entityTag(const struct stat& st, bool gzip) {
    char tag[64];
    std::snprintf(tag, sizeof tag, "\"%llx-%llx%s\"", static_cast<unsigned long long>(st.st_size),
                  static_cast<unsigned long long>(st.st_mtime), gzip ? "-gz" : "");
    return tag;
}

// True when an If-None-Match value ("*" or a list of tags, weak or strong) names tag. A tag
// is quoted and holds no quote, so finding it finds one item of the list.
bool namesTag(const std::string& ifNoneMatch, const std::string& tag) {
    return ifNoneMatch == "*" || ifNoneMatch.find(tag) != std::string::npos;
}

}  // namespace

Reply Answerer::answer(const RequestHead& head) const {
    const bool close = !head.keepAlive;
    std::string file = m_site.find(head.path);
    const bool pageFile = !file.empty();
    const char* type = pageFile ? siteFileType(file) : "application/zip";
    std::string extra;
    bool gzipped = false;
    if (pageFile) {
        // The page's names are not versioned: a browser keeps its files but asks each time
        // whether they changed, and a precompressed copy goes to one that takes gzip.
        extra = "Cache-Control: no-cache\r\n";
        const std::string gzip = m_site.gzipBeside(file);
        if (!gzip.empty()) extra += "Vary: Accept-Encoding\r\n";
        if (!gzip.empty() && head.acceptsGzip) {
            file = gzip;
            gzipped = true;
            extra += "Content-Encoding: gzip\r\n";
        }
    } else {
        const Answer routed = route(m_content, head.path, head.query);
        if (routed.status != 200) return bodiless(routed.status, close);
        file = routed.file;
    }
    Reply r;
    struct stat st;
    r.file = openRegular(file, st);
    if (r.file < 0) {
        std::fprintf(stderr, "tessarion-catalogue: cannot read %s\n", file.c_str());
        return bodiless(500, close);
    }
    r.size = st.st_size;
    r.close = close;
    if (pageFile) {
        const std::string tag = entityTag(st, gzipped);
        extra += "ETag: " + tag + "\r\n";
        if (!head.ifNoneMatch.empty() && namesTag(head.ifNoneMatch, tag)) {
            ::close(r.file);
            r.file = -1;
            r.size = 0;
            r.status = 304;
            r.head = headOf(304, 0, nullptr, close, extra);
            return r;
        }
    }
    r.status = 200;
    r.head = headOf(200, r.size, type, close, extra);
    if (head.method == "HEAD") {
        ::close(r.file);
        r.file = -1;
        r.size = 0;
    }
    return r;
}

Reply Answerer::refusal(int status) { return bodiless(status, true); }

}  // namespace catalogue
