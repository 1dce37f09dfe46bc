/*
 * Tests the way from a font name and size to a picture of the text: finding the font file, drawing
 * the glyphs, and keeping fonts open for reuse. No device or scene is needed, but the results
 * depend on the fonts installed on the machine. Sizes are mostly checked against loose bounds
 * rather than exact values. Open fonts are shared between tests, so the test that counts them
 * releases them first.
 */
#include "plat/render/TextRaster.h"

#include <gtest/gtest.h>

#include <algorithm>

using plat::Image;

TEST(TextRaster, ArialResolvesToLiberationSans) {
    const std::string file = plat::resolveFontFile("Arial");
    EXPECT_NE(file.find("LiberationSans"), std::string::npos) << file;
    // Anything unknown still gets a usable font file.
    const std::string other = plat::resolveFontFile("No Such Family Anywhere");
    EXPECT_FALSE(other.empty());
    // An existing file resolves to itself, while a path to a missing file gives an empty string
    // and not the fallback that an unknown family name gets.
    EXPECT_EQ(plat::resolveFontFile(file), file);
    EXPECT_EQ(plat::resolveFontFile("/no/such/font.ttf"), "");
}

TEST(TextRaster, RendersWhiteGlyphsWithCoverageInAlpha) {
    Image img;
    ASSERT_TRUE(plat::renderText("Arial", 24, "Hello 12", img));
    EXPECT_TRUE(img.hasAlpha());
    // About half an em per character for this face.
    EXPECT_GT(img.getWidth(), 8 * 24 / 4);
    EXPECT_LT(img.getWidth(), 8 * 24);
    EXPECT_GE(img.getHeight(), 24);
    EXPECT_LT(img.getHeight(), 24 * 2);
    ASSERT_EQ(img.getDataLen(), static_cast<std::size_t>(img.getWidth()) * img.getHeight() * 4);
    int covered = 0, solid = 0;
    for (std::size_t i = 0; i < img.getDataLen(); i += 4) {
        const unsigned char* p = img.getData() + i;
        if (p[3] > 0) ++covered;
        if (p[3] == 255) {
            ++solid;
            EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "opaque pixels are white";
        }
    }
    const int total = img.getWidth() * img.getHeight();
    EXPECT_GT(covered, total / 20);
    EXPECT_LT(covered, total);  // gaps between and inside letters
    EXPECT_GT(solid, 0);

    // A longer text is wider, a bigger size is taller.
    Image longer, bigger;
    ASSERT_TRUE(plat::renderText("Arial", 24, "Hello 12345", longer));
    ASSERT_TRUE(plat::renderText("Arial", 48, "Hello 12", bigger));
    EXPECT_GT(longer.getWidth(), img.getWidth());
    EXPECT_EQ(longer.getHeight(), img.getHeight());
    EXPECT_GT(bigger.getHeight(), img.getHeight());
}

TEST(TextRaster, EmptyTextSucceedsWithALineHighZeroWideBox) {
    Image img;
    ASSERT_TRUE(plat::renderText("Arial", 20, "", img));
    EXPECT_EQ(img.getWidth(), 0);
    EXPECT_GT(img.getHeight(), 0);
    // A failed render leaves an empty image too, so only the return value tells the two cases
    // apart.
    EXPECT_TRUE(img.isEmpty());
}

TEST(TextRaster, FailsCleanlyWithoutAFont) {
    Image img;
    // Starts with a filled image, so that the last check proves the failed call cleared it.
    ASSERT_TRUE(img.initWithPixels({1, 2, 3}, 1, 1, false));
    EXPECT_FALSE(plat::renderText("/no/such/font.ttf", 20, "x", img));
    EXPECT_TRUE(img.isEmpty());
}

TEST(TextRaster, FontsAreCachedByFileAndSize) {
    plat::releaseTextFonts();
    Image img;
    ASSERT_TRUE(plat::renderText("Arial", 16, "a", img));
    ASSERT_TRUE(plat::renderText("Arial", 16, "b", img));
    // The resolved path must find the font already opened under its family name.
    ASSERT_TRUE(plat::renderText(plat::resolveFontFile("Arial"), 16, "c", img));
    EXPECT_EQ(plat::openTextFontCount(), 1u);
    ASSERT_TRUE(plat::renderText("Arial", 17, "a", img));
    ASSERT_TRUE(plat::renderText("DejaVu Sans", 16, "a", img));
    // One file at sizes 16 and 17 plus a second font make three, provided DejaVu Sans resolves to
    // a file of its own.
    EXPECT_EQ(plat::openTextFontCount(), 3u);
    plat::releaseTextFonts();
    EXPECT_EQ(plat::openTextFontCount(), 0u);
    EXPECT_TRUE(plat::renderText("Arial", 16, "again", img));
}
