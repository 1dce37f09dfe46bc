/*
 * Finds the files of a web page on disk and keeps each lookup inside one folder. The constructor
 * resolves that folder once; find and gzipBeside resolve a candidate with realpath and pass it to
 * below, which compares the real paths. Without a folder the lookups give an empty string.
 */
#include "SiteFiles.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace catalogue {

namespace {

std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    // realpath fails for a path that does not exist, so a missing file comes back as an empty
    // string.
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool hasDotPiece(const std::string& path) {
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        const std::string piece = path.substr(at, slash - at);
        // Whole pieces are compared, so a name such as "a..b" is still allowed.
        if (piece == "." || piece == "..") return true;
        at = slash + 1;
    }
    return false;
}

}  // namespace

bool takeSiteOption(std::vector<std::string>& args, std::string& site, std::string& error) {
    for (std::size_t i = 1; i < args.size();) {
        if (args[i] != "--site") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = "--site needs a value";
            return false;
        }
        // A non-empty site marks the option as seen, so the caller must pass it in empty.
        if (!site.empty()) {
            error = "--site is given twice";
            return false;
        }
        site = args[i + 1];
        std::error_code ec;
        if (!std::filesystem::is_directory(site, ec)) {
            error = "no site folder " + site;
            return false;
        }
        // i stays put, as the arguments after the pair have moved down to it.
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    }
    return true;
}

SiteFiles::SiteFiles(const std::string& folder) {
    if (!folder.empty()) m_root = resolved(folder);
}

std::string SiteFiles::find(const std::string& path) const {
    // A NUL would end the path early in c_str(), so another file than the one named would be
    // opened.
    if (m_root.empty() || path.empty() || path[0] != '/' || hasDotPiece(path) ||
        path.find('\0') != std::string::npos)
        return {};
    return below(resolved(m_root + path + (path.back() == '/' ? "index.html" : "")));
}

std::string SiteFiles::gzipBeside(const std::string& file) const {
    if (m_root.empty() || file.empty()) return {};
    return below(resolved(file + ".gz"));
}

std::string SiteFiles::below(const std::string& file) const {
    struct stat st;
    // The added "/" keeps siblings out: with the root "/srv/site", "/srv/site2/a" does not match.
    // An empty file, from a failed resolve, fails here too.
    if (file.compare(0, m_root.size() + 1, m_root + "/") != 0 || stat(file.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return {};
    return file;
}

const char* siteFileType(const std::string& file) {
    static const struct {
        const char* extension;
        const char* type;
    } kTypes[] = {
        // Browsers compile a module only when it comes as application/wasm.
        {".wasm", "application/wasm"}, {".js", "text/javascript"},    {".html", "text/html"},
        {".css", "text/css"},          {".json", "application/json"}, {".png", "image/png"},
        {".jpg", "image/jpeg"},        {".svg", "image/svg+xml"},     {".ico", "image/x-icon"},
        {".txt", "text/plain"},        {".zip", "application/zip"},
    };
    for (const auto& t : kTypes) {
        const std::string ext = t.extension;
        // The match is case-sensitive, and a name that is only an extension, such as ".js", gets
        // the fallback type.
        if (file.size() > ext.size() &&
            file.compare(file.size() - ext.size(), ext.size(), ext) == 0)
            return t.type;
    }
    return "application/octet-stream";
}

}  // namespace catalogue
