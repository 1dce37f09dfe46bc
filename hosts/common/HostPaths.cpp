#include "HostPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace hostkit {

namespace fs = std::filesystem;

namespace {

std::string xdgFolder(const char* variable, const char* fallbackBelowHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return asFolder(std::string(value) + "/tessarion");
    const char* home = std::getenv("HOME");
    const std::string base = home && home[0] == '/' ? home : "/tmp";
    return asFolder(base + "/" + fallbackBelowHome + "/tessarion");
}

bool isUserId(const std::string& id) {
    if (id.size() != 32) return false;
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool readRandom(unsigned char* out, std::size_t size) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return done == size;
}

bool writeAtomically(const std::string& path, const std::string& content) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ok = ::fchmod(fd, 0600) == 0 && ok;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

HostPaths defaultHostPaths() {
    return {xdgFolder("XDG_DATA_HOME", ".local/share"), xdgFolder("XDG_CONFIG_HOME", ".config")};
}

std::string asFolder(const std::string& dir) {
    if (dir.empty()) return dir;
    std::error_code ec;
    std::string out = fs::absolute(dir, ec).lexically_normal().string();
    if (ec) out = dir;
    if (out.back() != '/') out += '/';
    return out;
}

bool makeFolders(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

std::string loadOrCreateUserId(const std::string& configDir) {
    const std::string path = configDir + "user-id";
    {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id) && isUserId(id)) return id;
    }
    unsigned char bytes[16];
    if (!readRandom(bytes, sizeof bytes)) return {};
    static const char digits[] = "0123456789abcdef";
    std::string id;
    for (const unsigned char b : bytes) {
        id += digits[b >> 4];
        id += digits[b & 15];
    }
    makeFolders(configDir);
    writeAtomically(path, id + "\n");
    return id;
}

}  // namespace hostkit
