#include "Output.h"

#include <cstdio>
#include <filesystem>

#include "plat/system/AtomicFile.h"

namespace assets {

Output::Output(std::string root) : m_root(std::move(root)) {
    if (!m_root.empty() && m_root.back() != '/') m_root += '/';
    // Made up front so writers on other threads never race to create the same folder.
    for (const char* dir :
         {"normal/builtin", "normal/Info", "large/builtin", "large/Info", "large/xlarge"}) {
        std::error_code ec;
        std::filesystem::create_directories(m_root + dir, ec);
    }
}

void Output::write(int scale, const std::string& name, const Bytes& bytes) {
    const std::filesystem::path path = m_root + directoryFor(scale) + name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (bytes.empty() || ec) {
        std::fprintf(stderr, "tessarion-assets: cannot write %s: %s\n", path.c_str(),
                     bytes.empty() ? "nothing to write" : ec.message().c_str());
        m_ok = false;
        return;
    }
    // The atomic writer says on stderr why it failed.
    if (!plat::writeFileAtomically(path.string(), bytes.data(), bytes.size())) m_ok = false;
}

void Output::writeBoth(const std::string& name, const Bytes& bytes) {
    write(1, name, bytes);
    write(2, name, bytes);
}

}  // namespace assets
