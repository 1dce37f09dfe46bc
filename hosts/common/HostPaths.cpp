#include "HostPaths.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "plat/system/AtomicFile.h"
#include "plat/system/FileRead.h"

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
    // Asked for just these bytes: a stream on /dev/urandom fills a whole buffer, which the
    // browser's file system serves a byte at a time, and a first visit waited for it.
    return getentropy(out, size) == 0;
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
    plat::removeAtomicWriteLeftovers(configDir);
    {
        // The id, its newline, and room for a carriage return an editor may have added.
        constexpr std::size_t kMaxFileBytes = 34;
        std::vector<unsigned char> bytes;
        if (plat::readWholeFile(path, kMaxFileBytes, bytes, "user-id") ==
            plat::FileReadResult::kRead) {
            std::string id(bytes.begin(), bytes.end());
            id = id.substr(0, id.find_first_of("\r\n"));
            if (isUserId(id)) return id;
        }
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
    // The writer logs a failure; the id still serves this run.
    static_cast<void>(plat::writeFileAtomically(path, id + "\n", 0600));
    return id;
}

}  // namespace hostkit
