/*
 * Checks how the settings, statistics and reserved bytes of the shared CGStorageData go to and
 * from its file. SetDirty(true) saves at once and the state turns clean only if that succeeds, so
 * many tests change a field, call it and look at the file. Expected files are assembled field by
 * field from the layout and compared whole or fed to Load. Load can return false and still have
 * taken the statistics, which is why the tests check the fields as well as the result. The
 * singleton outlives a test, so SetUp puts its fields, file name and user id into a known state.
 */
#include "state/GStorageData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "plat/system/AtomicFile.h"
#include "plat/system/Host.h"
#include "shell/Enviroment.h"

namespace {

// Sixteen characters and the terminator are 17 bytes, which seal into a 24-byte record. The whole
// file is then 8 + 2 + 24 + 256 + 8 + 1024 + 136 = 1458 bytes.
const char* const kUser16 = "0123456789abcdef";

void putLE32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The file as the layout describes it, assembled field by field.
std::vector<unsigned char> ExpectedFile(const std::string& userId,
                                        const std::vector<unsigned char>& gameData,
                                        std::int32_t reviewCount, std::int32_t playTime,
                                        const std::vector<unsigned char>& reserved) {
    std::vector<unsigned char> out;
    putLE32(out, 4096);
    putLE32(out, 0x93E170A2u);
    // The terminating zero is sealed with the id, hence size() + 1. The record's length varies
    // with the id, so it needs the length field in front.
    const std::vector<unsigned char> container = Crypt::SealContainer(
        Crypt::ByteView(userId.c_str(), userId.size() + 1), Crypt::ContainerKey());
    // The length takes two bytes, low byte first: 24 is written as 18 00.
    out.push_back(static_cast<unsigned char>(container.size() & 0xFF));
    out.push_back(static_cast<unsigned char>(container.size() >> 8));
    out.insert(out.end(), container.begin(), container.end());
    out.insert(out.end(), gameData.begin(), gameData.end());
    putLE32(out, static_cast<std::uint32_t>(reviewCount));
    putLE32(out, static_cast<std::uint32_t>(playTime));
    out.insert(out.end(), 1024, 0);
    out.insert(out.end(), reserved.begin(), reserved.end());
    return out;
}

std::vector<unsigned char> DefaultGameData() {
    // A mode has 32 bytes, with its size index in the first and its option in the second. Mode 2
    // therefore starts at byte 64 and has its option at 65.
    std::vector<unsigned char> bytes(256, 0);
    bytes[0] = 2;
    bytes[32] = 1;
    bytes[64] = 0;
    bytes[96] = 2;
    return bytes;
}

class StorageData : public ::testing::Test {
protected:
    void SetUp() override {
        CEnviroment::Instance()->Init(dir.path().c_str(), "com.brumo.jigsaw", kUser16);
        storage = CGStorageData::Instance();
        storage->SetFileName(file.c_str());
        storage->Reset();
        // Statistics and reserved bytes are cleared by hand, since values from an earlier test
        // would otherwise end up in this test's file.
        std::memset(&storage->statistics, 0, sizeof storage->statistics);
        std::memset(storage->reserved, 0, sizeof storage->reserved);
        storage->SetDirty(false);
        plat::Host::setLogHandler(
            [this](const std::string&, const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        plat::setAtomicWriteInterrupt(nullptr);
        // The handler holds this fixture's address and must not outlive it. The interrupt above is
        // global too and would stop the saves of later tests.
        plat::Host::setLogHandler(nullptr);
    }

    std::vector<std::string> logged;
    TempDir dir;
    std::string file = dir.path() + "save.dat";
    CGStorageData* storage = nullptr;
};

TEST_F(StorageData, FreshInstallHasDefaultsAndFirstSaveCreatesTheFile) {
    EXPECT_FALSE(storage->Load());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(logged.empty()) << "no file yet is the normal first start: " << logged.front();
    const int expected[4] = {2, 1, 0, 2};
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(storage->gameData.config.modes[m].sizeIndex, expected[m]) << "mode " << m;
        EXPECT_EQ(storage->gameData.config.modes[m].option, 0);
    }
    EXPECT_FALSE(storage->Save()) << "nothing is written while the state is clean";
    EXPECT_TRUE(ReadBytes(file).empty());
    // No Save call is needed: setting the flag writes the file and clears the flag again.
    storage->SetDirty(true);
    EXPECT_FALSE(storage->IsDirty());
    EXPECT_EQ(ReadBytes(file).size(), 1458u);
    EXPECT_TRUE(storage->Load());
}

TEST_F(StorageData, WritesTheExactLayout) {
    struct Case {
        const char* userId;
        std::size_t size;
    };
    for (const Case& c : {Case{kUser16, 1458}, Case{"", 1442}}) {
        SCOPED_TRACE(c.userId);
        CEnviroment::Instance()->Init(dir.path().c_str(), "com.brumo.jigsaw", c.userId);
        storage->Reset();
        storage->gameData.config.Of(PlayMode::TileSwap).sizeIndex = 5;
        storage->gameData.config.Of(PlayMode::Sliding).option = 1;
        storage->statistics.reviewCount = 255;
        // Four different bytes, stored as 04 03 02 01, so a wrong byte order cannot go unnoticed.
        storage->statistics.playTime = 0x01020304;
        // The first and last of the 136 bytes are set, so a block that is shifted or cut at either
        // end differs.
        storage->reserved[0] = 0xAB;
        storage->reserved[135] = 0xCD;
        storage->SetDirty(true);

        std::vector<unsigned char> gameData = DefaultGameData();
        // Byte 32 is the size index of TileSwap, and byte 65 the option of Sliding.
        gameData[32] = 5;
        gameData[65] = 1;
        std::vector<unsigned char> reserved(136, 0);
        reserved[0] = 0xAB;
        reserved[135] = 0xCD;
        std::vector<unsigned char> expected =
            ExpectedFile(c.userId, gameData, 255, 0x01020304, reserved);
        // The two ids change only the length of the sealed record; the other parts have fixed
        // sizes.
        ASSERT_EQ(expected.size(), c.size);
        EXPECT_EQ(ReadBytes(file), expected);
    }
}

TEST_F(StorageData, ReadsAFileWrittenByTheLayout) {
    std::vector<unsigned char> gameData = DefaultGameData();
    gameData[0] = 4;
    gameData[1] = 1;
    std::vector<unsigned char> reserved(136, 0x5A);
    WriteBytes(file, ExpectedFile(kUser16, gameData, 1, 3600, reserved));
    ASSERT_TRUE(storage->Load());
    EXPECT_EQ(storage->gameData.config.Of(PlayMode::Jigsaw).sizeIndex, 4);
    EXPECT_EQ(storage->gameData.config.Of(PlayMode::Jigsaw).option, 1);
    EXPECT_EQ(storage->statistics.reviewCount, 1);
    EXPECT_EQ(storage->statistics.playTime, 3600);
    EXPECT_EQ(storage->reserved[77], 0x5A);

    std::vector<unsigned char> otherVersion = ReadBytes(file);
    // 4096 starts the file as 00 10 00 00, so this makes it 4097.
    otherVersion[0] = 0x01;
    WriteBytes(file, otherVersion);
    EXPECT_TRUE(storage->Load()) << "only the magic is checked, not the version";
}

TEST_F(StorageData, ForeignUserIdKeepsStatisticsAndResetsChoices) {
    std::vector<unsigned char> gameData = DefaultGameData();
    gameData[0] = 5;
    gameData[97] = 1;
    WriteBytes(file,
               ExpectedFile("someone-else", gameData, 1, 777, std::vector<unsigned char>(136, 0)));

    // False here does not mean that nothing was read: the choices fall back to their defaults, 2
    // and 0 instead of the file's 5 and 1, while the statistics come from the file.
    EXPECT_FALSE(storage->Load());
    EXPECT_EQ(logged, std::vector<std::string>{file + " not used: written for another user id"});
    EXPECT_EQ(storage->gameData.config.Of(PlayMode::Jigsaw).sizeIndex, 2);
    EXPECT_EQ(storage->gameData.config.Of(PlayMode::Rotation).option, 0);
    EXPECT_EQ(storage->statistics.playTime, 777);
    EXPECT_EQ(storage->statistics.reviewCount, 1);

    storage->SetDirty(true);
    ASSERT_TRUE(storage->Load()) << "the next save rewrites the file for the current user";
    EXPECT_EQ(storage->statistics.playTime, 777);
}

TEST_F(StorageData, ReservedBlockSurvivesSaves) {
    std::vector<unsigned char> reserved(136);
    // 7 shares no factor with 256, so the 136 values all differ even where they wrap: index 36
    // gives 253 and index 37 gives 4. A moved byte is noticed.
    for (std::size_t i = 0; i < reserved.size(); ++i)
        reserved[i] = static_cast<unsigned char>(i * 7 + 1);
    WriteBytes(file, ExpectedFile(kUser16, DefaultGameData(), 0, 10, reserved));
    ASSERT_TRUE(storage->Load());
    // Each round saves and loads again, so a byte lost on either way would show. The play time
    // goes from 10 to 13.
    for (int i = 0; i < 3; ++i) {
        storage->statistics.playTime += 1;
        storage->SetDirty(true);
        ASSERT_TRUE(storage->Load());
    }
    std::vector<unsigned char> bytes = ReadBytes(file);
    ASSERT_EQ(bytes.size(), 1458u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.end() - 136, bytes.end()), reserved);
    EXPECT_EQ(storage->statistics.playTime, 13);
}

TEST_F(StorageData, DamagedFilesLoadAsDefaults) {
    // The choices are all 3, which no default uses, so a value that slipped through from a
    // rejected file can be told from a default.
    const std::vector<unsigned char> good = ExpectedFile(
        kUser16, std::vector<unsigned char>(256, 3), 9, 99, std::vector<unsigned char>(136, 1));
    auto with = [&good](std::size_t offset, unsigned char value) {
        std::vector<unsigned char> bytes = good;
        bytes[offset] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* reason;  // the one log line says this
    };
    const char* const kHeader = "cut short in its header";
    const char* const kUserRecord = "user id record cut short or damaged";
    // Bytes 8 and 9 hold the record length, 24 in the good file. Setting the high byte to 0x7F
    // gives 32536, far past the 1458 bytes there are, and 0x80 sets the sign bit. The record
    // itself fills bytes 10 to 33, so changing byte 14 damages its content and a cut at 20 falls
    // inside it, while a cut at 100 falls in the game data.
    const std::vector<Case> cases = {
        {"empty", {}, kHeader},
        {"half a header", std::vector<unsigned char>(good.begin(), good.begin() + 6), kHeader},
        {"wrong magic", with(5, 0x00), "wrong magic number"},
        {"length zero",
         [&] {
             auto b = with(8, 0);
             b[9] = 0;
             return b;
         }(),
         kUserRecord},
        {"length negative", with(9, 0x80), kUserRecord},
        {"length not a multiple of 8", with(8, 23), kUserRecord},
        {"length past the end", with(9, 0x7F), kUserRecord},
        {"user record damaged", with(14, good[14] ^ 0x10), kUserRecord},
        {"cut inside the user record", std::vector<unsigned char>(good.begin(), good.begin() + 20),
         kUserRecord},
        {"cut inside game data", std::vector<unsigned char>(good.begin(), good.begin() + 100),
         "cut short"},
        {"cut inside reserved", std::vector<unsigned char>(good.begin(), good.end() - 1),
         "cut short"},
        {"noise", std::vector<unsigned char>(2000, 0xEE), "wrong magic number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, c.bytes);
        // Neither the file's 3 nor the default 0, so the check below proves that a failed load
        // resets the choices in memory.
        storage->gameData.config.Of(PlayMode::Sliding).sizeIndex = 9;
        logged.clear();
        EXPECT_FALSE(storage->Load());
        EXPECT_EQ(storage->gameData.config.Of(PlayMode::Jigsaw).sizeIndex, 2);
        EXPECT_EQ(storage->gameData.config.Of(PlayMode::Sliding).sizeIndex, 0);
        EXPECT_EQ(logged, std::vector<std::string>{file + " not used: " + c.reason});
    }
}

TEST_F(StorageData, ShortFileKeepsTheStatisticsBytesItDelivered) {
    // Cut after review count and play time: both were read, the reserved tail was not.
    std::vector<unsigned char> bytes =
        ExpectedFile(kUser16, DefaultGameData(), 1, 4242, std::vector<unsigned char>(136, 0));
    // Length field, record, game data and two numbers: 298 bytes, ending right after the play
    // time.
    bytes.resize(10 + 24 + 256 + 8);
    WriteBytes(file, bytes);
    EXPECT_FALSE(storage->Load());
    EXPECT_EQ(storage->statistics.reviewCount, 1);
    EXPECT_EQ(storage->statistics.playTime, 4242);
}

TEST_F(StorageData, TrailingBytesAreIgnored) {
    std::vector<unsigned char> bytes =
        ExpectedFile(kUser16, DefaultGameData(), 0, 5, std::vector<unsigned char>(136, 0));
    // Loading stops after the 1458 bytes it needs and does not compare the file's size.
    bytes.insert(bytes.end(), 50, 0xFF);
    WriteBytes(file, bytes);
    EXPECT_TRUE(storage->Load());
    EXPECT_EQ(storage->statistics.playTime, 5);
}

TEST_F(StorageData, InterruptedSaveLeavesTheOldFileWhole) {
    storage->statistics.playTime = 100;
    storage->SetDirty(true);
    const std::vector<unsigned char> before = ReadBytes(file);
    ASSERT_EQ(before.size(), 1458u);

    for (auto step : {plat::AtomicWriteStep::kCreated, plat::AtomicWriteStep::kHalfWritten,
                      plat::AtomicWriteStep::kWritten, plat::AtomicWriteStep::kSynced}) {
        SCOPED_TRACE(static_cast<int>(step));
        plat::setAtomicWriteInterrupt([step](plat::AtomicWriteStep at) { return at == step; });
        storage->statistics.playTime = 200;
        // The save is tried inside this call and stopped at the chosen step, so the flag has to
        // stay set or the change would be forgotten.
        storage->SetDirty(true);
        EXPECT_TRUE(storage->IsDirty()) << "the change waits for the next save";
        plat::setAtomicWriteInterrupt(nullptr);

        EXPECT_EQ(ReadBytes(file), before);
        // Loading replaces the unsaved 200 in memory with the 100 still on disk.
        ASSERT_TRUE(storage->Load());
        EXPECT_EQ(storage->statistics.playTime, 100);
    }

    storage->statistics.playTime = 300;
    storage->SetDirty(true);
    ASSERT_TRUE(storage->Load());
    EXPECT_EQ(storage->statistics.playTime, 300);
}

TEST_F(StorageData, UserIdTooLongForItsLengthFieldIsNotWritten) {
    storage->SetDirty(true);
    const std::vector<unsigned char> before = ReadBytes(file);
    // 40000 characters and the terminator exceed 32767, the most a signed 16-bit length can hold.
    // The save is refused before the file is touched, so the one written for the short id stays.
    CEnviroment::Instance()->Init(dir.path().c_str(), "com.brumo.jigsaw",
                                  std::string(40000, 'u').c_str());
    logged.clear();
    storage->SetDirty(true);
    EXPECT_TRUE(storage->IsDirty());
    EXPECT_EQ(ReadBytes(file), before) << "a wrapped length would make the file unreadable";
    EXPECT_EQ(logged, std::vector<std::string>{"cannot write " + file +
                                               ": the user id is too long for its record"});
}

TEST_F(StorageData, UnwritableFolderKeepsTheChangeDirty) {
    storage->SetFileName((dir.path() + "missing/save.dat").c_str());
    // The first failure happens in this call. The state stays dirty, so the Save below tries again
    // instead of returning early, and that makes the second log line.
    storage->SetDirty(true);
    EXPECT_TRUE(storage->IsDirty());
    EXPECT_FALSE(storage->Save());
    ASSERT_EQ(logged.size(), 2u) << "one line for each failed save";
    EXPECT_NE(logged[0].find(dir.path() + "missing/save.dat"), std::string::npos) << logged[0];
}

}  // namespace
