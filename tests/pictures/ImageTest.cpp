/*
 * Covers loading a picture from its protected or plain file, copying the protected content out,
 * and making a texture and sprites from the pixels. The tests build JPEG and PNG bytes in memory,
 * seal them into a container where needed, write them to a temporary folder and load them by name
 * without the ".cpt" ending. Solid colours tell which file was read, and captured log lines show
 * how failures are reported. Resource paths, the popup switch and the write interrupt are shared
 * settings, so the fixture puts them back after each test.
 */
#include "pictures/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "ImageFixtures.h"
#include "LogCapture.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "plat/core/AutoreleasePool.h"
#include "plat/graph/Sprite.h"
#include "plat/render/Texture.h"
#include "plat/system/AtomicFile.h"
#include "plat/system/FileUtils.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The two colours differ by 210 in red and in blue, far beyond the tolerance of pixelIs, so a
// match identifies the file that was loaded.
const fixtures::Rgb kRed{230, 20, 20};
const fixtures::Rgb kBlue{20, 20, 230};

Bytes solidJpeg(int w, int h, fixtures::Rgb colour) {
    return fixtures::makeJpeg(w, h, [colour](int, int) { return colour; });
}

Bytes seal(const Bytes& payload) { return Crypt::SealContainer(payload, Crypt::ContainerKey()); }

// Works on its own copy, so the caller's bytes stay whole. The drop must not exceed the size,
// because the subtraction is unsigned and would wrap to a huge length.
Bytes cut(Bytes bytes, std::size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// Changes one bit in the middle and keeps the length, so the damage cannot be noticed by size
// alone. The input must not be empty.
Bytes flipped(Bytes bytes) {
    bytes[bytes.size() / 2] ^= 0x10;
    return bytes;
}

::testing::AssertionResult pixelIs(const CImage& image, int x, int y, fixtures::Rgb want) {
    // The offset uses the picture's own bytes per pixel, so the same check serves RGB and RGBA. In
    // a 16 wide RGB picture pixel (8, 6) starts at byte (6 * 16 + 8) * 3 = 312.
    const unsigned char* p =
        image.getData() + (std::size_t(y) * std::size_t(image.getWidth()) + std::size_t(x)) *
                              std::size_t(image.bytesPerPixel());
    if (std::abs(p[0] - want.r) <= 8 && std::abs(p[1] - want.g) <= 8 &&
        std::abs(p[2] - want.b) <= 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0])
                                         << ", " << int(p[1]) << ", " << int(p[2]);
}

// Saves the resource root, directory and popup switch, then restores the saved values rather than
// fixed defaults. Tear-down also clears the write interrupt, in case a test stopped early on a
// failed assertion, and drains the pool so that autoreleased objects do not carry over into the
// next test's reference counts.
class CImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot = plat::FileUtils::resourceRoot();
        savedDirectory = plat::FileUtils::resourceDirectory();
        savedPopup = plat::FileUtils::isPopupNotify();
        plat::FileUtils::setPopupNotify(false);
    }
    void TearDown() override {
        plat::FileUtils::setResourceRoot(savedRoot);
        plat::FileUtils::setResourceDirectory(savedDirectory);
        plat::FileUtils::setPopupNotify(savedPopup);
        plat::setAtomicWriteInterrupt(nullptr);
        plat::AutoreleasePool::instance().drain();
    }

    TempDir dir;
    std::string savedRoot, savedDirectory;
    bool savedPopup = true;
};

TEST_F(CImageTest, TheProtectedFormComesFirstAndThePlainOneOnlyWhenItCannotBeRead) {
    const Bytes red = solidJpeg(16, 12, kRed);
    const Bytes blue = solidJpeg(16, 12, kBlue);
    const Bytes none;
    struct Case {
        const char* what;
        Bytes protectedFile;  // empty: not there
        Bytes plainFile;
        bool loads;
        fixtures::Rgb shows;
    };
    // Where both files exist, the protected one is blue and the plain one red. The rows with a bad
    // protected file still supply a good plain one and expect failure: once the protected file is
    // there, its faults are final and the plain form is no substitute.
    const Case cases[] = {
        {"both forms", seal(blue), red, true, kBlue},
        {"protected only", seal(blue), none, true, kBlue},
        {"plain only, not deciphered", none, red, true, kRed},
        {"truncated protected file", cut(seal(blue), 3), red, false, {}},
        {"protected file cut by a block", cut(seal(blue), 8), red, false, {}},
        {"damaged protected file", flipped(seal(blue)), red, false, {}},
        {"protected file with nothing in it", seal(none), red, false, {}},
        {"protected file that is no picture", seal({1, 2, 3, 4, 5}), red, false, {}},
        {"plain file that is no picture", none, {1, 2, 3, 4, 5}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, because they all use the name 7.jpg and a file left from an
        // earlier row would change which form is found.
        TempDir here;
        const std::string name = here.path() + "7.jpg";
        if (!c.protectedFile.empty()) WriteBytes(name + ".cpt", c.protectedFile);
        if (!c.plainFile.empty()) WriteBytes(name, c.plainFile);
        CImage image;
        LogCapture log;
        ASSERT_EQ(image.Load(name.c_str()), c.loads);
        if (c.loads) {
            EXPECT_EQ(image.getWidth(), 16);
            EXPECT_EQ(image.getHeight(), 12);
            EXPECT_TRUE(pixelIs(image, 8, 6, c.shows));
            // Success must be silent, and failure must leave an empty picture, no texture and
            // exactly one log line.
            EXPECT_TRUE(log.lines().empty()) << log.all();
        } else {
            EXPECT_TRUE(image.isEmpty());
            EXPECT_EQ(image.GetTexture(), nullptr);
            EXPECT_EQ(log.lines().size(), 1u) << log.all();
        }
    }
}

TEST_F(CImageTest, AMissingPictureFailsWithOneLineNamingBothForms) {
    CImage image;
    LogCapture log;
    const std::string name = dir.path() + "3.jpg";
    EXPECT_FALSE(image.Load(name.c_str()));
    ASSERT_TRUE(log.isOneLine("pictures", {name + ".cpt or " + name})) << log.all();
    const std::string line = log.lines()[0].text;
    // Compares the tail of the line, so nothing may follow the plain name.
    EXPECT_EQ(line.substr(line.size() - name.size()), name);
    EXPECT_TRUE(image.isEmpty());
}

TEST_F(CImageTest, NamesAreResolvedInTheResourcesWithoutTheirHdSuffix) {
    plat::FileUtils::setResourceRoot(dir.path());
    plat::FileUtils::setResourceDirectory("large/");
    // "pics/1-hd.jpg" loses "-hd", gains the root and "large/", and is then tried with ".cpt",
    // which ends at this file. The second picture exists only in the plain form, so the same steps
    // are checked for both.
    dir.write("large/pics/1.jpg.cpt", seal(solidJpeg(8, 8, kBlue)));
    dir.write("large/pics/2.jpg", solidJpeg(8, 8, kRed));

    CImage image;
    ASSERT_TRUE(image.Load("pics/1-hd.jpg"));
    EXPECT_TRUE(pixelIs(image, 4, 4, kBlue));
    // A second load replaces the pixels.
    ASSERT_TRUE(image.Load("pics/2-hd.jpg"));
    EXPECT_TRUE(pixelIs(image, 4, 4, kRed));
    LogCapture log;
    EXPECT_FALSE(image.Load("pics/3.jpg"));
    // The picture still held the red pixels of the load before; a failed load must drop them
    // rather than leave the old content in place.
    EXPECT_TRUE(image.isEmpty());
    EXPECT_TRUE(log.isOneLine("pictures", {dir.path() + "large/pics/3.jpg.cpt"})) << log.all();
}

TEST_F(CImageTest, FormatAndLimitsReachTheDecoder) {
    // Left of x = 200 red, right of it blue; the lower rows of the blue half green.
    const Bytes wide = fixtures::makeJpeg(400, 350, [](int x, int y) {
        if (x < 200) return kRed;
        return y < 175 ? kBlue : fixtures::Rgb{20, 230, 20};
    });
    const Bytes small = solidJpeg(200, 200, kRed);
    // Two pixels of four bytes each; the alpha values are 40 and 80, which the end of the test
    // reads back.
    fixtures::PngLayout layout =
        fixtures::PngLayout::of(2, 1, 6, 8, {{10, 20, 30, 40, 50, 60, 70, 80}});
    const Bytes png = fixtures::makePng(layout);
    struct Case {
        const char* what;
        // A reference, so the byte vectors above must outlive the table.
        const Bytes& file;
        int format, limitW, limitH;
        int wantW, wantH, bytesPerPixel;
    };
    // A limit of 0 leaves the size alone. Otherwise each side becomes the smaller of picture and
    // limit: 400 x 350 under 300 x 200 gives 300 x 200, and 200 x 200 under 300 x 300 is not
    // enlarged.
    const Case cases[] = {
        {"JPEG as RGB", wide, 0, 0, 0, 400, 350, 3},
        {"JPEG to RGBA cut to 300 x 300", wide, 4, 300, 300, 300, 300, 4},
        {"JPEG to RGBA smaller than the limit", small, 4, 300, 300, 200, 200, 4},
        {"JPEG to RGBA, width and height apart", wide, 4, 300, 200, 300, 200, 4},
        {"PNG with alpha", png, 1, 0, 0, 2, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = dir.path() + "picture";
        WriteBytes(name + ".cpt", seal(c.file));
        CImage image;
        ASSERT_TRUE(image.Load(name.c_str(), c.format, c.limitW, c.limitH));
        EXPECT_EQ(image.getWidth(), c.wantW);
        EXPECT_EQ(image.getHeight(), c.wantH);
        EXPECT_EQ(image.bytesPerPixel(), c.bytesPerPixel);
        if (c.format == 4) {
            EXPECT_TRUE(image.hasAlpha());
            // The last byte of RGBA data is the alpha of the last pixel. JPEG carries no alpha, so
            // it must have been filled in as opaque.
            EXPECT_EQ(image.getData()[image.getDataLen() - 1], 255);
        }
    }

    // The crop keeps the top-left corner of the picture.
    CImage cropped;
    WriteBytes(dir.path() + "wide", wide);
    ASSERT_TRUE(cropped.Load((dir.path() + "wide").c_str(), 4, 300, 300));
    EXPECT_TRUE(pixelIs(cropped, 0, 0, kRed));
    EXPECT_TRUE(pixelIs(cropped, 299, 0, kBlue));
    // At (299, 299) x is past 200 and y past 175, so the green area is expected, while (299, 0) is
    // still in the blue rows.
    EXPECT_TRUE(pixelIs(cropped, 299, 299, {20, 230, 20}));

    CImage withAlpha;
    WriteBytes(dir.path() + "mask.png", png);
    ASSERT_TRUE(withAlpha.Load((dir.path() + "mask.png").c_str(), 1));
    // Bytes 3 and 7 are the alpha of the first and second pixel, here loaded from the plain file
    // instead of a sealed one.
    EXPECT_EQ(withAlpha.getData()[3], 40);
    EXPECT_EQ(withAlpha.getData()[7], 80);
}

TEST_F(CImageTest, CopyImageWritesThePlainContentOfTheProtectedFormOnly) {
    const Bytes jpeg = solidJpeg(10, 10, kBlue);
    struct Case {
        const char* what;
        const char* source;  // in the folder
        Bytes protectedFile;
        Bytes plainFile;
        const char* destination;
        bool copies;
    };
    // Unlike Load, copying keeps "-hd" in the source name and never turns to the plain file, even
    // when a good one lies beside a broken container.
    const Case cases[] = {
        {"protected picture", "1.jpg", seal(jpeg), {}, "out/1.jpg", true},
        {"the name is used as given", "2-hd.jpg", seal(jpeg), {}, "out/2.jpg", true},
        {"plain picture only", "3.jpg", {}, jpeg, "out/3.jpg", false},
        {"truncated protected file", "4.jpg", cut(seal(jpeg), 5), jpeg, "out/4.jpg", false},
        {"empty protected payload", "5.jpg", seal({}), jpeg, "out/5.jpg", false},
        {"destination folder missing", "6.jpg", seal(jpeg), {}, "nowhere/6.jpg", false},
    };
    // Only "out" is created, which is what makes the "nowhere" row fail.
    std::filesystem::create_directories(dir.path() + "out");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = dir.path() + c.source;
        if (!c.protectedFile.empty()) WriteBytes(source + ".cpt", c.protectedFile);
        if (!c.plainFile.empty()) WriteBytes(source, c.plainFile);
        const std::string destination = dir.path() + c.destination;
        LogCapture log;
        EXPECT_EQ(CImage::CopyImage(source.c_str(), destination.c_str()), c.copies);
        if (c.copies) {
            // The copy must equal the original JPEG byte for byte, so the content is written out
            // as it was sealed, not decoded and encoded again.
            EXPECT_EQ(ReadBytes(destination), jpeg);
        } else {
            EXPECT_FALSE(std::filesystem::exists(destination));
            EXPECT_EQ(log.lines().size(), 1u) << log.all();
        }
    }
}

TEST_F(CImageTest, CopyImageReplacesAnEarlierCopyWholeOrNotAtAll) {
    const std::string source = dir.path() + "1.jpg";
    const std::string destination = dir.path() + "copy.jpg";
    const Bytes jpeg = solidJpeg(10, 10, kRed);
    WriteBytes(source + ".cpt", seal(jpeg));
    WriteBytes(destination, {'o', 'l', 'd'});
    // Breaks the write off when half the data is out. The earlier file must survive that, so the
    // new content may not go straight into the destination.
    plat::setAtomicWriteInterrupt(
        [](plat::AtomicWriteStep at) { return at == plat::AtomicWriteStep::kHalfWritten; });
    {
        LogCapture log;
        EXPECT_FALSE(CImage::CopyImage(source.c_str(), destination.c_str()));
    }
    // The interrupt stays set until it is cleared, and would stop the second copy as well.
    plat::setAtomicWriteInterrupt(nullptr);
    EXPECT_EQ(ReadBytes(destination), (Bytes{'o', 'l', 'd'}));
    EXPECT_TRUE(CImage::CopyImage(source.c_str(), destination.c_str()));
    EXPECT_EQ(ReadBytes(destination), jpeg);
}

TEST_F(CImageTest, TheTextureIsMadeOnceAndOutlivesThePictureInItsSprites) {
    auto image = std::make_unique<CImage>();
    // Asking before anything is loaded is deliberate: the null result must not be remembered, as
    // the same object has to deliver a texture after Load.
    EXPECT_EQ(image->GetTexture(), nullptr) << "no pixels, no texture";
    EXPECT_EQ(image->CreateSprite(), nullptr);
    EXPECT_EQ(image->CreateSprite(plat::Rect(0, 0, 2, 2)), nullptr);

    const std::string name = dir.path() + "1.jpg";
    WriteBytes(name, solidJpeg(40, 30, kRed));
    ASSERT_TRUE(image->Load(name.c_str()));
    plat::Texture* texture = image->GetTexture();
    ASSERT_NE(texture, nullptr) << "a failed attempt does not stop the next one";
    EXPECT_EQ(image->GetTexture(), texture);
    EXPECT_EQ(texture->pixelsWide(), 40);
    EXPECT_EQ(texture->pixelsHigh(), 30);
    // References waiting in the pool would still be counted, so it is drained before the count is
    // read.
    plat::AutoreleasePool::instance().drain();
    EXPECT_EQ(texture->referenceCount(), 1u) << "the picture holds one reference";

    // Held through RefPtr so that the sprites survive the drain further down.
    plat::RefPtr<plat::Sprite> whole(image->CreateSprite());
    plat::RefPtr<plat::Sprite> part(image->CreateSprite(plat::Rect(10, 5, 20, 15)));
    ASSERT_TRUE(whole && part);
    EXPECT_EQ(whole->getTexture(), texture);
    EXPECT_EQ(part->getTexture(), texture);
    EXPECT_EQ(part->getContentSize().width, 20);
    EXPECT_EQ(part->getContentSize().height, 15);

    // Picture and two sprites held three references between them; destroying the picture leaves
    // two, and the texture stays usable through the sprites.
    image.reset();
    plat::AutoreleasePool::instance().drain();
    EXPECT_EQ(whole->getTexture()->referenceCount(), 2u) << "one reference a sprite";
    EXPECT_EQ(whole->getTexture()->pixelsWide(), 40);
}

}  // namespace
