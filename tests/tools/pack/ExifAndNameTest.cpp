// The EXIF orientation reader on blocks cameras write and on broken ones, and the rules for
// package names.
#include <gtest/gtest.h>

#include "ExifOrientation.h"
#include "PackageName.h"
#include "PhotoFixtures.h"

namespace {

TEST(ExifOrientation, ReadsBothByteOrdersAndFallsBackToUprightOnAnythingBroken) {
    for (int o = 1; o <= 8; ++o)
        for (bool big : {false, true}) {
            const photos::Bytes block = photos::exifBlock(o, big);
            EXPECT_EQ(pack::exifOrientation(block.data(), block.size()), o) << o << big;
        }

    // Orientation 6, not 1, so that a broken block still read as good would give 6 and miss the
    // expected 1.
    const photos::Bytes good = photos::exifBlock(6, false);
    // Each call copies the good block and alters one byte. changed(14, 1), for example, leaves one
    // 12-byte entry from offset 16, so the orientation's entry at 28 is no longer counted.
    const auto changed = [&](std::size_t at, std::uint8_t value) {
        photos::Bytes b = good;
        b[at] = value;
        return b;
    };
    // size must not exceed the block's. The two-byte value starts at 36, so cut(37) leaves just
    // its first byte.
    const auto cut = [&](std::size_t size) {
        return photos::Bytes(good.begin(), good.begin() + long(size));
    };
    // Offsets into the block: 6 the byte order, 8 the magic 42, 10 the directory offset,
    // 14 the entry count, 28 the orientation's tag, 30 its type, 36 its value.
    const struct {
        const char* what;
        photos::Bytes block;
    } broken[] = {
        {"no Exif header", changed(0, 'X')},
        {"unknown byte order", changed(6, 'Q')},
        {"wrong magic", changed(8, 41)},
        {"directory past the end", changed(10, 200)},
        {"orientation past the entry count", changed(14, 1)},
        {"orientation not a short", changed(30, 4)},
        {"orientation out of range", changed(36, 9)},
        {"orientation zero", changed(36, 0)},
        {"cut inside the entries", cut(30)},
        {"cut before the value", cut(37)},
        {"empty", {}},
    };
    // For the empty block data() may be null with size 0, and the reader must still answer 1.
    for (const auto& b : broken)
        EXPECT_EQ(pack::exifOrientation(b.block.data(), b.block.size()), 1) << b.what;
}

// The length limit is tested on both sides, 64 accepted and 65 refused. The NUL case needs its
// explicit length, or the name would end before the NUL.
TEST(PackageName, RefusesWhatCannotBeAFolderOrACatalogueName) {
    const struct {
        std::string name;
        bool ok;
    } cases[] = {
        {"Holiday 2026", true},
        {"Été à Nice", true},
        {std::string(64, 'x'), true},
        {std::string(65, 'x'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"@More Puzzles", false},
        {"tab\there", false},
        {"line\nbreak", false},
        {std::string("nul\0x", 5), false},
        {"one,two", false},
        {"brace}", false},
        {" leading", false},
        {"trailing ", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(pack::isSafePackageName(c.name, why), c.ok) << "\"" << c.name << "\" " << why;
        // A reason must be given exactly when the name is refused; why starts empty in each round,
        // so none carries over.
        EXPECT_EQ(why.empty(), c.ok) << c.name;
    }
}

}  // namespace
