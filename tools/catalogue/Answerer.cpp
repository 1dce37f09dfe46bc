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

std::string headOf(int status, off_t length, const char* type, bool close) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
    if (type) head += std::string("Content-Type: ") + type + "\r\n";
    if (status == 405) head += "Allow: GET, HEAD\r\n";
    head += "Content-Length: " + std::to_string(length) + "\r\n";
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
int openRegular(const std::string& path, off_t& size) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        size = st.st_size;
        return fd;
    }
    if (fd >= 0) close(fd);
    return -1;
}

}  // namespace

Reply Answerer::answer(const RequestHead& head) const {
    const bool close = !head.keepAlive;
    std::string file = m_site.find(head.path);
    const char* type = file.empty() ? "application/zip" : siteFileType(file);
    if (file.empty()) {
        const Answer routed = route(m_content, head.path, head.query);
        if (routed.status != 200) return bodiless(routed.status, close);
        file = routed.file;
    }
    Reply r;
    r.file = openRegular(file, r.size);
    if (r.file < 0) {
        std::fprintf(stderr, "tessarion-catalogue: cannot read %s\n", file.c_str());
        return bodiless(500, close);
    }
    r.status = 200;
    r.close = close;
    r.head = headOf(200, r.size, type, close);
    if (head.method == "HEAD") {
        ::close(r.file);
        r.file = -1;
        r.size = 0;
    }
    return r;
}

Reply Answerer::refusal(int status) { return bodiless(status, true); }

}  // namespace catalogue
