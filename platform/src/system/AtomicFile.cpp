/*
 * Replaces a file so that a reader of its path finds either the old content or the whole new one.
 * The bytes go to a temporary file in the same folder, are flushed, and then take the final name
 * by a rename, all under fileReplaceLock(). A hook can stop the write after each step up to the
 * flush, leaving the temporary file as a kill would. Such leftovers are known by their name alone,
 * which is how removeAtomicWriteLeftovers() finds them.
 */
#include "plat/system/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "FileReplaceLock.h"
#include "plat/system/Host.h"

namespace plat {

namespace {

constexpr char kTempMarker[] = ".tessarion-tmp-";
constexpr std::size_t kTempMarkerLength = sizeof(kTempMarker) - 1;
constexpr std::size_t kTempRandomLength = 6;  // what mkstemp fills in

std::function<bool(AtomicWriteStep)>& interruptHook() {
    static std::function<bool(AtomicWriteStep)> hook;
    return hook;
}

// With no hook set this is false, and the write runs straight through.
bool interrupted(AtomicWriteStep step) {
    const auto& hook = interruptHook();
    return hook && hook(step);
}

// write() may take fewer bytes than asked, so the loop moves on by what was taken and starts again
// after a signal. A size of 0 succeeds without touching data.
bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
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

// Gives "a" for "a/b.txt", "." for "b.txt" and "/" for "/b.txt", so the result can be opened as a
// folder in each case.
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
    // Any early return from the write ends here, which is what removes a half-written file. After
    // close() the descriptor is -1 and is not closed twice.
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (created_ && !keep_) ::unlink(name_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool open(unsigned mode) {
        // mkstemp writes the chosen name into its argument, so it needs a writable, terminated
        // copy; the result then replaces the X's in name_.
        std::vector<char> buffer(name_.begin(), name_.end());
        buffer.push_back('\0');
        fd_ = ::mkstemp(buffer.data());
        if (fd_ < 0) return false;
        // Set before the mode is changed, so the file is still removed when fchmod fails.
        created_ = true;
        name_.assign(buffer.data());
        // mkstemp makes the file private; the caller says who may read the result.
        return ::fchmod(fd_, mode) == 0;
    }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    // fd_ is cleared first, even if close() fails: the descriptor must not be closed again by the
    // destructor.
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void keep() { keep_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    bool created_ = false;
    bool keep_ = false;
};

// Reads errno, so it has to be called straight after the failing call, before anything else can
// change it.
bool fail(const std::string& path, const char* what) {
    Host::log("file", "cannot write %s: %s (%s)", path.c_str(), what, std::strerror(errno));
    return false;
}

std::function<void(const std::string&)>& writeObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

}  // namespace

void setAtomicWriteObserver(std::function<void(const std::string& path)> observer) {
    writeObserver() = std::move(observer);
}

void setAtomicWriteInterrupt(std::function<bool(AtomicWriteStep)> hook) {
    interruptHook() = std::move(hook);
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         unsigned mode) {
    if (path.empty() || path.back() == '/') {
        Host::log("file", "cannot write \"%s\": not a file path", path.c_str());
        return false;
    }
    const std::lock_guard<std::recursive_mutex> lock(fileReplaceLock());
    TempFile temp(path + kTempMarker + std::string(kTempRandomLength, 'X'));
    if (!temp.open(mode)) return fail(path, "temporary file not made");
    // Marks the file to be kept before the caller returns; otherwise the destructor would clean up
    // what an interrupted write is meant to leave.
    auto stop = [&temp](AtomicWriteStep step) {
        if (!interrupted(step)) return false;
        temp.keep();
        return true;
    };
    if (stop(AtomicWriteStep::kCreated)) return false;

    const auto* bytes = static_cast<const unsigned char*>(data);
    // Two writes give the hook a point in the middle: 5 bytes go out as 2 and then 3.
    std::size_t half = size / 2;
    if (!writeAll(temp.fd(), bytes, half)) return fail(path, "write failed");
    if (stop(AtomicWriteStep::kHalfWritten)) return false;
    if (!writeAll(temp.fd(), bytes + half, size - half)) return fail(path, "write failed");
    if (stop(AtomicWriteStep::kWritten)) return false;

    // The data must reach the disk before the rename. In the other order a power cut could leave
    // the final name on a file whose content was never stored.
    if (::fsync(temp.fd()) != 0) return fail(path, "flush failed");
    if (stop(AtomicWriteStep::kSynced)) return false;
    if (!temp.close()) return fail(path, "close failed");

    if (::rename(temp.name().c_str(), path.c_str()) != 0) return fail(path, "rename failed");
    // The temporary name no longer exists after the rename, so the destructor has nothing to
    // unlink.
    temp.keep();
    // Makes the rename itself durable; the new file is already in place if this fails.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // Runs with the lock still held. The mutex is recursive, so an observer that writes a file
    // itself on this thread does not deadlock.
    if (writeObserver()) writeObserver()(path);
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, unsigned mode) {
    return writeFileAtomically(path, bytes.data(), bytes.size(), mode);
}

bool isAtomicWriteLeftover(const std::string& fileName) {
    const std::size_t suffix = kTempMarkerLength + kTempRandomLength;
    // Something must stand before the marker. The suffix is 15 + 6 = 21 characters, so a leftover
    // of "save.dat" has 29 and its marker starts at 8.
    if (fileName.size() <= suffix || fileName.find('/') != std::string::npos) return false;
    const std::size_t marker = fileName.size() - suffix;
    if (fileName.compare(marker, kTempMarkerLength, kTempMarker) != 0) return false;
    for (std::size_t i = marker + kTempMarkerLength; i < fileName.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(fileName[i]))) return false;
    }
    return true;
}

int removeAtomicWriteLeftovers(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    // If the folder cannot be opened the walk is empty and the result is 0. Folders below it are
    // not entered.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (!isAtomicWriteLeftover(entry.path().filename().string())) continue;
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        if (fs::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

}  // namespace plat
