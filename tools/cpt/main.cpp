// tessarion-cpt: seals a file into the protected container or opens one back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/ContainerKey.h"
#include "foundation/Crypt.h"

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

bool ReadWhole(const std::string& path, std::vector<unsigned char>& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(Describe("cannot open", path));
        return false;
    }
    out.clear();
    unsigned char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail(Describe("cannot read", path));
            ::close(fd);
            return false;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
    ::close(fd);
    return true;
}

// Removes the temporary file unless the write went through.
class TempFile {
public:
    explicit TempFile(const std::string& target) {
        const std::size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        m_path = folder + "." + name + ".XXXXXX";
        m_fd = ::mkstemp(&m_path[0]);
    }
    ~TempFile() {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_kept) ::unlink(m_path.c_str());
    }
    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }
    void closeAndKeep() {
        ::close(m_fd);
        m_fd = -1;
        m_kept = true;
    }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_kept = false;
};

// Temporary file in the same folder, flushed to disk, then renamed over OUT, so OUT is
// either the old file or the complete new one.
bool WriteAtomically(const std::string& path, const unsigned char* data, std::size_t length) {
    TempFile temp(path);
    if (temp.fd() < 0) {
        Fail(Describe("cannot create a temporary file for", path));
        return false;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(temp.fd(), 0666 & ~mask);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t put = ::write(temp.fd(), data + done, length - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail(Describe("cannot write", temp.path()));
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    if (::fsync(temp.fd()) != 0) {
        Fail(Describe("cannot flush", temp.path()));
        return false;
    }
    if (::rename(temp.path().c_str(), path.c_str()) != 0) {
        Fail(Describe("cannot replace", path));
        return false;
    }
    temp.closeAndKeep();
    return true;
}

bool SameFile(const std::string& in, const std::string& out) {
    if (in == out) return true;
    struct stat a, b;
    if (::stat(in.c_str(), &a) != 0 || ::stat(out.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

int main(int argc, char** argv) {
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

    std::vector<unsigned char> data;
    if (!ReadWhole(in, data)) return 1;
    // The container lengths are ints; leave room for the checksum and trailer.
    if (data.size() > static_cast<std::size_t>(INT_MAX) - 16) {
        Fail(in + " is too large");
        return 1;
    }

    Crypt::bf codec;
    if (userKey) {
        const std::vector<unsigned char> key = Crypt::UserKey(userId);
        codec.SetKey(key.data(), static_cast<unsigned>(key.size()));
    } else {
        codec.SetKey(Crypt::ContainerKey().data(), Crypt::kContainerKeyLength);
    }

    if (seal) {
        const int n = static_cast<int>(data.size());
        std::vector<unsigned char> sealed(static_cast<std::size_t>(codec.GetEncryptLength(n)), 0);
        int length = 0;
        codec.Encrypt(data.data(), n, sealed.data(), length);
        return WriteAtomically(out, sealed.data(), static_cast<std::size_t>(length)) ? 0 : 1;
    }
    // Decrypt accepts an empty buffer, but an empty file is no container (those are >= 8 bytes).
    const int n = data.empty() ? -1 : codec.Decrypt(data.data(), static_cast<int>(data.size()));
    if (n < 0) {
        Fail(in + " is not a valid container for " +
             (userKey ? "the key of user \"" + userId + "\"" : std::string("the container key")) +
             " (damaged, truncated or sealed with another key)");
        return 1;
    }
    return WriteAtomically(out, data.data(), static_cast<std::size_t>(n)) ? 0 : 1;
}
