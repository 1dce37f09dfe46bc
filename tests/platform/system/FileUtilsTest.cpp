/*
 * Checks how resource names become full paths, how files are read and looked up, how a missing
 * file is announced, and how names are normalised. The settings are reached through static calls
 * and not through an object of the test, so the fixture puts them back after each one. Its message
 * handler collects the notices in a list, where a test can count them.
 */
#include "plat/system/FileUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "SoundFixtures.h"
#include "plat/system/Host.h"

using plat::FileUtils;
using plat::Host;

namespace {

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        // The handler captures this, so TearDown has to remove it before the fixture is destroyed.
        Host::setMessageHandler([this](const std::string& text, const std::string& title) {
            messages.emplace_back(text, title);
        });
    }
    void TearDown() override {
        Host::setMessageHandler(nullptr);
        // These are the values other tests start from: one expects the notice to be on, another an
        // unset writable path, before they change it.
        FileUtils::setPopupNotify(true);
        FileUtils::setResourceRoot("");
        FileUtils::setResourceDirectory("");
        FileUtils::setWritablePath("");
    }
    std::vector<std::pair<std::string, std::string>> messages;
};

}  // namespace

TEST_F(FileUtilsTest, FullPathJoinsRootDirectoryAndNameButKeepsAbsolutePaths) {
    FileUtils::setResourceRoot("/opt/res");
    EXPECT_EQ(FileUtils::resourceRoot(), "/opt/res/");
    for (const char* dir : {"normal/", "large"}) {
        FileUtils::setResourceDirectory(dir);
        // Works out the expected form: "normal/" stays as it is and "large" becomes "large/", so
        // no doubled or lost slash passes.
        const std::string sub = std::string(dir).back() == '/' ? dir : std::string(dir) + "/";
        EXPECT_EQ(FileUtils::resourceDirectory(), sub);
        EXPECT_EQ(FileUtils::fullPathForFilename("main.plist"), "/opt/res/" + sub + "main.plist");
        EXPECT_EQ(FileUtils::fullPathForFilename("builtin/1.jpg.cpt"),
                  "/opt/res/" + sub + "builtin/1.jpg.cpt");
        // An absolute path bypasses both the root and the directory.
        EXPECT_EQ(FileUtils::fullPathForFilename("/sdcard/Brumo/x.cpt"), "/sdcard/Brumo/x.cpt");
        EXPECT_EQ(FileUtils::fullPathForFilename(""), "");
    }
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndTellsWhichExist) {
    TempDir dir;
    std::vector<unsigned char> big(200000);
    // The bytes run 0, 131, 6, 137 and so on, since 262 wraps to 6. As 131 is odd, all 256 values
    // occur before the pattern repeats, so the data holds zero bytes at which a read that treats
    // it as text would stop.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i * 131);
    const std::string bigPath = dir.write("big.bin", big);
    const std::string emptyPath = dir.write("empty.bin", std::vector<unsigned char>());
    EXPECT_EQ(FileUtils::getFileData(bigPath), big);
    EXPECT_TRUE(FileUtils::getFileData(emptyPath).empty());
    EXPECT_TRUE(FileUtils::isFileExist(bigPath));
    EXPECT_TRUE(FileUtils::isFileExist(emptyPath));
    EXPECT_FALSE(FileUtils::isFileExist(dir.path() + "missing.bin"));
    EXPECT_FALSE(FileUtils::isFileExist(dir.path()));  // a folder is not a file
    EXPECT_FALSE(FileUtils::isFileExist(""));
    EXPECT_TRUE(FileUtils::getFileData(dir.path()).empty());
}

TEST_F(FileUtilsTest, MissingFileNoticeFollowsTheSwitch) {
    TempDir dir;
    const std::string missing = dir.path() + "nothing.png";
    const std::string present = dir.write("here.png", std::string("x"));
    EXPECT_TRUE(FileUtils::isPopupNotify());

    // A missing file and an empty one both give no bytes, so the notice is what tells them apart
    // here.
    EXPECT_TRUE(FileUtils::getFileData(missing).empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].first.find(missing), std::string::npos);
    EXPECT_EQ(messages[0].second, "Missing file");

    EXPECT_FALSE(FileUtils::getFileData(present).empty());
    EXPECT_EQ(messages.size(), 1u) << "no notice for a file that is there";

    FileUtils::setPopupNotify(false);
    EXPECT_FALSE(FileUtils::isPopupNotify());
    EXPECT_TRUE(FileUtils::getFileData(missing).empty());
    EXPECT_FALSE(FileUtils::isFileExist(missing));
    // The count is still 1: with the switch off, neither the read nor the existence check adds a
    // notice.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(FileUtilsTest, RemovesTheHighDefinitionSuffix) {
    // The suffix counts only in the last part of the path, directly before a dot or at the end of
    // the name. That dot need not be the last one, as "pic-hd.jpg.cpt" shows, and of several
    // matches only the last goes: "x-hd.y-hd.png" keeps its first.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b-hd.png", "a/b.png"},
        {"b-hd.png", "b.png"},
        {"b-hd", "b"},
        {"pic-hd.jpg.cpt", "pic.jpg.cpt"},
        {"/abs/dir/pic-hd.jpg", "/abs/dir/pic.jpg"},
        {"a/b.png", "a/b.png"},
        {"a-hd/b.png", "a-hd/b.png"},     // folders keep their names
        {"b-hdx.png", "b-hdx.png"},       // not the suffix
        {"b-hd-hd.png", "b-hd.png"},      // only one
        {"x-hd.y-hd.png", "x-hd.y.png"},  // the last one that ends a stem
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileUtils::removeSuffixFromFile(c.first), c.second) << c.first;
}

TEST_F(FileUtilsTest, WritablePathEndsInASlash) {
    EXPECT_EQ(FileUtils::getWritablePath(), "");
    // The setter adds the slash only where it is lacking, so callers can append a file name
    // directly.
    FileUtils::setWritablePath("/home/u/.config/tessarion");
    EXPECT_EQ(FileUtils::getWritablePath(), "/home/u/.config/tessarion/");
    FileUtils::setWritablePath("/data/files/");
    EXPECT_EQ(FileUtils::getWritablePath(), "/data/files/");
}
