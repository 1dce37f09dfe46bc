#include "Output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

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
        std::fprintf(stderr, "tessarion-assets: cannot write %s\n", path.c_str());
        m_ok = false;
        return;
    }
    // Written beside the target and renamed, so a reader never sees half a file.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f.flush()) m_ok = false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::fprintf(stderr, "tessarion-assets: cannot write %s\n", path.c_str());
        m_ok = false;
    }
}

void Output::writeBoth(const std::string& name, const Bytes& bytes) {
    write(1, name, bytes);
    write(2, name, bytes);
}

}  // namespace assets
