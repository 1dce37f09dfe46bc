#pragma once

#include <string>
#include <vector>

namespace catalogue {

// "--site DIR": the web page's files served at "/" beside the catalogue's requests, so the
// page and the catalogue it downloads from share one origin.

// Takes "--site DIR" out of args (args[0] is the program), leaving the other arguments in
// order; site stays empty when the option is absent. False with the reason in error when
// the value is missing, given twice or not a folder.
bool takeSiteOption(std::vector<std::string>& args, std::string& site, std::string& error);

// The page's folder, resolved once when it is opened.
class SiteFiles {
public:
    // An empty folder serves nothing.
    explicit SiteFiles(const std::string& folder);
    bool serves() const { return !m_root.empty(); }

    // The regular file below the folder that a decoded request path names ("/" and a path
    // ending in "/" name its index.html), resolved through any symlinks; empty when there is
    // none, when a piece is "." or "..", or when a symlink leads outside the folder.
    std::string find(const std::string& path) const;
    // The precompressed "FILE.gz" beside a file find() gave, under the same rules; empty
    // when there is none.
    std::string gzipBeside(const std::string& file) const;

private:
    // file (resolved) when it is a regular file below the folder, else empty.
    std::string below(const std::string& file) const;

    std::string m_root;  // resolved, without a trailing "/"
};

// The type a browser needs for a file of the page, by its extension.
const char* siteFileType(const std::string& file);

}  // namespace catalogue
