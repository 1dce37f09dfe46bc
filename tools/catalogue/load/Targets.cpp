/*
 * Turns folders on disk into the requests the load client sends, each paired with the bytes its
 * answer must carry. Both public functions walk a directory, derive a request path from each
 * file's place and hand it to add, which reads the body into memory. A file that does not open is
 * left out without a word, and a missing folder yields no targets.
 */
#include "Targets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace load {

namespace {

namespace fs = std::filesystem;

bool readWhole(const fs::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Stream buffer iterators leave the stream's state alone, so this is false for a file that did
    // not open, while an empty file counts as read.
    return bool(in) || in.eof();
}

void add(std::vector<Target>& list, const std::string& path, const fs::path& file) {
    Target t{path, {}};
    if (readWhole(file, t.body)) list.push_back(std::move(t));
}

bool isScale(const std::string& name) {
    return !name.empty() && name.size() <= 3 &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<Target> catalogueTargets(const std::string& content) {
    std::vector<Target> list;
    std::error_code ec;
    for (const auto& scale : fs::directory_iterator(content, ec)) {
        const std::string s = scale.path().filename().string();
        if (!isScale(s)) continue;
        const std::string q = "app=com.tessarion.jigsaw&os=android&scale=" + s;
        add(list, "/a_more.php?" + q + "&version=0", scale.path() / "more/more.zip");
        add(list, "/jigsaw/jigsaw.php?" + q + "&version=0", scale.path() / "jigsaw/info.zip");
        // With ec, a scale folder without packages gives an empty loop instead of an exception.
        for (const auto& p : fs::directory_iterator(scale.path() / "jigsaw/packages", ec))
            if (p.path().extension() == ".zip")
                add(list, "/jigsaw/file.php?" + q + "&name=" + p.path().stem().string(), p.path());
    }
    return list;
}

std::vector<Target> siteTargets(const std::string& site) {
    std::vector<Target> list;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(site, ec)) {
        if (!e.is_regular_file()) continue;
        const std::string relative = fs::relative(e.path(), site).generic_string();
        add(list, relative == "index.html" ? "/" : "/" + relative, e.path());
    }
    return list;
}

}  // namespace load
