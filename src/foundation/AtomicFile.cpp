/*
 * Builds the new content in a temporary file and moves it onto the target as the last step that
 * can fail. TempFile owns the descriptor and the temporary name, and its destructor cleans up on
 * the early returns. Between steps a test hook may stop the write, in which case the file is kept.
 */
#include "foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

namespace fund {

namespace {

std::function<bool(AtomicWriteStep)>& interruptHook() {
    static std::function<bool(AtomicWriteStep)> hook;
    return hook;
}

bool interrupted(AtomicWriteStep step) {
    const auto& hook = interruptHook();
    return hook && hook(step);
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        // write may accept fewer bytes than asked, so the loop moves on by n; a call broken off by
        // a signal is repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Finds the folder to sync after the rename: "a/b" gives "a", "b" gives "." and "/b" gives "/",
// where substr alone would give an empty name.
std::string folderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Removes the temporary file unless the write was interrupted on purpose, which stands for
// a kill that leaves it behind.
class TempFile {
public:
    explicit TempFile(std::string name) : name_(std::move(name)) {}
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!keep_) ::unlink(name_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool open() {
        // mkstemp replaces the X's in place, so it needs a writable, terminated buffer; the chosen
        // name is copied back for the rename and the unlink.
        std::vector<char> buffer(name_.begin(), name_.end());
        buffer.push_back('\0');
        fd_ = ::mkstemp(buffer.data());
        if (fd_ < 0) return false;
        name_.assign(buffer.data());
        // mkstemp makes the file private; game files are ordinary files.
        ::fchmod(fd_, 0644);
        return true;
    }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    bool close() {
        int fd = fd_;
        // Cleared before closing so that the destructor does not close the same number again, even
        // if close reports an error.
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void keep() { keep_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    bool keep_ = false;
};

}  // namespace

void SetAtomicWriteInterrupt(std::function<bool(AtomicWriteStep)> hook) {
    interruptHook() = std::move(hook);
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    if (path.empty() || path.back() == '/') return false;
    // rename cannot cross file systems, which is why the temporary name extends the target's own
    // path.
    TempFile temp(path + ".tmp-XXXXXX");
    if (!temp.open()) return false;
    auto stop = [&temp](AtomicWriteStep step) {
        if (!interrupted(step)) return false;
        temp.keep();
        return true;
    };
    if (stop(AtomicWriteStep::kCreated)) return false;

    const auto* bytes = static_cast<const unsigned char*>(data);
    // An odd byte goes to the second part: 5 bytes are written as 2 and then 3. Size 0 skips both
    // loops and produces an empty file.
    std::size_t half = size / 2;
    if (!writeAll(temp.fd(), bytes, half)) return false;
    if (stop(AtomicWriteStep::kHalfWritten)) return false;
    if (!writeAll(temp.fd(), bytes + half, size - half)) return false;
    if (stop(AtomicWriteStep::kWritten)) return false;

    // The data has to be on disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (::fsync(temp.fd()) != 0) return false;
    if (stop(AtomicWriteStep::kSynced)) return false;
    // close can still report a write error, so it is checked while the old file is in place.
    if (!temp.close()) return false;

    if (::rename(temp.name().c_str(), path.c_str()) != 0) return false;
    // The temporary name is gone after the rename, so the destructor has nothing to unlink.
    temp.keep();
    // Makes the rename itself durable; the new file is already in place if this fails.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace fund
