// The save-file header and container: naming, byte layout, the acceptance rule, the size limit
// checked before reading, and atomic replacement.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FileBytes.h"
#include "LogCapture.h"
#include "foundation/ContainerKey.h"
#include "plat/system/AtomicFile.h"
#include "play/SaveData.h"

namespace {

// The magic is left at the value a new SaveDataHead has. The seconds are optional because they do
// not take part in telling one game from another.
SaveDataHead Header(PlayMode mode, int extra, int pieces, int picture, int seconds = 0) {
    SaveDataHead head;
    head.mode = mode;
    head.extra = extra;
    head.pieces = pieces;
    head.picture = picture;
    head.seconds = seconds;
    return head;
}

TEST(SaveDataHead, PostfixNameIsModeExtraPiecesPicture) {
    EXPECT_EQ(Header(PlayMode::TileSwap, 0, 4, 7).ToPostfixName(), "1_0_4_7.sav");
    EXPECT_EQ(Header(PlayMode::Jigsaw, 1, 12, 130).ToPostfixName(), "0_1_12_130.sav");
}

TEST(SaveDataHead, SixLittleEndianFieldsMagicFirst) {
    unsigned char bytes[SaveDataHead::kBytes];
    // Values above one byte make the byte order visible: 300 is 0x012C and is stored as 2C 01,
    // 70000 is 0x00011170 and is stored as 70 11 01 00.
    Header(PlayMode::Rotation, 1, 8, 300, 70000).StoreTo(bytes);
    // The stored order is magic, mode, pieces, picture, extra, seconds, which differs from the
    // order in the file name. Changing it would make existing saves unreadable.
    const std::vector<unsigned char> expected = {0x32, 0xA3, 0xD8, 0x7F, 3,    0,    0, 0,
                                                 8,    0,    0,    0,    0x2C, 1,    0, 0,
                                                 1,    0,    0,    0,    0x70, 0x11, 1, 0};
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + sizeof bytes), expected);
    const SaveDataHead back = SaveDataHead::LoadFrom(bytes);
    // The header compared with has 0 seconds and the loaded one 70000, so this also shows that
    // SameGame leaves the time out.
    EXPECT_TRUE(back.SameGame(Header(PlayMode::Rotation, 1, 8, 300)));
    EXPECT_EQ(back.seconds, 70000);
}

TEST(SaveFile, OpensOnlyAContainerOfTheSameGameAndLength) {
    const SaveDataHead own = Header(PlayMode::TileSwap, 0, 4, 7);
    // Four bytes longer than a right body, so that every case, including the one with an id too
    // many, can take its bytes from this buffer.
    const std::vector<unsigned char> body(68, 5);
    // A 24 byte header and 16 ids of 4 bytes, one for each cell of a 4 x 4 board.
    const std::size_t length = 24 + 64;
    SaveDataHead badMagic = own;
    // One above the right magic, so a single differing bit must be enough to refuse the file.
    badMagic.magic = 0x7FD8A333;
    const struct {
        const char* what;
        SaveDataHead head;
        std::size_t bodyBytes;
        std::string user;
        bool accepted;
    } cases[] = {
        {"the same game, other seconds", Header(PlayMode::TileSwap, 0, 4, 7, 99), 64, "player",
         true},
        {"another mode", Header(PlayMode::Sliding, 0, 4, 7), 64, "player", false},
        {"another extra", Header(PlayMode::TileSwap, 1, 4, 7), 64, "player", false},
        {"another size", Header(PlayMode::TileSwap, 0, 5, 7), 64, "player", false},
        {"another picture", Header(PlayMode::TileSwap, 0, 4, 8), 64, "player", false},
        {"wrong magic", badMagic, 64, "player", false},
        {"one id short", own, 60, "player", false},
        {"one id more", own, 68, "player", false},
        {"another player", own, 64, "player2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> plain =
            SaveFile::Compose(c.head, Crypt::ByteView(body.data(), c.bodyBytes));
        // Sealed under the case's user but opened below as "player". In the last case the content
        // is right and just the key differs.
        std::vector<unsigned char> bytes = Crypt::SealContainer(plain, Crypt::UserKey(c.user));
        // Null means accepted, otherwise the result is the reason. On success bytes is changed in
        // place from the sealed container to the plain content.
        const char* problem = SaveFile::Open(bytes, "player", own, length);
        EXPECT_EQ(problem == nullptr, c.accepted) << (problem ? problem : "accepted");
        if (c.accepted) {
            EXPECT_EQ(bytes, plain);
        }
    }
    // The seal is good here, so opening the container succeeds and the refusal has to come from
    // looking at the content.
    std::vector<unsigned char> empty =
        Crypt::SealContainer(std::vector<unsigned char>(), Crypt::UserKey("player"));
    EXPECT_NE(SaveFile::Open(empty, "player", own, length), nullptr) << "an empty payload";
    std::vector<unsigned char> shortOne =
        Crypt::SealContainer(std::vector<unsigned char>(8, 0), Crypt::UserKey("player"));
    // The expected length is given as 8 too, so the length comparison cannot catch this one. The
    // content must be checked against the header's size before any field is read.
    EXPECT_NE(SaveFile::Open(shortOne, "player", own, 8), nullptr) << "shorter than a header";
}

TEST(SaveFile, ALargerFileThanASaveIsRefusedBeforeItIsRead) {
    TempDir dir;
    const std::string path = dir.path() + "1_0_4_7.sav";
    // Sparse: a reader that takes it whole would ask for a gigabyte first.
    { std::ofstream create(path, std::ios::binary); }
    ASSERT_EQ(truncate(path.c_str(), 1L << 30), 0);
    LogCapture log;
    // Filled beforehand to show that a refused read empties the caller's buffer and leaves no old
    // bytes behind.
    std::vector<unsigned char> bytes(3, 1);
    EXPECT_FALSE(SaveFile::Read(path, 96, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(log.isOneLine("saves", {path, "1073741824 bytes", "more than the 96"}))
        << log.all();

    // Exactly the limit is still accepted. The file is all zeros and no container, yet Read
    // succeeds: it judges the size and leaves the seal to Open.
    ASSERT_EQ(truncate(path.c_str(), 96), 0);
    EXPECT_TRUE(SaveFile::Read(path, 96, bytes));
    EXPECT_EQ(bytes.size(), 96u);
}

TEST(SaveFile, MissingAndEmptyFilesAreNoSavedGameAndNotLogged) {
    TempDir dir;
    LogCapture log;
    std::vector<unsigned char> bytes;
    // Having no save is the normal start of a new game, so it returns false like a failure but
    // must not log a problem.
    EXPECT_FALSE(SaveFile::Read(dir.path() + "none.sav", 96, bytes));
    EXPECT_FALSE(SaveFile::Read(dir.write("empty.sav", std::string()), 96, bytes));
    EXPECT_TRUE(log.lines().empty()) << log.all();
}

TEST(SaveFile, WriteSealsUnderTheUserKeyAndReplacesTheFileAtomically) {
    TempDir dir;
    const std::string path = dir.path() + "1_0_4_7.sav";
    // Equal lengths with different bytes: the size of the file cannot tell the two saves apart,
    // only its content can.
    const std::vector<unsigned char> first(40, 1), second(40, 2);
    ASSERT_TRUE(SaveFile::Write(path, first, "player"));
    std::vector<unsigned char> stored = ReadBytes(path);
    EXPECT_EQ(stored.size(), SaveFile::FileLength(40));
    ASSERT_TRUE(Crypt::OpenContainer(stored, Crypt::UserKey("player")));
    EXPECT_EQ(stored, first);

    // A write stopped half way, as by a kill, leaves the old save whole.
    const std::vector<unsigned char> before = ReadBytes(path);
    int steps = 0;
    // Returning true stops the write at that step. The hook also counts the steps, which shows
    // below that the writer was really used.
    plat::setAtomicWriteInterrupt([&](plat::AtomicWriteStep step) {
        ++steps;
        return step == plat::AtomicWriteStep::kHalfWritten;
    });
    {
        LogCapture log;
        EXPECT_FALSE(SaveFile::Write(path, second, "player"));
    }
    // The hook is not tied to this test's objects. Left in place it would stop later writes too
    // and refer to a local that is gone.
    plat::setAtomicWriteInterrupt({});
    EXPECT_GT(steps, 0) << "the save went past the atomic writer";
    // The raw file is compared, not the opened content, so not one stored byte may have changed.
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(SaveFile, FileLengthIsTheContainerOfThePlainContent) {
    // 88 is the header with the 16 ids of a 4 x 4 board, 168 the header with the 36 ids of a 6 x 6
    // one; 1 and 60 are lengths no whole board has.
    for (std::size_t plain : {std::size_t(1), std::size_t(60), std::size_t(88), std::size_t(168)}) {
        EXPECT_EQ(
            SaveFile::FileLength(plain),
            Crypt::SealContainer(std::vector<unsigned char>(plain), Crypt::UserKey("u")).size());
    }
}

}  // namespace
