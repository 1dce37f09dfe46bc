/*
 * Checks the packed picture atlas and its description at both scales, 1 and 2. loadAtlas turns
 * main.plist into maps keyed by frame name and decodes main.png beside them; the fixture does this
 * once and keeps both results in static pointers that the tests only read. The tests go from names
 * and texture format to frame geometry, actual pixels and the sizes the layouts need. The last one
 * compares the two scales pixel by pixel, relying on large frames being twice as wide and high as
 * the normal ones.
 */
#include "ResourceFiles.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <map>

using namespace restest;

namespace {

struct Rect {
    int x, y, w, h;
};

// loadAtlas fills the four maps together, so a name taken from frames can be looked up with at()
// in the other three.
struct AtlasFile {
    std::map<std::string, Rect> frames;
    std::map<std::string, Rect> sourceSizes;
    std::map<std::string, bool> rotated;
    std::map<std::string, std::string> offsets;
    std::string texture;
    Decoded image;
};

// The frames the scenes look up; buttons come with a normal, pressed and disabled image.
const char* const kButtons[] = {
    "exit",      "main_Play", "main_Options",  "main_More", "ad",     "mode1_1",
    "mode_1",    "mode2_1",   "mode_2",        "mode3_1",   "mode_3", "mode4_1",
    "mode_4",    "Review",    "Cancel",        "Ok",        "home",   "rearrange",
    "preview",   "Save",      "Next",          "Start",     "sn",     "PieceRotation",
    "SDownload", "SUpdate",   "mode_Packages", "edges",     "sort"};
const char* const kSingles[] = {
    "main_title",    "option_choose", "optiondialog",      "reviewdialog",      "bar",
    "moves",         "time",          "co_frame",          "NewRecord",         "GreatJob",
    "rotatetips",    "BestRecord",    "ChoiceSize",        "progressbar1",      "progressbar2",
    "progressmark1", "progressmark2", "packageframe",      "packageframe2",     "packageframe3",
    "More Puzzles",  "nextpage",      "frameprogrossbar1", "frameprogrossbar2", "Downloaded",
    "Preview"};

std::vector<std::string> expectedFrames() {
    std::vector<std::string> names;
    // The digit follows the name directly: main_Play gives main_Play1.png to main_Play3.png, and
    // mode1_1 gives mode1_11.png. With 29 buttons and 26 singles the list has 113 names.
    for (const char* b : kButtons)
        for (int i = 1; i <= 3; ++i) names.push_back(std::string(b) + std::to_string(i) + ".png");
    for (const char* s : kSingles) names.push_back(std::string(s) + ".png");
    return names;
}

bool parseRect(const std::string& text, Rect& r) {
    char tail = 0;
    // tail catches anything after the closing braces: {{2,2},{40,30}} converts four values and
    // passes, while one more character makes it five and fails.
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}%c", &r.x, &r.y, &r.w, &r.h, &tail) == 4;
}

bool parseSize(const std::string& text, Rect& r) {
    char tail = 0;
    r.x = r.y = 0;
    return std::sscanf(text.c_str(), "{%d,%d}%c", &r.w, &r.h, &tail) == 2;
}

// Values of a property-list dictionary, by key.
std::map<std::string, pugi::xml_node> entries(pugi::xml_node dict) {
    std::map<std::string, pugi::xml_node> out;
    // A plist dictionary alternates key and value elements, so the node after a key is its value;
    // a key met twice keeps the later one.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        out[k.text().get()] = k.next_sibling();
    return out;
}

// Problems are reported with EXPECT because ASSERT cannot be used in a function that returns a
// value; a broken file therefore still yields an atlas, possibly an incomplete one.
AtlasFile loadAtlas(int scale) {
    AtlasFile atlas;
    pugi::xml_document doc;
    const Bytes xml = readFile(resourceDir(scale) + "main.plist");
    EXPECT_TRUE(doc.load_buffer(xml.data(), xml.size())) << "main.plist at scale " << scale;
    auto top = entries(doc.child("plist").child("dict"));
    for (auto& [name, node] : entries(top["frames"])) {
        auto keys = entries(node);
        Rect r{}, s{};
        EXPECT_TRUE(parseRect(keys["frame"].text().get(), r)) << name;
        EXPECT_TRUE(parseSize(keys["sourceSize"].text().get(), s)) << name;
        atlas.frames[name] = r;
        atlas.sourceSizes[name] = s;
        // A plist boolean is an element named true or false with no text, so its name is read; a
        // missing key gives an empty name and counts as not rotated.
        atlas.rotated[name] = std::string(keys["rotated"].name()) == "true";
        atlas.offsets[name] = keys["offset"].text().get();
    }
    atlas.texture = entries(top["metadata"])["textureFileName"].text().get();
    EXPECT_TRUE(decodePng(readFile(resourceDir(scale) + "main.png"), atlas.image));
    return atlas;
}

class AtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        normal = new AtlasFile(loadAtlas(1));
        large = new AtlasFile(loadAtlas(2));
    }
    static void TearDownTestSuite() {
        delete normal;
        delete large;
    }
    static AtlasFile* normal;
    static AtlasFile* large;
};

AtlasFile* AtlasTest::normal = nullptr;
AtlasFile* AtlasTest::large = nullptr;

// A power of two has a single bit set: 512 & 511 is 0, while 768 & 767 leaves 512. Zero is refused
// by the first condition.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

TEST_F(AtlasTest, EveryFrameTheScenesNameIsInBothAtlases) {
    for (const AtlasFile* atlas : {normal, large})
        for (const std::string& name : expectedFrames())
            EXPECT_EQ(atlas->frames.count(name), 1u) << name;
}

TEST_F(AtlasTest, TextureIsAPowerOfTwoRgbaPngNamedInTheDescription) {
    for (const AtlasFile* atlas : {normal, large}) {
        EXPECT_EQ(atlas->texture, "main.png");
        EXPECT_EQ(atlas->image.channels, 4);
        EXPECT_TRUE(isPowerOfTwo(atlas->image.width)) << atlas->image.width;
        EXPECT_TRUE(isPowerOfTwo(atlas->image.height)) << atlas->image.height;
    }
}

TEST_F(AtlasTest, FramesLieInsideTheTextureAndDoNotOverlap) {
    for (const AtlasFile* atlas : {normal, large}) {
        std::vector<std::pair<std::string, Rect>> list(atlas->frames.begin(), atlas->frames.end());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Rect& a = list[i].second;
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.w > 0 && a.h > 0 &&
                        a.x + a.w <= atlas->image.width && a.y + a.h <= atlas->image.height)
                << list[i].first;
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                const Rect& b = list[j].second;
                // Two frames are apart when one ends at or before the other's start on either
                // axis; touching is allowed, as with x 0, width 10 beside x 10.
                const bool apart =
                    a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << list[i].first << " overlaps " << list[j].first;
            }
        }
    }
}

TEST_F(AtlasTest, FramesAreUnrotatedUntrimmedAndNotEmpty) {
    for (const AtlasFile* atlas : {normal, large})
        for (const auto& [name, r] : atlas->frames) {
            EXPECT_FALSE(atlas->rotated.at(name)) << name;
            EXPECT_EQ(atlas->offsets.at(name), "{0,0}") << name;
            EXPECT_EQ(atlas->sourceSizes.at(name).w, r.w) << name;
            EXPECT_EQ(atlas->sourceSizes.at(name).h, r.h) << name;
            int visible = 0;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) visible += atlas->image.alpha(x, y) > 0;
            // More than a twentieth of the pixels must show: a 40 x 30 frame needs at least 61.
            EXPECT_GT(visible, r.w * r.h / 20) << name << " is nearly blank";
        }
}

TEST_F(AtlasTest, LargeFramesAreTwiceTheNormalOnes) {
    // Equal counts, plus each normal name being found in the large atlas below, make the two sets
    // of names the same.
    ASSERT_EQ(normal->frames.size(), large->frames.size());
    for (const auto& [name, r] : normal->frames) {
        ASSERT_EQ(large->frames.count(name), 1u) << name;
        EXPECT_EQ(large->frames.at(name).w, 2 * r.w) << name;
        EXPECT_EQ(large->frames.at(name).h, 2 * r.h) << name;
    }
}

TEST_F(AtlasTest, SizesFitTheLayoutsThatUseThem) {
    const auto& f = normal->frames;
    // The board frame holds the 300 x 300 board with a transparent opening.
    const Rect board = f.at("co_frame.png");
    EXPECT_GE(board.w, 300);
    EXPECT_GE(board.h, 300);
    // Along the middle row the centre and the first column of the 300 wide opening must be clear,
    // and the column two pixels further left drawn. With a 320 wide frame these are columns 160,
    // 10 and 8.
    EXPECT_EQ(normal->image.alpha(board.x + board.w / 2, board.y + board.h / 2), 0);
    EXPECT_EQ(normal->image.alpha(board.x + (board.w - 300) / 2, board.y + board.h / 2), 0);
    EXPECT_GT(normal->image.alpha(board.x + (board.w - 300) / 2 - 2, board.y + board.h / 2), 0);
    // The options dialog's check marks stand at x 242 above its bottom edge at 150 and 105.
    const Rect dialog = f.at("optiondialog.png");
    // Half a mark reaches past its centre, so a mark 30 wide needs a dialog wider than 257.
    EXPECT_GT(dialog.w, 242 + f.at("option_choose.png").w / 2);
    EXPECT_GT(dialog.h, 150 + f.at("option_choose.png").h / 2);
    // Cards hold their thumbnails: 75 wide in the package grid, 150 in the preview grid,
    // 100 in the download centre; the grids step 106, 160 and 106 units.
    EXPECT_GT(f.at("packageframe.png").w, 75);
    EXPECT_LE(f.at("packageframe.png").w, 106);
    EXPECT_GE(f.at("packageframe3.png").w, 150);
    EXPECT_LE(f.at("packageframe3.png").w, 160);
    EXPECT_GE(f.at("packageframe2.png").w, 100);
    EXPECT_LE(f.at("packageframe2.png").w, 106);
    EXPECT_LE(f.at("packageframe2.png").h, 165);
    // Fill and track share their size, so cutting the fill from the left lines them up.
    EXPECT_EQ(f.at("progressbar1.png").w, f.at("progressbar2.png").w);
    EXPECT_EQ(f.at("progressbar1.png").h, f.at("progressbar2.png").h);
    EXPECT_EQ(f.at("frameprogrossbar1.png").w, f.at("frameprogrossbar2.png").w);
    // The statistics bar spans the screen width.
    EXPECT_EQ(f.at("bar.png").w, 320);
}

TEST_F(AtlasTest, LargeFramesShowTheSameDrawingAsTheNormalOnes) {
    for (const auto& [name, r] : normal->frames) {
        const Rect& big = large->frames.at(name);
        double diff = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                for (int c = 0; c < 4; ++c) {
                    // Premultiplied, so colour under transparent pixels does not count.
                    auto value = [c](const Decoded& img, int px, int py) {
                        const std::uint8_t* p =
                            img.pixels.data() + (std::size_t(py) * img.width + px) * 4;
                        // Colour 200 at alpha 51 counts as 40; alpha itself is compared as it is.
                        return c == 3 ? p[3] : p[c] * p[3] / 255.0;
                    };
                    // Each normal pixel is set against the mean of its 2 x 2 block in the large
                    // frame: pixel (3,1) against pixels (6,2) to (7,3).
                    double avg = 0;
                    for (int j = 0; j < 2; ++j)
                        for (int i = 0; i < 2; ++i)
                            avg += value(large->image, big.x + 2 * x + i, big.y + 2 * y + j);
                    diff += std::fabs(avg / 4 - value(normal->image, r.x + x, r.y + y));
                }
        // The sum covers four channels a pixel, so this is the mean difference on the 0 to 255
        // scale; a 10 x 10 frame may total just under 4000.
        EXPECT_LT(diff / (r.w * r.h * 4), 10.0) << name;
    }
}
