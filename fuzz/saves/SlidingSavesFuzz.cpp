// Feeds arbitrary bytes to the save-file reader of a 4 x 4 sliding-tile game: the file read
// with its size limit, the container checks under the player's key, and the restore of the ids
// onto a real board, whose hidden gap sprite must travel with the gap's id. Checked against the
// layout read independently: a file is taken exactly when it is a container of this game's header
// and 88 plain bytes; the restore succeeds exactly when every id names a cell, always leaves a
// permutation with every tile on its cell, and gives back the stored ids when they are one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "ImageFixtures.h"
#include "foundation/ContainerKey.h"
#include "foundation/LittleEndian.h"
#include "plat/graph/Sprite.h"
#include "plat/render/Texture.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"
#include "play/SaveData.h"
#include "play/mode2/PieceMgr.h"

namespace {

const char* const kUser = "fuzz-user";
constexpr int kSide = 4, kCells = kSide * kSide;
constexpr std::size_t kPlain = (kCells + 6) * 4;
constexpr std::size_t kMaxInput = 1 << 20;

SaveDataHead OwnHeader() {
    SaveDataHead head;
    head.mode = 2;
    head.pieces = kSide;
    head.picture = 3;
    return head;
}

// A board of a small picture on a frame, made once; each input starts it from one shuffle.
struct World {
    TempDir folder;
    plat::RefPtr<plat::Sprite> frame;
    std::unique_ptr<Mode2::CPieceMgr> tiles;
    std::string file;

    World() {
        const std::string picture =
            folder.write("picture.jpg", fixtures::makeJpeg(120, 120, [](int x, int y) {
                             return fixtures::Rgb{static_cast<unsigned char>(x * 2),
                                                  static_cast<unsigned char>(y * 2), 60};
                         }));
        std::vector<unsigned char> grey(128 * 128 * 4, 100);
        plat::Texture* texture = plat::Texture::create();
        FUZZ_CHECK(texture->initWithData(grey.data(), 4, 128, 128));
        frame.reset(plat::Sprite::createWithTexture(texture));
        tiles = std::make_unique<Mode2::CPieceMgr>(frame.get(), 0, picture, 120, 120, kSide, kSide);
        FUZZ_CHECK(tiles->GetCount() == kCells);
        file = folder.path() + "2_0_4_3.sav";
    }
};

World& TheWorld() {
    static World world;
    return world;
}

std::vector<int> Ids(const Mode2::CPieceMgr& tiles) {
    std::vector<int> ids;
    for (int k = 0; k < tiles.GetCount(); ++k) ids.push_back(tiles.GetCell(k)->id);
    return ids;
}

bool IsPermutation(const std::vector<int>& ids) {
    std::vector<bool> seen(ids.size(), false);
    for (int id : ids) {
        if (id < 0 || id >= static_cast<int>(ids.size()) || seen[std::size_t(id)]) return false;
        seen[std::size_t(id)] = true;
    }
    return true;
}

void CheckTilesInPlace(const Mode2::CPieceMgr& tiles) {
    // 120 / 4 = 30-pixel tiles, (128 - 120) / 2 = 4 from the frame's edges, rows from the top.
    for (int k = 0; k < tiles.GetCount(); ++k) {
        const Mode2::Piece& cell = *tiles.GetCell(k);
        const plat::Point at = cell.sprite->getPosition();
        FUZZ_CHECK(at.x == 4 + 30 * (k % kSide) + 15.0f &&
                   at.y == 4 + 30 * (kSide - 1 - k / kSide) + 15.0f);
        FUZZ_CHECK(cell.sprite->isVisible() == (cell.id != kCells - 1));
    }
}

std::string SavePlain(const SaveDataHead& head, const std::vector<std::int32_t>& ids) {
    std::vector<unsigned char> body;
    for (std::int32_t id : ids) fund::AppendLe32(body, static_cast<std::uint32_t>(id));
    const std::vector<unsigned char> plain = SaveFile::Compose(head, body);
    return std::string(plain.begin(), plain.end());
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    std::vector<std::int32_t> reversed(kCells), solved(kCells);
    for (int k = 0; k < kCells; ++k) {
        reversed[std::size_t(k)] = kCells - 1 - k;
        solved[std::size_t(k)] = k;
    }
    std::vector<std::int32_t> outside = reversed, twice = reversed;
    outside[7] = kCells;
    twice[3] = twice[4];
    SaveDataHead other = OwnHeader();
    other.pieces = 5;
    return {SavePlain(OwnHeader(), reversed), SavePlain(OwnHeader(), solved),
            SavePlain(OwnHeader(), outside),  SavePlain(OwnHeader(), twice),
            SavePlain(other, reversed),       SavePlain(OwnHeader(), {1, 0})};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refusals are the common case here; their log lines would drown the fuzzer's own output.
    plat::Host::setLogHandler([](const std::string&, const std::string&) {});
    plat::FileUtils::setPopupNotify(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    World& world = TheWorld();
    const std::vector<unsigned char> input(data, data + size);
    WriteBytes(world.file, input);

    std::vector<unsigned char> bytes;
    const std::size_t limit = SaveFile::FileLength(kPlain);
    const bool read = SaveFile::Read(world.file, limit, bytes);
    FUZZ_CHECK(read == (size >= 1 && size <= limit));
    if (!read) {
        FUZZ_CHECK(bytes.empty());
        return 0;
    }
    FUZZ_CHECK(bytes == input);

    std::vector<unsigned char> plain = input;
    const bool container = Crypt::OpenContainer(plain, Crypt::UserKey(kUser));
    const bool expected = container && plain.size() == kPlain &&
                          SaveDataHead::LoadFrom(plain.data()).SameGame(OwnHeader());
    const char* problem = SaveFile::Open(bytes, kUser, OwnHeader(), kPlain);
    FUZZ_CHECK((problem == nullptr) == expected);
    if (!expected) return 0;
    FUZZ_CHECK(bytes == plain);

    std::vector<Mode2::SaveItemData> items(kCells);
    std::vector<int> stored;
    bool inRange = true;
    for (int k = 0; k < kCells; ++k) {
        items[std::size_t(k)].id = static_cast<std::int32_t>(fund::LoadLe32(&plain[24 + 4 * k]));
        stored.push_back(items[std::size_t(k)].id);
        inRange = inRange && stored.back() >= 0 && stored.back() < kCells;
    }
    srand48(1);
    world.tiles->Reset();
    const bool loaded = world.tiles->Load(items.data(), kCells);
    FUZZ_CHECK(loaded == inRange);
    const std::vector<int> after = Ids(*world.tiles);
    FUZZ_CHECK(IsPermutation(after));
    CheckTilesInPlace(*world.tiles);
    if (IsPermutation(stored)) FUZZ_CHECK(after == stored);

    std::vector<Mode2::SaveItemData> back(kCells);
    FUZZ_CHECK(world.tiles->Save(back.data(), kCells));
    for (int k = 0; k < kCells; ++k) FUZZ_CHECK(back[std::size_t(k)].id == after[std::size_t(k)]);
    return 0;
}
