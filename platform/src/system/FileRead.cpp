/*
 * Reads a regular file into memory, up to a size limit set by the caller. The path is opened once,
 * and kind and size are checked on that descriptor, so the file checked is the file read. The
 * outcome is read, missing or refused; a refusal leaves bytes empty and gives a reason, which the
 * overload with a tag logs.
 */
#include "plat/system/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "plat/system/Host.h"

namespace plat {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Clears bytes as well, so that a read that failed halfway does not hand its first part to the
// caller.
FileReadResult refuse(const std::string& reason, std::vector<unsigned char>& bytes,
                      std::string& why) {
    bytes.clear();
    why = reason;
    return FileReadResult::kRefused;
}

// Reads until the end or one byte past maxBytes, whichever comes first.
bool readUpTo(int fd, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    unsigned char block[65536];
    for (;;) {
        // One byte more than still fits is asked for. With a limit of 10 and 10 bytes held, room
        // is 1: reading nothing means the file fits exactly, reading a byte means it is too long.
        // The loop ends once the limit is passed, so the subtraction does not wrap.
        const std::size_t room = maxBytes - bytes.size() + 1;
        const ssize_t n = ::read(fd, block, room < sizeof block ? room : sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.insert(bytes.end(), block, block + n);
        if (bytes.size() > maxBytes) return true;
    }
}

}  // namespace

FileReadResult readWholeFile(const std::string& path, std::size_t maxBytes,
                             std::vector<unsigned char>& bytes, const char* tag) {
    std::string why;
    const FileReadResult result = readWholeFile(path, maxBytes, bytes, why);
    if (result == FileReadResult::kRefused)
        Host::log(tag, "%s not read: %s", path.c_str(), why.c_str());
    return result;
}

FileReadResult readWholeFile(const std::string& path, std::size_t maxBytes,
                             std::vector<unsigned char>& bytes, std::string& why) {
    bytes.clear();
    if (path.empty()) return FileReadResult::kMissing;
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before the kind check
    // below could refuse it.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        // ENOTDIR means that a part of the path is a file and not a folder, so nothing can exist
        // at this path either.
        if (errno == ENOENT || errno == ENOTDIR) return FileReadResult::kMissing;
        return refuse(std::strerror(errno), bytes, why);
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return refuse(std::strerror(errno), bytes, why);
    if (!S_ISREG(st.st_mode)) return refuse(kindOf(st.st_mode), bytes, why);
    const auto size = static_cast<unsigned long long>(st.st_size);
    const std::string bound =
        "more than the " + std::to_string(maxBytes) + " bytes such a file has";
    // Refused by the reported size first, so that reserve() is not asked for more than the limit.
    if (size > maxBytes) return refuse(std::to_string(size) + " bytes, " + bound, bytes, why);
    bytes.reserve(static_cast<std::size_t>(size));
    if (!readUpTo(fd.get(), maxBytes, bytes)) return refuse(std::strerror(errno), bytes, why);
    // The file can grow between fstat and the last read, which the size check above cannot see.
    if (bytes.size() > maxBytes) return refuse("it grew to " + bound, bytes, why);
    return FileReadResult::kRead;
}

}  // namespace plat
