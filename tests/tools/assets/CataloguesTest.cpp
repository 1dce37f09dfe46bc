/*
 * Opens the protected catalogue texts at both scales and checks the records they hold. openText
 * gives the plain text, and parse turns it into sections, each a list of key and value maps, which
 * the tests look into with at(), so a missing key throws and fails the test. The package
 * catalogues are also compared with one exact line of text, and the icons of the games list are
 * decoded for their height.
 */
#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace restest;

namespace {

using Record = std::map<std::string, std::string>;
using Sections = std::map<std::string, std::vector<Record>>;

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    // Text of blanks alone has no first character to start from and gives an empty string; a
    // trailing carriage return counts as blank too, so CRLF lines read alike.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Enough of the record text format to check what the tool writes: "Name{", records of
// comma-separated key=value pairs, "}".
Sections parse(const std::string& text) {
    Sections out;
    std::istringstream in(text);
    std::string line, open;
    std::vector<Record> records;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty()) continue;
        if (line == "}") {
            // A section is stored when its closing brace comes, so one left open is missing from
            // the result, and a later section of the same name replaces an earlier one.
            out[open] = records;
            open.clear();
            records.clear();
        } else if (open.empty() && line.back() == '{') {
            open = trim(line.substr(0, line.size() - 1));
        } else if (!open.empty()) {
            Record r;
            std::istringstream pieces(line);
            std::string piece;
            while (std::getline(pieces, piece, ',')) {
                // The first = splits the piece, so a value may hold more of them; url= keeps its
                // key with an empty value, and a piece without = is dropped.
                const auto eq = piece.find('=');
                if (eq != std::string::npos)
                    r[trim(piece.substr(0, eq))] = trim(piece.substr(eq + 1));
            }
            records.push_back(r);
        }
    }
    return out;
}

std::string openText(const std::string& path) {
    Bytes bytes = readFile(path);
    EXPECT_TRUE(openContainer(bytes)) << path;
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(CataloguesTest, ShippedPackageCataloguesListTheBuiltinPackage) {
    for (int scale = 1; scale <= 2; ++scale)
        for (const char* file : {"package.txt.cpt", "Info/remotepackage.txt.cpt"}) {
            const std::string text = openText(resourceDir(scale) + file);
            // The writer's own layout of a package line: a tab, then the keys in order.
            EXPECT_NE(
                text.find("\tid=1,name=builtin,count=24,version=1,price=0,location=memory,url=\n"),
                std::string::npos)
                << file;
            const Sections s = parse(text);
            ASSERT_EQ(s.count("Package"), 1u) << file;
            ASSERT_EQ(s.at("Package").size(), 1u) << file;
            const Record& r = s.at("Package")[0];
            EXPECT_EQ(r.at("name"), "builtin");
            EXPECT_EQ(r.at("location"), "memory");
            EXPECT_EQ(r.at("count"), "24");
            ASSERT_EQ(s.count("Info"), 1u) << file;
            // atoi gives 0 for text that is no number, so this refuses that as well as a zero
            // version.
            EXPECT_GT(std::atoi(s.at("Info")[0].at("version").c_str()), 0) << file;
        }
}

TEST(CataloguesTest, MoreGamesListHasHttpsLinksAndIconsOfOneHeight) {
    for (int scale = 1; scale <= 2; ++scale) {
        const Sections s = parse(openText(resourceDir(scale) + "zzz.txt.cpt"));
        ASSERT_EQ(s.count("Games"), 1u);
        ASSERT_GE(s.at("Games").size(), 3u);
        ASSERT_EQ(s.count("Info"), 1u);
        EXPECT_EQ(s.at("Info")[0].at("random"), "0");
        int height = -1;
        for (const Record& game : s.at("Games")) {
            EXPECT_FALSE(game.at("name").empty());
            // rfind limited to position 0 tests only the start of the string.
            EXPECT_EQ(game.at("url").rfind("https://", 0), 0u) << game.at("url");
            const std::string icon = game.at("icon");
            EXPECT_EQ(icon.find('/'), std::string::npos) << icon;
            Decoded d;
            ASSERT_TRUE(decodeJpeg(readFile(resourceDir(scale) + icon), d)) << icon;
            // Rows are as high as the first icon, and all of them fit the 1024 atlas.
            if (height < 0) height = d.height;
            EXPECT_EQ(d.height, height) << icon;
            EXPECT_EQ(d.height, 64 * scale) << icon;
        }
    }
}
