/*
 * Checks the parser that turns an atlas property list into named frames and a texture file name.
 * Small helpers put the text together from XML pieces, so that a case can leave out or spoil one
 * part and keep the rest valid. Good input is compared field by field. Bad input must make the
 * whole parse fail and leave the description empty, even when valid frames come before the fault.
 */
#include "plat/media/AtlasPlist.h"

#include <gtest/gtest.h>

using plat::AtlasDescription;
using plat::parseAtlasPlist;

namespace {

// Each argument is a complete XML element, which lets a case pass one of the wrong type. An empty
// argument leaves out the key together with its value.
std::string frameDict(const std::string& frame, const std::string& offset,
                      const std::string& rotated, const std::string& source) {
    std::string s = "<dict>";
    if (!frame.empty()) s += "<key>frame</key>" + frame;
    if (!offset.empty()) s += "<key>offset</key>" + offset;
    if (!rotated.empty()) s += "<key>rotated</key>" + rotated;
    if (!source.empty()) s += "<key>sourceSize</key>" + source;
    return s + "</dict>";
}

std::string str(const std::string& v) { return "<string>" + v + "</string>"; }

std::string goodFrame() {
    return frameDict(str("{{2,4},{30,20}}"), str("{0,0}"), "<false/>", str("{30,20}"));
}

// The frames text goes inside the frames dictionary, while extra follows it as a sibling in the
// root dictionary.
std::string plist(const std::string& frames, const std::string& extra = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict>" + extra + "</dict></plist>";
}

}  // namespace

TEST(AtlasPlist, ReadsFramesByFullNameAndTheTextureFile) {
    // The second frame has spaces inside the braces, a fraction and a negative offset, and there
    // is white space between the entries: none of this may disturb the reading.
    const std::string xml = plist(
        "<key>progressmark1.png</key>" + goodFrame() + "\n  <key>progressmark2.png</key>" +
            frameDict(str("{ {40.5, 0},{ 12 , 34 } }"), str("{-1.5,2}"), "<true/>", str("{14,36}")),
        "<key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>main.png</string></dict>");
    AtlasDescription atlas;
    ASSERT_TRUE(parseAtlasPlist(xml, atlas));
    EXPECT_EQ(atlas.textureFileName, "main.png");
    // Frames are expected in the order of the text, and their names keep the file extension.
    ASSERT_EQ(atlas.frames.size(), 2u);
    const auto& a = atlas.frames[0];
    EXPECT_EQ(a.name, "progressmark1.png");
    EXPECT_EQ(a.frame, plat::Rect(2, 4, 30, 20));
    EXPECT_EQ(a.offset, plat::Point(0, 0));
    EXPECT_FALSE(a.rotated);
    EXPECT_EQ(a.sourceSize, plat::Size(30, 20));
    const auto& b = atlas.frames[1];
    EXPECT_EQ(b.name, "progressmark2.png");
    EXPECT_EQ(b.frame, plat::Rect(40.5f, 0, 12, 34));
    EXPECT_EQ(b.offset, plat::Point(-1.5f, 2));
    EXPECT_TRUE(b.rotated);
    EXPECT_EQ(b.sourceSize, plat::Size(14, 36));
}

TEST(AtlasPlist, EmptyFramesAndMissingMetadataAreFine) {
    AtlasDescription atlas;
    // An empty frames dictionary is accepted; a missing one is refused in the next test.
    ASSERT_TRUE(parseAtlasPlist(plist(""), atlas));
    EXPECT_TRUE(atlas.frames.empty());
    EXPECT_EQ(atlas.textureFileName, "");
}

TEST(AtlasPlist, AnyBadPartFailsTheWholeDescription) {
    // A valid frame precedes the bad one, so a parser that keeps what it has read up to the fault
    // is caught by the check for empty frames.
    const std::string good = "<key>ok.png</key>" + goodFrame();
    auto withFrame = [&good](const std::string& dict) {
        return plist(good + "<key>bad.png</key>" + dict);
    };
    const std::string okOffset = str("{0,0}"), okSource = str("{1,1}"), no = "<false/>";
    // The broken text is cut after 200 characters, which leaves its open elements unclosed. The
    // rows from the missing frame on are well-formed XML and fail on content alone. The duplicate
    // row repeats an identical entry, so equal values do not excuse a repeated name.
    const std::pair<const char*, std::string> cases[] = {
        {"broken xml", plist(good).substr(0, 200)},
        {"not xml", "frames: {{0,0},{1,1}}"},
        {"empty text", ""},
        {"no frames dictionary", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"frames not a dictionary", "<plist><dict><key>frames</key><array/></dict></plist>"},
        {"missing frame", withFrame(frameDict("", okOffset, no, okSource))},
        {"missing offset", withFrame(frameDict(str("{{0,0},{1,1}}"), "", no, okSource))},
        {"missing rotated", withFrame(frameDict(str("{{0,0},{1,1}}"), okOffset, "", okSource))},
        {"missing sourceSize", withFrame(frameDict(str("{{0,0},{1,1}}"), okOffset, no, ""))},
        {"negative width", withFrame(frameDict(str("{{0,0},{-1,1}}"), okOffset, no, okSource))},
        {"negative height", withFrame(frameDict(str("{{0,0},{1,-1}}"), okOffset, no, okSource))},
        {"negative origin", withFrame(frameDict(str("{{-3,0},{1,1}}"), okOffset, no, okSource))},
        {"negative source size",
         withFrame(frameDict(str("{{0,0},{1,1}}"), okOffset, no, str("{-1,1}")))},
        {"word for a number",
         withFrame(frameDict(str("{{0,zero},{1,1}}"), okOffset, no, okSource))},
        {"empty number", withFrame(frameDict(str("{{0,},{1,1}}"), okOffset, no, okSource))},
        {"infinite number", withFrame(frameDict(str("{{0,0},{inf,1}}"), okOffset, no, okSource))},
        {"flat rectangle", withFrame(frameDict(str("{0,0,1,1}"), okOffset, no, okSource))},
        {"missing closing brace",
         withFrame(frameDict(str("{{0,0},{1,1}"), okOffset, no, okSource))},
        {"trailing text", withFrame(frameDict(str("{{0,0},{1,1}}x"), okOffset, no, okSource))},
        {"three numbers", withFrame(frameDict(str("{{0,0,0},{1,1}}"), okOffset, no, okSource))},
        {"offset as rectangle",
         withFrame(frameDict(str("{{0,0},{1,1}}"), str("{{0,0},{1,1}}"), no, okSource))},
        {"rotated as text",
         withFrame(frameDict(str("{{0,0},{1,1}}"), okOffset, str("false"), okSource))},
        {"frame as integer", withFrame(frameDict("<integer>4</integer>", okOffset, no, okSource))},
        {"frame entry not a dictionary", plist(good + "<key>bad.png</key><string>x</string>")},
        {"frame entry without value", plist(good + "<key>bad.png</key>")},
        {"duplicate name", plist(good + good)},
        {"empty name", plist("<key></key>" + goodFrame())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        AtlasDescription atlas;
        // Filled beforehand to prove that a failed parse clears the description instead of leaving
        // old values in it.
        atlas.textureFileName = "stale.png";
        EXPECT_FALSE(parseAtlasPlist(c.second, atlas));
        EXPECT_TRUE(atlas.frames.empty());
        EXPECT_EQ(atlas.textureFileName, "");
    }
}

// Numbers are read by a scanner of our own, the same in every build: only plain decimals.
TEST(AtlasPlist, NumbersArePlainDecimalsOnly) {
    // Digits may be missing on one side of the point, as in "3." and ".5". An exponent may use
    // either case of the letter and a minus sign: 2.5E-1 is 0.25.
    const std::pair<const char*, float> read[] = {
        {"7", 7},     {"-1.5", -1.5f}, {"0.25", 0.25f},   {"3.", 3},
        {".5", 0.5f}, {"1e2", 100},    {"2.5E-1", 0.25f}, {"-0", 0},
    };
    for (const auto& c : read) {
        SCOPED_TRACE(c.first);
        AtlasDescription atlas;
        // The number is tried as an offset because offsets may be negative. In the frame
        // rectangle, "-1.5" would be refused for its sign and say nothing about the scanner.
        const std::string offset = std::string("{") + c.first + ",0}";
        ASSERT_TRUE(parseAtlasPlist(
            plist("<key>a.png</key>" +
                  frameDict(str("{{0,0},{1,1}}"), str(offset), "<false/>", str("{1,1}"))),
            atlas));
        EXPECT_EQ(atlas.frames[0].offset, plat::Point(c.second, 0));
    }
    // "1e99" is well formed but beyond the range of a float, which ends near 3.4e38. "1,5" turns
    // the pair into three numbers, {1,5,0}. "." and "-" have no digits, and "1e" has none in its
    // exponent.
    const char* refused[] = {"+1", ".", "-", "1.2.3", "0x10", "1e", "nan", "1e99", "--1", "1,5"};
    for (const char* c : refused) {
        SCOPED_TRACE(c);
        // A fresh description for each text, so no result can carry over from the one before.
        AtlasDescription atlas;
        const std::string offset = std::string("{") + c + ",0}";
        EXPECT_FALSE(parseAtlasPlist(
            plist("<key>a.png</key>" +
                  frameDict(str("{{0,0},{1,1}}"), str(offset), "<false/>", str("{1,1}"))),
            atlas));
    }
}
