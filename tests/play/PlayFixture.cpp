/*
 * Sets up the storage and chosen game that a play scene reads, and gives tests the means to send
 * touches, build and read sealed saves, and count sound effects. The storage folder is shared by
 * the tests of a process, so setup empties the player's part of it each time.
 */
#include "PlayFixture.h"

#include <filesystem>

#include "FileBytes.h"
#include "GameChoice.h"
#include "TempDir.h"
#include "foundation/ContainerKey.h"
#include "foundation/LittleEndian.h"
#include "plat/input/TouchDispatcher.h"
#include "shell/Enviroment.h"
#include "state/GData.h"

namespace playtest {

namespace {

const TempDir& Storage() {
    // Made on the first call and kept as a static, so the path given to the environment singleton
    // outlives each fixture object.
    static TempDir folder;
    return folder;
}

}  // namespace

void PlayTest::SetUp() {
    UiTest::SetUp();
    CEnviroment::Instance()->Init(Storage().path().c_str(), "com.tessarion.test", kUser);
    const std::string self = CEnviroment::Instance()->GetSelfStorageDir();
    std::filesystem::remove_all(self);
    std::filesystem::create_directories(self + "builtin");
    std::filesystem::create_directories(self + "Images");
    Choose(PlayMode::TileSwap, 4, 3);
}

void PlayTest::Choose(PlayMode mode, int pieces, int picture, int extra) {
    ChooseGame(mode, pieces, picture, extra);
}

void PlayTest::Drag(const plat::Point& from, const plat::Point& to, int steps, int id) {
    plat::TouchDispatcher& touches = plat::TouchDispatcher::instance();
    touches.handleTouchBegan(id, from);
    // With 4 steps the moves land at 0.25, 0.5, 0.75 and 1 of the way, so the finger already rests
    // on the end point when it lifts. With 0 steps no move is sent.
    for (int i = 1; i <= steps; ++i) {
        touches.handleTouchMoved(id, from + (to - from) * (float(i) / float(steps)));
    }
    touches.handleTouchEnded(id, to);
}

std::string PlayTest::SaveDir() { return CGData::Instance()->package.GetSaveDirName() + "/"; }

SaveDataHead PlayTest::ChosenHeader() {
    const CGData* data = CGData::Instance();
    SaveDataHead head;
    head.mode = data->mode;
    head.pieces = data->pieceCount;
    head.picture = data->level;
    head.extra = data->paramEx;
    return head;
}

std::vector<unsigned char> PlayTest::SealedSave(const SaveDataHead& header,
                                                const std::vector<std::int32_t>& ids,
                                                const std::string& userId) {
    std::vector<unsigned char> body;
    for (std::int32_t id : ids) fund::AppendLe32(body, static_cast<std::uint32_t>(id));
    return Crypt::SealContainer(SaveFile::Compose(header, body), Crypt::UserKey(userId));
}

bool PlayTest::ReadSaveAt(const std::string& path, std::vector<int>& values, int& seconds) {
    std::vector<unsigned char> bytes = ReadBytes(path);
    // The container is opened in place, then measured: 24 header bytes plus 16 cells of 4 bytes
    // make 88. On failure values and seconds stay as they were.
    if (!Crypt::OpenContainer(bytes, Crypt::UserKey(kUser)) || bytes.size() != 88) return false;
    seconds = SaveDataHead::LoadFrom(bytes.data()).seconds;
    values.clear();
    for (std::size_t at = 24; at < bytes.size(); at += 4) {
        values.push_back(int(fund::LoadLe32(&bytes[at])));
    }
    return true;
}

int PlayTest::Effects(const std::string& file) const {
    int count = 0;
    for (const std::string& event : sounds()) {
        // Adds 1 or 0 per event; rfind from position 0 can match only at the start, which makes it
        // a prefix test.
        count += event.rfind("effect play", 0) == 0 && event.find(file) != std::string::npos;
    }
    return count;
}

}  // namespace playtest
