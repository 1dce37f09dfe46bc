// Every puzzle picture, built-in or offered by the catalogue server, cut on an 8 x 8 grid as
// the hardest levels cut it: a tile with no detail, or two tiles that look alike, turn the
// tile swap and rotation games into guesswork.
#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace restest;

namespace {

constexpr int kGrid = 8;
// Each tile is compared with the others as a grid of cell averages, which is about what a
// player sees of a tile a finger wide; the large pictures come to the same cells.
constexpr int kCells = 12;

// A tile whose luminance spread (standard deviation, 0 .. 255) stays below this reads as
// one flat colour: a gradient of sky or sea across a tile comes to 6 at most, a tile split
// by one clear edge between two shades 30 apart to about 15.
constexpr double kLeastSpread = 12;
// Two tiles whose cells differ by less than this on average (0 .. 255 a channel) are hard to
// tell apart at a glance: two tiles of one evenly lit sky, or of a few small stars on the
// night, come to 0 .. 6; tiles of leaded glass or tesserae in different places to 20 and more.
constexpr double kLeastDifference = 10;

struct Tile {
    double spread = 0;
    std::array<double, kCells * kCells * 3> cells{};
};

Tile measureTile(const Decoded& d, int tx, int ty) {
    const int x0 = tx * d.width / kGrid, x1 = (tx + 1) * d.width / kGrid;
    const int y0 = ty * d.height / kGrid, y1 = (ty + 1) * d.height / kGrid;
    Tile t;
    std::array<int, kCells * kCells> counts{};
    double sum = 0, squares = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = &d.pixels[(std::size_t(y) * d.width + x) * 3];
            const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += luma;
            squares += luma * luma;
            const int cell = (y - y0) * kCells / (y1 - y0) * kCells + (x - x0) * kCells / (x1 - x0);
            for (int c = 0; c < 3; ++c) t.cells[std::size_t(cell) * 3 + c] += p[c];
            ++counts[std::size_t(cell)];
        }
    const double n = double(x1 - x0) * (y1 - y0);
    t.spread = std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
    for (std::size_t i = 0; i < t.cells.size(); ++i) t.cells[i] /= counts[i / 3];
    return t;
}

double difference(const Tile& a, const Tile& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.cells.size(); ++i) sum += std::fabs(a.cells[i] - b.cells[i]);
    return sum / double(a.cells.size());
}

struct Measure {
    double leastSpread = 1e9;
    int flattest = 0;  // tile index, row by row
    double leastDifference = 1e9;
    int alikeA = 0, alikeB = 0;
};

Measure measure(const Decoded& d) {
    std::vector<Tile> tiles;
    for (int ty = 0; ty < kGrid; ++ty)
        for (int tx = 0; tx < kGrid; ++tx) tiles.push_back(measureTile(d, tx, ty));
    Measure m;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].spread < m.leastSpread) {
            m.leastSpread = tiles[i].spread;
            m.flattest = int(i);
        }
        for (std::size_t j = i + 1; j < tiles.size(); ++j) {
            const double diff = difference(tiles[i], tiles[j]);
            if (diff < m.leastDifference) {
                m.leastDifference = diff;
                m.alikeA = int(i);
                m.alikeB = int(j);
            }
        }
    }
    return m;
}

std::string tileName(int index) {
    return "tile (" + std::to_string(index % kGrid) + ", " + std::to_string(index / kGrid) + ")";
}

void expectDetailEverywhere(const Bytes& file, const std::string& name) {
    Bytes bytes = file;
    Decoded d;
    ASSERT_FALSE(bytes.empty()) << name << " is missing";
    ASSERT_TRUE(openContainer(bytes)) << name;
    ASSERT_TRUE(decodeJpeg(bytes, d)) << name;
    const Measure m = measure(d);
    EXPECT_GT(m.leastSpread, kLeastSpread) << name << ": " << tileName(m.flattest) << " is flat";
    EXPECT_GT(m.leastDifference, kLeastDifference)
        << name << ": " << tileName(m.alikeA) << " and " << tileName(m.alikeB) << " look alike";
}

}  // namespace

TEST(TileDetailTest, EveryBuiltinTileHasDetailAndNoTwoLookAlike) {
    for (int scale = 1; scale <= 2; ++scale)
        for (int i = 1; i <= 24; ++i) {
            const std::string name =
                resourceDir(scale) + "builtin/" + std::to_string(i) + ".jpg.cpt";
            expectDetailEverywhere(readFile(name), name);
        }
}

TEST(TileDetailTest, EveryDownloadableTileHasDetailAndNoTwoLookAlike) {
    const std::pair<const char*, int> packages[] = {
        {"NightSky", 16}, {"Reef", 12}, {"Summits", 16}, {"Mosaic", 12}};
    for (int scale = 1; scale <= 2; ++scale)
        for (const auto& [package, count] : packages) {
            const std::string archive = serverDir(scale) + "jigsaw/packages/" + package + ".zip";
            for (int i = 1; i <= count; ++i) {
                const std::string entry =
                    std::string(package) + "/" + std::to_string(i) + ".jpg.cpt";
                expectDetailEverywhere(readZipEntry(archive, entry), archive + ": " + entry);
            }
        }
}
