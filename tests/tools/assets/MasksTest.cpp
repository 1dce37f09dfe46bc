#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include "state/PuzzleData.h"

using namespace restest;

namespace {

struct MaskCase {
    std::string file;
    int pieces;
    int cell;
};

// The jigsaw crops a picture to n * (300 * scale / n) and cuts cells of 300 * scale / n;
// extra-large screens (always scale 2) double the layers and so the cell.
std::vector<MaskCase> maskCases() {
    std::vector<MaskCase> cases;
    for (int n : CPuzzleData::kPiecesBySize) {
        const std::string name = "masko" + std::to_string(n) + ".cpt";
        cases.push_back({resourceDir(1) + name, n, 300 / n});
        cases.push_back({resourceDir(2) + name, n, 600 / n});
        cases.push_back({resourceDir(2) + "xlarge/" + name, n, 2 * (600 / n)});
    }
    return cases;
}

}  // namespace

TEST(MasksTest, MasksAreProtectedPngsOfOneCellWithAlpha) {
    for (const MaskCase& m : maskCases()) {
        Bytes bytes = readFile(m.file);
        ASSERT_TRUE(openContainer(bytes)) << m.file;
        Decoded d;
        ASSERT_TRUE(decodePng(bytes, d)) << m.file;
        EXPECT_EQ(d.channels, 4) << m.file;
        EXPECT_EQ(d.width, m.cell) << m.file;
        EXPECT_EQ(d.height, m.cell) << m.file;
    }
    EXPECT_EQ(maskCases()[0].cell, 100);
    EXPECT_EQ(maskCases()[10].cell, 100);  // 6 pieces at scale 2
}

TEST(MasksTest, LayoutIsATopTabOverAnOpaqueOwnHalf) {
    for (const MaskCase& m : maskCases()) {
        Bytes bytes = readFile(m.file);
        Decoded d;
        ASSERT_TRUE(openContainer(bytes) && decodePng(bytes, d)) << m.file;
        const int c = d.width, h = c / 2;
        // The piece's own half is fully opaque.
        for (int y = h; y < c; ++y)
            for (int x = 0; x < c; ++x)
                ASSERT_EQ(d.alpha(x, y), 255) << m.file << " at " << x << "," << y;
        // Row 0 never shows and the corners of the neighbour's half stay clear, so the tab
        // touches neither the cell's border row nor its diagonal neighbours.
        int top = h, left = c, right = -1, partial = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < c; ++x) {
                const int a = d.alpha(x, y);
                if (a > 0) {
                    top = std::min(top, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
                partial += a > 0 && a < 255;
            }
        EXPECT_GE(top, 1) << m.file;
        EXPECT_GT(h - top, c / 5) << m.file << ": the tab is too shallow";
        EXPECT_GT(left, c / 4) << m.file;
        EXPECT_LT(right, c - c / 4) << m.file;
        EXPECT_NEAR(left + right, c - 1, 2) << m.file << ": the tab is off centre";
        // Smooth outline: the tab's border is anti-aliased.
        EXPECT_GT(partial, c / 4) << m.file;
        // The tab is solid where it meets the edge: the neck joins the piece. Below 24 pixels
        // a cell's neck is narrower than two pixels, so its anti-aliased middle is only
        // nearly opaque.
        EXPECT_GE(d.alpha(c / 2, h - 1), c < 24 ? 224 : 255) << m.file;
    }
}
