/*
 * Resolves a scale and a relative path beneath one fixed root, yielding a path only for an
 * existing regular file.
 */
#include "Content.h"

#include <filesystem>

namespace catalogue {

Content::Content(std::string root) : m_root(std::move(root)) {
    if (m_root.empty() || m_root.back() != '/') m_root += '/';
}

std::string Content::find(const std::string& scale, const std::string& relative) const {
    const std::string path = m_root + scale + "/" + relative;
    std::error_code ec;
    // With ec passed, a failed lookup gives false instead of throwing.
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

}  // namespace catalogue
