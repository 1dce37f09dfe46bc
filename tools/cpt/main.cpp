// tessarion-cpt: seals a file into the protected container or opens one back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "plat/system/AtomicFile.h"
#include "plat/system/Host.h"

namespace {

const char kUsage[] =
    "usage: tessarion-cpt [--user ID] seal IN OUT\n"
    "       tessarion-cpt [--user ID] open IN OUT\n"
    "  seal  writes the protected container of IN to OUT\n"
    "  open  writes the payload of the container IN to OUT\n"
    "  --user ID  use the key of save files of user ID instead of the container key\n";

void Fail(const std::string& message) {
    std::fprintf(stderr, "tessarion-cpt: %s\n", message.c_str());
}

std::string Describe(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Owns an open file descriptor.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads the whole file, refusing one longer than limit: by its size before anything is read,
// and by what arrives for a file without a size (a pipe) or one that grows meanwhile.
bool ReadBounded(const std::string& path, std::size_t limit, std::vector<unsigned char>& out) {
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        Fail(Describe("cannot open", path));
        return false;
    }
    const std::string tooLarge =
        path + " is too large: a container holds at most " + std::to_string(limit) + " bytes";
    const bool regular = S_ISREG(info.st_mode);
    if (regular && static_cast<std::uintmax_t>(info.st_size) > limit) {
        Fail(tooLarge);
        return false;
    }
    out.clear();
    if (regular) out.reserve(static_cast<std::size_t>(info.st_size));
    unsigned char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail(Describe("cannot read", path));
            return false;
        }
        if (static_cast<std::size_t>(got) > limit - out.size()) {
            Fail(tooLarge);
            return false;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
}

// Renaming over a device, a pipe or a link would silently put a regular file in its place,
// so only a regular file (or none) at OUT may be replaced.
bool MayReplace(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        Fail(Describe("cannot check", path));
        return false;
    }
    if (S_ISREG(info.st_mode)) return true;
    Fail("refusing to replace " + path + ": it is not a regular file");
    return false;
}

// The permissions a newly created file would get: rw for all, less the umask.
unsigned CreationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteOutput(const std::string& path, const std::vector<unsigned char>& bytes) {
    return plat::writeFileAtomically(path, bytes.data(), bytes.size(), CreationMode());
}

bool SameFile(const std::string& in, const std::string& out) {
    if (in == out) return true;
    struct stat a, b;
    if (::stat(in.c_str(), &a) != 0 || ::stat(out.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Seals or opens the file in into out under key; returns the exit status.
int Run(bool seal, const std::string& in, const std::string& out,
        const std::vector<unsigned char>& key, const std::string& keyName) {
    if (!MayReplace(out)) return 1;
    const std::size_t limit = seal ? Crypt::kMaxContainerPayload : Crypt::kMaxContainerLength;
    std::vector<unsigned char> data;
    if (!ReadBounded(in, limit, data)) return 1;
    if (seal) return WriteOutput(out, Crypt::SealContainer(data, key)) ? 0 : 1;
    if (!Crypt::OpenContainer(data, key)) {
        Fail(in + " is not a valid container for " + keyName +
             " (damaged, truncated or sealed with another key)");
        return 1;
    }
    return WriteOutput(out, data) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The atomic writer explains its failures through the log.
    plat::Host::setLogHandler([](const std::string&, const std::string& line) { Fail(line); });
    std::vector<std::string> args;
    bool userKey = false;
    std::string userId;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--user") {
            if (i + 1 >= argc) {
                Fail("--user needs an id");
                return 2;
            }
            userKey = true;
            userId = argv[++i];
        } else {
            args.push_back(arg);
        }
    }
    if (args.size() != 3 || (args[0] != "seal" && args[0] != "open")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const bool seal = args[0] == "seal";
    const std::string& in = args[1];
    const std::string& out = args[2];
    if (SameFile(in, out)) {
        Fail("refusing to overwrite the input " + in);
        return 2;
    }
    if (userKey)
        return Run(seal, in, out, Crypt::UserKey(userId), "the key of user \"" + userId + "\"");
    const auto& key = Crypt::ContainerKey();
    return Run(seal, in, out, std::vector<unsigned char>(key.begin(), key.end()),
               "the container key");
}
