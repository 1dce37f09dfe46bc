// Photos the test makes itself, packed through the files a player would name.
#include <gtest/gtest.h>

#include <filesystem>

#include "PackTestSupport.h"
#include "PackageMaker.h"
#include "PhotoFiles.h"
#include "TempDir.h"

namespace {

using packtest::near;
using packtest::pixelAt;
using photos::Rgb;

// Any two of these four differ by 190 or more in at least one channel (green and blue by 190 in
// b), far above the default tolerance of 40, so the losses of JPEG coding can't make one quarter
// pass for another.
constexpr Rgb kRed = {230, 30, 30};
constexpr Rgb kGreen = {30, 200, 30};
constexpr Rgb kBlue = {30, 30, 220};
constexpr Rgb kWhite = {245, 245, 245};

// Checks a square picture shows the four quarters, sampled inside each quarter.
void expectQuarters(const plat::Image& image, int side, Rgb tl, Rgb tr, Rgb bl, Rgb br,
                    const std::string& what, int tolerance = 40) {
    // A failed ASSERT returns from this helper alone, not from the test that called it. The size
    // comes first because the sample points below are worked out from side and would not fit a
    // picture of another size.
    ASSERT_EQ(image.getWidth(), side) << what;
    ASSERT_EQ(image.getHeight(), side) << what;
    // The middle of each quarter: for a side of 300, a is 75 and b is 225, both 75 pixels from the
    // borders between quarters, where scaling and JPEG coding blend the colours.
    const int a = side / 4, b = side * 3 / 4;
    const struct {
        int x, y;
        Rgb want;
        const char* where;
    } samples[] = {{a, a, tl, "top left"},
                   {b, a, tr, "top right"},
                   {a, b, bl, "bottom left"},
                   {b, b, br, "bottom right"}};
    for (const auto& s : samples)
        EXPECT_TRUE(near(pixelAt(image, s.x, s.y), s.want, tolerance))
            << what << " " << s.where << ": " << packtest::describe(pixelAt(image, s.x, s.y));
}

TEST(PackageMaker, EveryExifOrientationComesOutUpright) {
    // What the camera stored for a photo that shows red, green / blue, white when upright,
    // quarter by quarter (top left, top right, bottom left, bottom right); 5 to 8 were
    // stored on their side, so they are taller than wide.
    const struct {
        // Orientation 6 shows how to read a row: the camera stored green, white / red, blue. A
        // quarter turn clockwise brings the bottom left (red) to the top left, the top left
        // (green) to the top right, the top right (white) to the bottom right and the bottom right
        // (blue) to the bottom left, which is the upright photo.
        int orientation;
        Rgb tl, tr, bl, br;
    } cases[] = {
        {1, kRed, kGreen, kBlue, kWhite}, {2, kGreen, kRed, kWhite, kBlue},
        {3, kWhite, kBlue, kGreen, kRed}, {4, kBlue, kWhite, kRed, kGreen},
        {5, kRed, kBlue, kGreen, kWhite}, {6, kGreen, kWhite, kRed, kBlue},
        {7, kWhite, kGreen, kBlue, kRed}, {8, kBlue, kRed, kWhite, kGreen},
    };
    TempDir dir;
    std::vector<std::string> files;
    for (const auto& c : cases) {
        photos::JpegSpec spec;
        // Swapping the sides for 5 to 8 makes each photo 800 x 600 once it is upright.
        spec.width = c.orientation >= 5 ? 600 : 800;
        spec.height = c.orientation >= 5 ? 800 : 600;
        spec.colour = photos::quarters(spec.width, spec.height, c.tl, c.tr, c.bl, c.br);
        spec.orientation = c.orientation;
        // Even orientations get a big-endian EXIF block and odd ones a little-endian block, so one
        // run reads both byte orders.
        spec.bigEndianExif = c.orientation % 2 == 0;
        files.push_back(
            dir.write("turned-" + std::to_string(c.orientation) + ".jpg", photos::makeJpeg(spec)));
    }
    packtest::Notices notices;
    pack::MadePackage made;
    std::string why;
    ASSERT_TRUE(pack::makePackage("Turned", files, {1, 2}, notices, made, why)) << why;
    ASSERT_EQ(made.count, 8);
    // gtest evaluates the streamed message on failure alone, so front() is not reached while the
    // list is empty.
    EXPECT_TRUE(notices.lines.empty()) << notices.lines.front();
    // Files were added in the order 1 to 8, so picture i holds orientation i + 1. All eight must
    // look the same at both scales, whatever way they were stored.
    for (int scale : {1, 2})
        for (int i = 0; i < 8; ++i)
            expectQuarters(
                packtest::openPicture(made.scales[scale].pictures[std::size_t(i)]),
                pack::pictureSide(scale), kRed, kGreen, kBlue, kWhite,
                "orientation " + std::to_string(i + 1) + " at scale " + std::to_string(scale));
}

// A plain RGB photo without an EXIF block. The tests change single fields of the result, such as
// ink or progressive, before they encode it; width and height must stay as they are, since the
// colour function has already taken them in.
photos::JpegSpec quarterSpec(int w, int h) {
    photos::JpegSpec spec;
    spec.width = w;
    spec.height = h;
    spec.colour = photos::quarters(w, h, kRed, kGreen, kBlue, kWhite);
    return spec;
}

// Nine files go in and thin out in two stages: the listing goes by file name and keeps eight, then
// the packing opens those and keeps five, with a notice for each of the other three.
TEST(PackageMaker, AFolderOfMixedFilesKeepsThePicturesAndNamesEverySkippedFile) {
    TempDir dir;
    const std::string folder = dir.path() + "Holiday/";
    photos::JpegSpec grey = quarterSpec(900, 700);
    grey.ink = photos::Ink::kGrey;
    photos::JpegSpec cmyk = quarterSpec(700, 900);
    cmyk.ink = photos::Ink::kCmyk;
    photos::JpegSpec progressive = quarterSpec(1024, 768);
    progressive.progressive = true;
    // The left half of the PNG is transparent red, which must not show through.
    const int pw = 800, ph = 640;
    const pack::Bytes png = photos::makeRgbaPng(
        pw, ph, [](int x, int) { return x < pw / 2 ? kRed : kBlue; },
        [](int x, int) { return std::uint8_t(x < pw / 2 ? 0 : 255); });
    // Keeping the first 60 percent leaves the start of the JPEG intact, so the file still looks
    // like one. The reason expected below is therefore "truncated" and not "not a JPEG or PNG
    // picture".
    pack::Bytes truncated = photos::makeJpeg(quarterSpec(800, 600));
    truncated.resize(truncated.size() * 6 / 10);

    // The numbers in the names matter: the table of expected pictures below relies on files 01 to
    // 05 being packed in that order.
    dir.write("Holiday/01-grey.jpg", photos::makeJpeg(grey));
    dir.write("Holiday/02-cmyk.jpg", photos::makeJpeg(cmyk));
    dir.write("Holiday/03-progressive.JPEG", photos::makeJpeg(progressive));
    dir.write("Holiday/04-alpha.png", png);
    // 108 million pixels, which would be 324 MB as plain RGB; makeJpeg gets by with one row of
    // 36,000 bytes.
    dir.write("Holiday/05-huge.jpg", photos::makeJpeg(quarterSpec(12000, 9000)));
    dir.write("Holiday/06-tiny.jpg", photos::makeJpeg(quarterSpec(64, 48)));
    dir.write("Holiday/07-notes.jpg", std::string("shopping list: film, batteries\n"));
    dir.write("Holiday/08-truncated.jpg", truncated);
    dir.write("Holiday/09-readme.txt", std::string("not a picture by its name, not listed\n"));

    std::vector<std::string> skipped;
    const std::vector<std::string> files = pack::listPhotoFiles({folder}, skipped);
    // The text file found inside the folder is left out without an entry here, unlike a path the
    // player names that can't be used.
    EXPECT_TRUE(skipped.empty());
    // The eight include the upper-case .JPEG and 07-notes.jpg, whose name fits although its
    // content does not.
    ASSERT_EQ(files.size(), 8u);
    // The folder path ends in a slash, which must not leave the name empty.
    EXPECT_EQ(pack::packageNameFor({folder}), "Holiday");

    packtest::Notices notices;
    pack::MadePackage made;
    std::string why;
    ASSERT_TRUE(pack::makePackage("Holiday", files, {1, 2}, notices, made, why)) << why;
    // Each listed photo is reported in order, including those that are then skipped.
    EXPECT_EQ(notices.photos, files);
    // The loop at the end indexes five pictures per scale, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(made.count, 5);

    const struct {
        const char* file;
        const char* reason;
    } skips[] = {{"06-tiny.jpg", "too small: 64 x 48"},
                 {"07-notes.jpg", "not a JPEG or PNG picture"},
                 {"08-truncated.jpg", "truncated"}};
    for (const auto& s : skips) {
        const std::string line = notices.about(folder + s.file);
        EXPECT_NE(line.find(s.reason), std::string::npos) << s.file << ": " << line;
    }
    // Together with the three checks above, this shows that none of the five packed photos caused
    // a notice.
    EXPECT_EQ(notices.lines.size(), 3u);

    // The same integer weights makeJpeg uses for grey ink, so both sides round alike: red gives
    // (230 * 299 + 30 * 587 + 30 * 114) / 1000 = 89.
    const auto grey3 = [](Rgb c) {
        const auto v = std::uint8_t((c.r * 299 + c.g * 587 + c.b * 114) / 1000);
        return Rgb{v, v, v};
    };
    const struct {
        const char* what;
        Rgb tl, tr, bl, br;
    } pictures[] = {
        {"grey", grey3(kRed), grey3(kGreen), grey3(kBlue), grey3(kWhite)},
        {"cmyk", kRed, kGreen, kBlue, kWhite},
        {"progressive", kRed, kGreen, kBlue, kWhite},
        {"alpha over white", kWhite, kBlue, kWhite, kBlue},
        {"12000 x 9000", kRed, kGreen, kBlue, kWhite},
    };
    for (int scale : {1, 2})
        for (std::size_t i = 0; i < std::size(pictures); ++i)
            expectQuarters(packtest::openPicture(made.scales[scale].pictures[i]),
                           pack::pictureSide(scale), pictures[i].tl, pictures[i].tr, pictures[i].bl,
                           pictures[i].br, pictures[i].what);
}

// Sizes grow with the scale: at scale 2 the thumbnail is 200 x 200 and the information picture 200
// x 160. The photo comes from memory, so no folder is needed.
TEST(PackageMaker, ThumbnailAndInformationPictureHaveTheGamesSizes) {
    std::vector<std::pair<std::string, pack::Bytes>> input = {
        {"one.jpg", photos::makeJpeg(quarterSpec(640, 640))}};
    packtest::Notices notices;
    pack::MadePackage made;
    std::string why;
    ASSERT_TRUE(pack::makePackageFromBytes("One", input, {1, 2}, notices, made, why)) << why;
    for (int scale : {1, 2}) {
        const plat::Image thumb = packtest::openPicture(made.scales[scale].thumb);
        const plat::Image info = packtest::openPicture(made.scales[scale].info);
        EXPECT_EQ(thumb.getWidth(), 100 * scale);
        EXPECT_EQ(thumb.getHeight(), 100 * scale);
        EXPECT_EQ(info.getWidth(), 100 * scale);
        EXPECT_EQ(info.getHeight(), 80 * scale);
        // The thumbnail's first tile is the picture, its top left quarter red.
        EXPECT_TRUE(near(pixelAt(thumb, 10 * scale, 10 * scale), kRed));
    }
}

TEST(PackageMaker, StopsAtTheLargestPackageAndSaysSo) {
    // The short side of 300 is just enough for a picture at scale 1. One encoded photo serves for
    // all entries, which saves encoding it again for each.
    const pack::Bytes photo = photos::makeJpeg(quarterSpec(320, 300));
    std::vector<std::pair<std::string, pack::Bytes>> input;
    // Two more than fit, to show that the surplus gives a single notice and not one per photo left
    // out.
    for (int i = 0; i < pack::kMaxPictures + 2; ++i)
        input.emplace_back("p" + std::to_string(i) + ".jpg", photo);
    packtest::Notices notices;
    pack::MadePackage made;
    std::string why;
    ASSERT_TRUE(pack::makePackageFromBytes("Many", input, {1}, notices, made, why)) << why;
    EXPECT_EQ(made.count, pack::kMaxPictures);
    EXPECT_EQ(made.scales[1].pictures.size(), std::size_t(pack::kMaxPictures));
    ASSERT_EQ(notices.lines.size(), 1u);
    // The number is written out here while the counts above follow kMaxPictures, so a change of
    // that constant has to be carried over to this text.
    EXPECT_NE(notices.lines[0].find("stops at 128"), std::string::npos) << notices.lines[0];
}

TEST(PackageMaker, NothingUsableMakesNoPackage) {
    std::vector<std::pair<std::string, pack::Bytes>> input = {
        {"small.jpg", photos::makeJpeg(quarterSpec(500, 400))},
        {"empty.png", {}},
    };
    packtest::Notices notices;
    pack::MadePackage made;
    std::string why;
    // At scale 2 the pictures are 600 pixels: a 400-pixel short side is too small.
    EXPECT_FALSE(pack::makePackageFromBytes("None", input, {2}, notices, made, why));
    // Both inputs get a notice of their own, the empty one included; why then gives the reason for
    // the package as a whole.
    EXPECT_EQ(why, "no picture to pack");
    EXPECT_EQ(notices.lines.size(), 2u);
}

TEST(PhotoFiles, PathsThatAreNeitherFileNorFolderAreNamed) {
    TempDir dir;
    std::vector<std::string> skipped;
    // The device exists but is neither a regular file nor a folder, so its reason differs from
    // that of the missing file. The entries in skipped follow the order of the paths.
    const auto files = pack::listPhotoFiles({dir.path() + "missing.jpg", "/dev/null"}, skipped);
    EXPECT_TRUE(files.empty());
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_NE(skipped[0].find("missing.jpg: skipped, no such file"), std::string::npos);
    EXPECT_NE(skipped[1].find("/dev/null: skipped, not a file or folder"), std::string::npos);
    // Neither file exists here: the name is taken from the paths alone, and two files, unlike one
    // folder, give the general name.
    EXPECT_EQ(pack::packageNameFor({dir.path() + "a.jpg", dir.path() + "b.jpg"}), "My Photos");
}

}  // namespace
