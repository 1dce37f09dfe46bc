/*
 * Pins down how best results per play mode are scored, laid out in bytes, loaded, saved and kept
 * by the manager. Expected files are built byte by byte with little-endian helpers instead of
 * through the code under test, so a layout error made alike in reading and writing still shows.
 * The load tests put a marker in memory first and then tell three outcomes apart: taken from the
 * file, emptied, or left alone. The save tests stop the atomic write at chosen steps and compare
 * the file with its earlier bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "LogCapture.h"
#include "plat/system/AtomicFile.h"
#include "state/GPuzzlesData.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A mode block is a 4-byte next picture plus 256 pictures x 16 sizes x 8 bytes: 4 + 32768 = 32772.
// The file is 12 bytes of header and count plus four blocks: 12 + 4 * 32772 = 131100.
constexpr std::size_t kBlock = 32772;
constexpr std::size_t kFileSize = 131100;

// Overwrites four bytes in place, so out must already reach at + 4. 4096 becomes 00 10 00 00.
void putLE32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t getLE32(const Bytes& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(in[at + i]) << (8 * i);
    return v;
}

// Byte offset, inside a mode block, of the entry of picture p and size index s.
std::size_t entryOffset(int p, int s) { return 4 + std::size_t(p - 1) * 128 + std::size_t(s) * 8; }

// A record file as the layout describes it: header, count, then `blocks` mode blocks where
// block m has next picture m + 1 and, for picture 1 at size index 0, moves 10 + m and seconds
// 20 + m.
Bytes recordFile(std::int32_t count, int blocks, std::uint32_t magic = 0x93E170A2u) {
    // Whatever is not set below stays zero, which reads as no result. count and blocks are
    // independent, so a caller can build a file whose count promises more blocks than it holds.
    Bytes out(12 + std::size_t(blocks) * kBlock, 0);
    putLE32(out, 0, 4096);
    putLE32(out, 4, magic);
    putLE32(out, 8, static_cast<std::uint32_t>(count));
    for (int m = 0; m < blocks; ++m) {
        const std::size_t block = 12 + std::size_t(m) * kBlock;
        putLE32(out, block, std::uint32_t(m + 1));
        putLE32(out, block + entryOffset(1, 0), std::uint32_t(10 + m));
        putLE32(out, block + entryOffset(1, 0) + 4, std::uint32_t(20 + m));
    }
    return out;
}

// What a mode block holds: the file's block m, empty, or the marker set before loading.
enum class Held { kFile, kEmpty, kMarker };

// Differs from zero and from the numbers recordFile writes (1 to 4, 10 to 13, 20 to 23), so a
// block that still holds it was not touched by loading.
constexpr int kMarker = 777;

// Marks just the fields that holds() compares: the next picture and the entry of picture 1 at size
// index 0.
void markBlocks(CGPuzzlesData& records) {
    for (int m = 0; m < kPlayModes; ++m) {
        records.GetData(static_cast<PlayMode>(m))->nextPicture = kMarker;
        records.GetData(static_cast<PlayMode>(m))->records[0][0] = {kMarker, kMarker};
    }
}

::testing::AssertionResult holds(CGPuzzlesData& records, int m, Held expected) {
    const CPuzzleData& data = *records.GetData(static_cast<PlayMode>(m));
    int next = 0, moves = 0, seconds = 0;
    if (expected == Held::kFile) {
        next = m + 1;
        moves = 10 + m;
        seconds = 20 + m;
    } else if (expected == Held::kMarker) {
        next = moves = seconds = kMarker;
    }
    const CPuzzleData::Entry& e = data.records[0][0];
    if (data.nextPicture == next && e.moves == moves && e.seconds == seconds)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mode " << m << " holds next " << data.nextPicture
                                         << ", moves " << e.moves << ", seconds " << e.seconds;
}

class PuzzleRecords : public ::testing::Test {
protected:
    // Gives an object apart from the manager's and does not load it, so a test can prepare the
    // memory before calling Load.
    std::unique_ptr<CGPuzzlesData> make() { return std::make_unique<CGPuzzlesData>(file.c_str()); }

    TempDir dir;
    std::string file = dir.path() + "save.dat";
};

TEST_F(PuzzleRecords, FirstWinWritesTheWholeFileWithOnlyThePlayedEntry) {
    LogCapture log;
    CGPuzzlesData* records = CGPuzzlesDataMgr::Instance()->GetPuzzleData(file.c_str());
    ASSERT_NE(records, nullptr);
    EXPECT_TRUE(log.lines().empty()) << "no file yet is normal: " << log.all();
    // Without a name the manager returns the records it already holds.
    EXPECT_EQ(CGPuzzlesDataMgr::Instance()->GetPuzzleData(), records);

    // Mode 2, picture 7, 5 x 5 pieces (size index 2), 65 s and 23 moves.
    EXPECT_TRUE(records->GetData(PlayMode::Sliding)->RecordWin(7, 5, 65, 23));
    ASSERT_TRUE(records->Save());

    Bytes expected(kFileSize, 0);
    putLE32(expected, 0, 4096);
    putLE32(expected, 4, 0x93E170A2u);
    putLE32(expected, 8, 4);
    const std::size_t block = 12 + 2 * kBlock;
    // Winning picture 7 makes 8 the next picture.
    putLE32(expected, block, 8);
    // Picture 7 is row 6 and 5 x 5 is size index 2, so the entry lies 6 * 128 + 2 * 8 = 784 bytes
    // past the block's next picture. Moves come first in the entry, although RecordWin takes
    // seconds first.
    putLE32(expected, block + 4 + 6 * 128 + 2 * 8, 23);
    putLE32(expected, block + 4 + 6 * 128 + 2 * 8 + 4, 65);
    EXPECT_EQ(ReadBytes(file), expected);
}

// Time and moves are judged separately, so one win can improve one and leave the other: 90 s with
// 25 moves turns {20, 100} into {20, 90}. A best of zero or less counts as unset and is replaced
// by the new value; a tie is no record.
TEST_F(PuzzleRecords, AWinReplacesOnlyTheBestsItBeats) {
    struct Case {
        const char* what;
        CPuzzleData::Entry before;  // moves, seconds
        // In the order of RecordWin's arguments, the reverse of the order in an Entry.
        int seconds, moves;
        CPuzzleData::Entry after;
        bool newRecord;
    };
    const Case cases[] = {
        {"first win", {0, 0}, 65, 23, {23, 65}, true},
        {"faster with more moves", {20, 100}, 90, 25, {20, 90}, true},
        {"fewer moves but slower", {20, 100}, 120, 15, {15, 100}, true},
        {"both better", {20, 100}, 80, 10, {10, 80}, true},
        {"a tie", {20, 100}, 100, 20, {20, 100}, false},
        {"both worse", {20, 100}, 200, 30, {20, 100}, false},
        {"only the time was set", {0, 100}, 200, 30, {30, 100}, true},
        {"negative values from a damaged file count as unset", {-5, -1}, 50, 10, {10, 50}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = std::make_unique<CPuzzleData>();
        data->records[3][1] = c.before;  // picture 4, 4 x 4
        EXPECT_EQ(data->RecordWin(4, 4, c.seconds, c.moves), c.newRecord);
        EXPECT_EQ(data->records[3][1].moves, c.after.moves);
        EXPECT_EQ(data->records[3][1].seconds, c.after.seconds);
        EXPECT_EQ(data->nextPicture, 5) << "set whether or not a record was broken";
    }
}

TEST_F(PuzzleRecords, PiecesOutsideTheSizeListShareSizeIndexZero) {
    const int pieces[] = {3, 4, 12, 14, 24, 13, 2, 25, 0};
    // 13 is not in the list, so 14 follows 12 directly with index 10.
    const int index[] = {0, 1, 9, 10, 15, 0, 0, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(CPuzzleData::SizeIndex(pieces[i]), index[i]) << pieces[i];

    auto data = std::make_unique<CPuzzleData>();
    EXPECT_TRUE(data->RecordWin(9, 13, 40, 30));
    EXPECT_FALSE(data->RecordWin(9, 3, 50, 35)) << "3 x 3 reads the entry 13 x 13 wrote";
    EXPECT_EQ(data->Find(9, 0)->seconds, 40);
    EXPECT_EQ(data->Find(9, 0)->moves, 30);
}

TEST_F(PuzzleRecords, PicturesAndSizesOutsideTheTableHaveNoEntry) {
    auto data = std::make_unique<CPuzzleData>();
    EXPECT_EQ(data->Find(1, 0), &data->records[0][0]);
    EXPECT_EQ(data->Find(256, 15), &data->records[255][15]);
    EXPECT_EQ(data->Find(0, 0), nullptr);
    EXPECT_EQ(data->Find(257, 0), nullptr);
    EXPECT_EQ(data->Find(1, 16), nullptr);
    EXPECT_EQ(data->Find(1, -1), nullptr);
    EXPECT_FALSE(data->RecordWin(300, 4, 10, 10));
    // The next picture is set even when the win has no entry to go to: 300 + 1.
    EXPECT_EQ(data->nextPicture, 301);
    const std::unique_ptr<CPuzzleData> empty = std::make_unique<CPuzzleData>();
    EXPECT_EQ(std::memcmp(&data->records, &empty->records, sizeof empty->records), 0)
        << "no entry was written";
}

TEST_F(PuzzleRecords, ModeBlocksRoundTripAndAShortReadLeavesTheBlock) {
    // The fixed seed repeats the same numbers on each run. Random values, negative ones among
    // them, make a swapped or shifted entry visible.
    std::mt19937 gen(3);
    auto data = std::make_unique<CPuzzleData>();
    data->nextPicture = -2;
    for (auto& row : data->records)
        for (auto& e : row)
            e = {static_cast<std::int32_t>(gen()), static_cast<std::int32_t>(gen())};
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    stream << *data;
    const std::string bytes = stream.str();
    ASSERT_EQ(bytes.size(), kBlock);
    const Bytes raw(bytes.begin(), bytes.end());
    // The round trip alone would pass if reading and writing shared a wrong order, so one value is
    // looked up at its absolute place: 4 + 199 * 128 + 7 * 8 + 4 = 25536.
    EXPECT_EQ(getLE32(raw, entryOffset(200, 7) + 4), std::uint32_t(data->records[199][7].seconds));

    auto back = std::make_unique<CPuzzleData>();
    ASSERT_TRUE(stream >> *back);
    EXPECT_EQ(std::memcmp(back.get(), data.get(), sizeof *data), 0);

    // One byte is missing at the very end. The block must still not be filled in part, so the
    // marker and the empty entry have to survive.
    std::istringstream shortStream(bytes.substr(0, kBlock - 1), std::ios::binary);
    auto untouched = std::make_unique<CPuzzleData>();
    untouched->nextPicture = kMarker;
    EXPECT_FALSE(shortStream >> *untouched);
    EXPECT_EQ(untouched->nextPicture, kMarker);
    EXPECT_EQ(untouched->records[0][0].moves, 0);
}

TEST_F(PuzzleRecords, DamagedOrShortFilesKeepWhatTheyCouldNotRead) {
    using H = Held;
    auto cut = [](Bytes b, std::size_t n) {
        b.resize(n);
        return b;
    };
    auto longer = [](Bytes b) {
        b.insert(b.end(), 50, 0xAB);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        bool loads;
        Held held[4];
    };
    // The header and count are checked before any block is touched, so a bad one leaves four
    // markers. After that blocks are taken in order: those read before the data runs out keep the
    // file's values although Load returns false, and the rest stay as they were. With a good count
    // below 4, such as 2, the modes beyond it are emptied instead, and the load succeeds.
    const Case cases[] = {
        {"whole file", recordFile(4, 4), true, {H::kFile, H::kFile, H::kFile, H::kFile}},
        {"two modes", recordFile(2, 2), true, {H::kFile, H::kFile, H::kEmpty, H::kEmpty}},
        {"one mode, then more bytes",
         longer(recordFile(1, 1)),
         true,
         {H::kFile, H::kEmpty, H::kEmpty, H::kEmpty}},
        {"bytes after the last block",
         longer(recordFile(4, 4)),
         true,
         {H::kFile, H::kFile, H::kFile, H::kFile}},
        {"count 0", recordFile(0, 4), false, {H::kMarker, H::kMarker, H::kMarker, H::kMarker}},
        {"count 5", recordFile(5, 4), false, {H::kMarker, H::kMarker, H::kMarker, H::kMarker}},
        {"count -1", recordFile(-1, 4), false, {H::kMarker, H::kMarker, H::kMarker, H::kMarker}},
        {"wrong magic",
         recordFile(4, 4, 0x93E170A3u),
         false,
         {H::kMarker, H::kMarker, H::kMarker, H::kMarker}},
        {"empty file", {}, false, {H::kMarker, H::kMarker, H::kMarker, H::kMarker}},
        {"cut in the header",
         cut(recordFile(4, 4), 7),
         false,
         {H::kMarker, H::kMarker, H::kMarker, H::kMarker}},
        {"cut in the count",
         cut(recordFile(4, 4), 10),
         false,
         {H::kMarker, H::kMarker, H::kMarker, H::kMarker}},
        {"cut in the second block",
         cut(recordFile(4, 4), 12 + kBlock + 100),
         false,
         {H::kFile, H::kMarker, H::kMarker, H::kMarker}},
        {"count 4 with two blocks",
         recordFile(4, 2),
         false,
         {H::kFile, H::kFile, H::kMarker, H::kMarker}},
        {"one byte short",
         cut(recordFile(4, 4), kFileSize - 1),
         false,
         {H::kFile, H::kFile, H::kFile, H::kMarker}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, c.bytes);
        auto records = make();
        // A new object's blocks could not show whether Load emptied them or never reached them.
        markBlocks(*records);
        LogCapture log;
        EXPECT_EQ(records->Load(), c.loads);
        for (int m = 0; m < 4; ++m) EXPECT_TRUE(holds(*records, m, c.held[m]));
        if (c.loads) {
            EXPECT_TRUE(log.lines().empty()) << log.all();
        } else {
            EXPECT_TRUE(log.isOneLine("records", {file})) << log.all();
        }
    }
}

TEST_F(PuzzleRecords, ASaveReplacesTheFileWholeOrNotAtAll) {
    auto records = make();
    ASSERT_TRUE(records->GetData(PlayMode::Jigsaw)->RecordWin(1, 3, 30, 12));
    ASSERT_TRUE(records->Save());
    const Bytes before = ReadBytes(file);
    ASSERT_EQ(before.size(), kFileSize);

    // A better result makes the memory differ from the file, so an interrupted save that got
    // through would change the bytes.
    ASSERT_TRUE(records->GetData(PlayMode::Jigsaw)->RecordWin(1, 3, 20, 10));
    for (auto step : {plat::AtomicWriteStep::kCreated, plat::AtomicWriteStep::kHalfWritten,
                      plat::AtomicWriteStep::kWritten, plat::AtomicWriteStep::kSynced}) {
        SCOPED_TRACE(static_cast<int>(step));
        LogCapture log;
        // Returning true at the chosen step makes the write stop there, as if the program had
        // ended at that point.
        plat::setAtomicWriteInterrupt([step](plat::AtomicWriteStep at) { return at == step; });
        EXPECT_FALSE(records->Save());
        // The hook is global. Left set after the last round, it would also stop the save below.
        plat::setAtomicWriteInterrupt(nullptr);
        EXPECT_EQ(ReadBytes(file), before);
    }
    // The records in memory stay right and go out with the next save.
    ASSERT_TRUE(records->Save());
    auto reread = make();
    ASSERT_TRUE(reread->Load());
    EXPECT_EQ(reread->GetData(PlayMode::Jigsaw)->Find(1, 0)->seconds, 20);
    // The successful save in between does not clear away what the interrupted ones left.
    EXPECT_EQ(plat::removeAtomicWriteLeftovers(dir.path()), 4) << "one per interrupted save";
}

TEST_F(PuzzleRecords, WithoutAFileNameOrAFolderNothingIsWritten) {
    // A null name is accepted and reads back as an empty one; loading and saving then just fail.
    CGPuzzlesData unnamed(nullptr);
    EXPECT_EQ(unnamed.GetFileName(), "");
    EXPECT_FALSE(unnamed.Load());
    EXPECT_FALSE(unnamed.Save());
    // Valid modes are 0 to 3, so these two lie just outside either end.
    for (int noMode : {4, -1}) EXPECT_EQ(unnamed.GetData(static_cast<PlayMode>(noMode)), nullptr);

    LogCapture log;
    // Saving does not create the missing folder; it fails and logs one line.
    const std::string missingFolder = dir.path() + "no-such-package/save.dat";
    CGPuzzlesData homeless(missingFolder.c_str());
    EXPECT_FALSE(homeless.Save());
    EXPECT_EQ(log.lines().size(), 1u) << log.all();
}

TEST_F(PuzzleRecords, TheManagerKeepsOnePackageAndDoesNotReadItAgain) {
    CGPuzzlesDataMgr* mgr = CGPuzzlesDataMgr::Instance();
    const std::string other = dir.path() + "other.dat";
    WriteBytes(file, recordFile(4, 4));
    WriteBytes(other, recordFile(1, 1));

    CGPuzzlesData* first = mgr->GetPuzzleData(file.c_str());
    ASSERT_TRUE(holds(*first, 3, Held::kFile));
    first->GetData(PlayMode::Jigsaw)->nextPicture = 42;  // not saved
    // With only two modes on disk, a second read would show itself twice: mode 3 would be empty
    // and the 42 would be gone.
    WriteBytes(file, recordFile(2, 2));
    EXPECT_EQ(mgr->GetPuzzleData(file.c_str()), first);
    EXPECT_EQ(first->GetData(PlayMode::Jigsaw)->nextPicture, 42)
        << "the same package is not read again";
    EXPECT_TRUE(holds(*first, 3, Held::kFile));

    // Another package: the held records go without being written, the new file is read.
    CGPuzzlesData* second = mgr->GetPuzzleData(other.c_str());
    EXPECT_EQ(mgr->GetPuzzleData(), second);
    EXPECT_EQ(second->GetFileName(), other);
    EXPECT_TRUE(holds(*second, 0, Held::kFile));
    EXPECT_TRUE(holds(*second, 1, Held::kEmpty));
    // The unsaved 42 was dropped: the file still has the bytes written above.
    EXPECT_EQ(ReadBytes(file), recordFile(2, 2));

    // Back to the first one: it is read again, now from what the file holds.
    CGPuzzlesData* again = mgr->GetPuzzleData(file.c_str());
    // 1 is what recordFile writes for mode 0. Mode 3 is empty now because the file's count is 2.
    EXPECT_EQ(again->GetData(PlayMode::Jigsaw)->nextPicture, 1);
    EXPECT_TRUE(holds(*again, 3, Held::kEmpty));
}

}  // namespace
