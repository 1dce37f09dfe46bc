/*
 * Checks a view that edits an image's pixels in place: looking up rows, setting alpha in a
 * rectangle, stamping masks in several orientations and shading edges. Pictures are drawn from
 * strings, changed through the view, then read back and compared with tables of expected values. A
 * view made with four zeros covers the whole picture; the last test uses a smaller one. Stamps
 * depend on order, because they write only pixels whose alpha is still 255.
 */
#include "pictures/ImageHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/Image.h"

namespace {

using Alphas = std::vector<std::string>;

// An RGBA picture of grey 100 whose alpha is given one row a string, a digit a pixel:
// '.' 0, 'h' 128, '#' 255.
void Fill(CImage& image, const Alphas& rows, unsigned char grey = 100) {
    // The first string sets the width, so there must be at least one row and the others must not
    // be shorter.
    const int h = int(rows.size()), w = int(rows[0].size());
    plat::PixelBuffer px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(std::size_t(y) * w + x) * 4];
            // Colour is written even where alpha is 0, so a test can see whether an operation
            // touched the colour of transparent pixels.
            p[0] = p[1] = p[2] = grey;
            const char c = rows[y][x];
            p[3] = c == '#' ? 255 : c == 'h' ? 128 : 0;
        }
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(image.initWithPixels(std::move(px), w, h, true));
}

void Opaque(CImage& image, int w, int h, unsigned char grey = 100) {
    Fill(image, Alphas(h, std::string(w, '#')), grey);
}

// Four bytes a pixel with alpha last: in a picture 5 wide, (1, 1) is at (1 * 5 + 1) * 4 + 3 = 27.
// Coordinates are not checked.
int AlphaAt(const CImage& image, int x, int y) {
    return image.getData()[(std::size_t(y) * image.getWidth() + x) * 4 + 3];
}
// Red can stand for the grey level, since Fill gives the three colour bytes the same value.
int RedAt(const CImage& image, int x, int y) {
    return image.getData()[(std::size_t(y) * image.getWidth() + x) * 4];
}

std::vector<std::vector<int>> AlphaGrid(const CImage& image) {
    std::vector<std::vector<int>> grid(image.getHeight(), std::vector<int>(image.getWidth()));
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) grid[y][x] = AlphaAt(image, x, y);
    return grid;
}

// A 3 x 2 mask with alphas a b c over d e f.
constexpr int a = 11, b = 22, c = 33, d = 44, e = 55, f = 66;
// Six different values show exactly where each mask pixel lands. None is 255, so a pixel stamped
// with one of them no longer counts as opaque.
void Mask3x2(CImage& mask) {
    plat::PixelBuffer px(3 * 2 * 4, 255);
    const int values[6] = {a, b, c, d, e, f};
    for (int i = 0; i < 6; ++i) px[i * 4 + 3] = static_cast<unsigned char>(values[i]);
    ASSERT_TRUE(mask.initWithPixels(std::move(px), 3, 2, true));
}

constexpr int O = 255;  // left opaque

}  // namespace

// The row count may be passed as null. Rows 0 to 2 exist here, so both 3 and -1 must give null
// instead of a pointer outside the pixels.
TEST(ImageHelper, GetLineGivesRowsInsideTheViewOnly) {
    CImage image;
    Opaque(image, 5, 3);
    ImageHelper view(&image, 0, 0, 0, 0);
    int count = 0;
    EXPECT_EQ(view.GetLine(0, &count), image.getData());
    EXPECT_EQ(count, 5);
    EXPECT_EQ(view.GetLine(2, nullptr), image.getData() + 2 * 5 * 4);
    EXPECT_EQ(view.GetLine(3, nullptr), nullptr);
    EXPECT_EQ(view.GetLine(-1, nullptr), nullptr);
}

// The two kinds of overhang differ: a negative origin cancels the whole call, while a rectangle
// too large is trimmed. The 9 x 9 one at (2, 1) clears columns 2 and 3 of rows 1 and 2.
TEST(ImageHelper, AlphaSetIsCutAtTheEdgesAndRefusesNegativeOrigins) {
    struct Case {
        int x, y, w, h;
        Alphas want;
    } cases[] = {
        {1, 1, 2, 1, {"####", "#..#", "####"}},
        {-1, 0, 3, 3, {"####", "####", "####"}},
        {0, -1, 3, 3, {"####", "####", "####"}},
        // Past the right and bottom edges: cut there, nothing wraps into the next row.
        {2, 1, 9, 9, {"####", "##..", "##.."}},
    };
    for (const Case& k : cases) {
        CImage image, want;
        Opaque(image, 4, 3);
        Fill(want, k.want);
        ImageHelper(&image, 0, 0, 0, 0).AlphaSet(k.x, k.y, k.w, k.h, 0);
        EXPECT_EQ(AlphaGrid(image), AlphaGrid(want)) << k.x << "," << k.y;
        EXPECT_EQ(RedAt(image, 3, 2), 100) << "colour is not touched";
    }
}

TEST(ImageHelper, StampsFollowTheirOrientation) {
    using Stamp = void (ImageHelper::*)(const CImage*, int, int);
    // The negative stamps write 255 minus the mask's alpha, so a = 11 becomes 244.
    const int n = 255;
    struct Case {
        const char* name;
        Stamp stamp;
        // Row 0 and column 0 must stay opaque in each table. For the turned stamps so must column
        // 3, as the 3 x 2 mask then covers two columns and three rows.
        std::vector<std::vector<int>> want;  // 4 x 4 picture, stamped at (1, 1)
    } cases[] = {
        {"U", &ImageHelper::AlphaMask2U, {{O, O, O, O}, {O, a, b, c}, {O, d, e, f}, {O, O, O, O}}},
        {"D", &ImageHelper::AlphaMask2D, {{O, O, O, O}, {O, d, e, f}, {O, a, b, c}, {O, O, O, O}}},
        // Transposed: two columns, three rows.
        {"L", &ImageHelper::AlphaMask2L, {{O, O, O, O}, {O, a, d, O}, {O, b, e, O}, {O, c, f, O}}},
        // The mask's first row becomes the rightmost column.
        {"R", &ImageHelper::AlphaMask2R, {{O, O, O, O}, {O, d, a, O}, {O, e, b, O}, {O, f, c, O}}},
        {"NegU",
         &ImageHelper::AlphaMaskNeg2U,
         {{O, O, O, O}, {O, n - a, n - b, n - c}, {O, n - d, n - e, n - f}, {O, O, O, O}}},
        {"NegD",
         &ImageHelper::AlphaMaskNeg2D,
         {{O, O, O, O}, {O, n - d, n - e, n - f}, {O, n - a, n - b, n - c}, {O, O, O, O}}},
        {"NegL",
         &ImageHelper::AlphaMaskNeg2L,
         {{O, O, O, O}, {O, n - a, n - d, O}, {O, n - b, n - e, O}, {O, n - c, n - f, O}}},
        {"NegR",
         &ImageHelper::AlphaMaskNeg2R,
         {{O, O, O, O}, {O, n - d, n - a, O}, {O, n - e, n - b, O}, {O, n - f, n - c, O}}},
    };
    CImage mask;
    Mask3x2(mask);
    for (const Case& k : cases) {
        CImage image;
        Opaque(image, 4, 4);
        ImageHelper view(&image, 0, 0, 0, 0);
        (view.*k.stamp)(&mask, 1, 1);
        EXPECT_EQ(AlphaGrid(image), k.want) << k.name;
    }
}

// The picture has two opaque pixels, under c and d of the mask. They become 33 and 44, or 222 and
// 211 when inverted; alphas 0 and 128 stay as they are.
TEST(ImageHelper, StampsWriteOnlyOpaquePixels) {
    CImage mask;
    Mask3x2(mask);
    for (bool inverted : {false, true}) {
        CImage image;
        Fill(image, {".h#", "#h."});
        ImageHelper view(&image, 0, 0, 0, 0);
        if (inverted) {
            view.AlphaMaskNeg2U(&mask, 0, 0);
        } else {
            view.AlphaMask2U(&mask, 0, 0);
        }
        const int cut = inverted ? 255 - c : c, first = inverted ? 255 - d : d;
        EXPECT_EQ(AlphaGrid(image),
                  (std::vector<std::vector<int>>{{0, 128, cut}, {first, 128, 0}}));
    }
}

TEST(ImageHelper, TheFirstStampThatCutsAPixelDecidesIt) {
    CImage mask;
    Mask3x2(mask);
    CImage image;
    Opaque(image, 3, 2);
    ImageHelper view(&image, 0, 0, 0, 0);
    view.AlphaMask2U(&mask, 0, 0);
    // After the first stamp no pixel has alpha 255 any more, so this one finds nothing to write.
    view.AlphaMaskNeg2U(&mask, 0, 0);
    EXPECT_EQ(AlphaGrid(image), (std::vector<std::vector<int>>{{a, b, c}, {d, e, f}}));

    // A fully open mask leaves every pixel for the next stamp.
    CImage open;
    Opaque(open, 3, 2);
    CImage again;
    Opaque(again, 3, 2);
    ImageHelper second(&again, 0, 0, 0, 0);
    // Stamping 255 onto 255 leaves the pixels opaque, so the flipped stamp that follows applies in
    // full.
    second.AlphaMask2U(&open, 0, 0);
    second.AlphaMask2D(&mask, 0, 0);
    EXPECT_EQ(AlphaGrid(again), (std::vector<std::vector<int>>{{d, e, f}, {a, b, c}}));
}

TEST(ImageHelper, StampsAreClippedAndRefuseNegativeOriginsOrMasksWithoutAlpha) {
    CImage mask;
    Mask3x2(mask);
    CImage rgb;
    // Three bytes a pixel and no alpha flag: a mask without alpha has nothing to stamp, and the
    // picture must stay opaque.
    ASSERT_TRUE(rgb.initWithPixels(plat::PixelBuffer(3 * 2 * 3, 0), 3, 2, false));
    struct Case {
        const char* name;
        const CImage* mask;
        int x, y;
        std::vector<std::vector<int>> want;
    } cases[] = {
        {"right and bottom edges", &mask, 2, 2, {{O, O, O}, {O, O, O}, {O, O, a}}},
        {"negative x", &mask, -1, 0, {{O, O, O}, {O, O, O}, {O, O, O}}},
        {"negative y", &mask, 0, -1, {{O, O, O}, {O, O, O}, {O, O, O}}},
        {"no alpha", &rgb, 0, 0, {{O, O, O}, {O, O, O}, {O, O, O}}},
    };
    for (const Case& k : cases) {
        CImage image;
        Opaque(image, 3, 3);
        // At (2, 2) in a 3 x 3 picture just the mask's first pixel, a, fits. A negative origin
        // drops the stamp instead of shifting the mask.
        ImageHelper(&image, 0, 0, 0, 0).AlphaMask2U(k.mask, k.x, k.y);
        EXPECT_EQ(AlphaGrid(image), k.want) << k.name;
    }
}

// The table reads along diagonals going down and right. From (0, 0) the changes are +20, +40, -20,
// -20. The shorter one from (2, 0) overlaps in the middle: +20, then +40 - 20 = +20, then -20.
// From (3, 0) two pixels take both rims: +20 - 20 = 0 and +40 - 20 = +20.
TEST(ImageHelper, CreateEdgeOnAnOpaquePictureLightsTheDiagonalsStartsAndDarkensTheirEnds) {
    // Change of every pixel of a 5 x 4 opaque picture of grey 100 with a rim of 2.
    const int want[4][5] = {
        {+20, +20, +20, 0, +20},
        {+20, +40, +40, +20, +20},
        {0, +20, -20, -20, -20},
        {+20, +20, -20, -20, -20},
    };
    CImage image;
    Opaque(image, 5, 4);
    ImageHelper(&image, 0, 0, 0, 0).CreateEdge(2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const unsigned char* p = image.getData() + (y * 5 + x) * 4;
            EXPECT_EQ(p[0] - 100, want[y][x]) << x << "," << y;
            EXPECT_EQ(p[1], p[0]);
            EXPECT_EQ(p[2], p[0]);
            EXPECT_EQ(p[3], 255);
        }

    // Each change is clamped as it is made: light then dark on a bright pixel ends below it.
    CImage bright;
    Opaque(bright, 5, 4, 250);
    ImageHelper(&bright, 0, 0, 0, 0).CreateEdge(2);
    // 250 + 20 stops at 255, and 255 - 20 gives 235. Clamping only the final sum would have left
    // 250.
    EXPECT_EQ(RedAt(bright, 3, 0), 235);
    EXPECT_EQ(RedAt(bright, 1, 1), 255);
    CImage dark;
    Opaque(dark, 5, 4, 10);
    ImageHelper(&dark, 0, 0, 0, 0).CreateEdge(2);
    // 10 - 20 would fall below zero, so it stops at 0 and does not wrap round to a bright value.
    EXPECT_EQ(RedAt(dark, 3, 3), 0);
}

TEST(ImageHelper, CreateEdgeFollowsTheAlphaOutlineOfAShape) {
    CImage image;
    Fill(image, {
                    "......",
                    "..##..",
                    ".####.",
                    ".#hh#.",
                    "......",
                });
    // CreateEdge works in place, so the old bytes are copied first. Changes are measured against
    // this copy, and alpha must equal it.
    const std::vector<unsigned char> before(image.getData(), image.getData() + image.getDataLen());
    ImageHelper(&image, 0, 0, 0, 0).CreateEdge(2);
    // Change of each pixel: half-transparent pixels count as part of the shape; a run of two
    // or three pixels gets both rims.
    const int want[5][6] = {
        {0, 0, 0, 0, 0, 0},
        {0, 0, +20, +20 - 20, 0, 0},
        {0, +20 - 20, +20 - 20, +40 - 20, +40 - 20, 0},
        {0, +20 - 20, +40 - 20, +40 - 20, -20, 0},
        {0, 0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const std::size_t i = (std::size_t(y) * 6 + x) * 4;
            EXPECT_EQ(int(image.getData()[i]) - before[i], want[y][x]) << x << "," << y;
            EXPECT_EQ(image.getData()[i + 3], before[i + 3])
                << "alpha changed at " << x << "," << y;
        }
}

// With no pixel in any shape there is no edge to shade, even for a rim as wide as the picture is
// high. Colour bytes are compared too, so hidden changes under alpha 0 would show.
TEST(ImageHelper, CreateEdgeOnATransparentPictureChangesNothing) {
    CImage image;
    Fill(image, Alphas(4, "....."));
    const std::vector<unsigned char> before(image.getData(), image.getData() + image.getDataLen());
    ImageHelper(&image, 0, 0, 0, 0).CreateEdge(4);
    EXPECT_EQ(std::vector<unsigned char>(image.getData(), image.getData() + image.getDataLen()),
              before);
}

// View coordinates start at the view's corner: its row 0 begins at picture pixel (1, 1), which is
// (5 + 1) * 4 = 24 bytes in. Row 2 is refused although the picture has more rows.
TEST(ImageHelper, ASmallerViewCountsFromItsCornerAndStopsAtItsEdges) {
    CImage image;
    Opaque(image, 5, 4);
    ImageHelper view(&image, 1, 1, 3, 2);
    int count = 0;
    EXPECT_EQ(view.GetLine(0, &count), image.getData() + (5 + 1) * 4);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(view.GetLine(2, nullptr), nullptr);
    // Position (1, 0) in the view is (2, 1) in the picture. The 9 x 9 request is cut to columns 2
    // and 3 of rows 1 and 2, so column 4 stays opaque though it lies inside the image.
    view.AlphaSet(1, 0, 9, 9, 0);
    CImage want;
    Fill(want, {"#####", "##..#", "##..#", "#####"});
    EXPECT_EQ(AlphaGrid(image), AlphaGrid(want));
}
