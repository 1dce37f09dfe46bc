// Feeds arbitrary bytes to the save-file reader of a 3 x 3 tile-rotation game: the file read
// with its size limit, the container checks under the player's key, and the restore of the
// turns onto a real board. Checked against the layout read independently: a file is taken
// exactly when it is a container of this game's header and 60 plain bytes; the restore succeeds
// exactly when every turn is 0, 90, 180 or 270, then gives back the stored turns, and otherwise
// leaves every tile as it was; each sprite is always turned as its tile says.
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
#include "play/mode3/PieceMgr.h"

namespace {

const char* const kUser = "fuzz-user";
constexpr int kSide = 3, kCells = kSide * kSide;
constexpr std::size_t kPlain = (kCells + 6) * 4;
constexpr std::size_t kMaxInput = 1 << 20;

SaveDataHead OwnHeader() {
    SaveDataHead head;
    head.mode = 3;
    head.pieces = kSide;
    head.picture = 2;
    return head;
}

// A board of a small picture on a frame, made once; each input starts it from fresh turns.
struct World {
    TempDir folder;
    plat::RefPtr<plat::Sprite> frame;
    std::unique_ptr<Mode3::CPieceMgr> tiles;
    std::string file;

    World() {
        const std::string picture =
            folder.write("picture.jpg", fixtures::makeJpeg(90, 90, [](int x, int y) {
                             return fixtures::Rgb{static_cast<unsigned char>(x * 2),
                                                  static_cast<unsigned char>(y * 2), 60};
                         }));
        std::vector<unsigned char> grey(96 * 96 * 4, 100);
        plat::Texture* texture = plat::Texture::create();
        FUZZ_CHECK(texture->initWithData(grey.data(), 4, 96, 96));
        frame.reset(plat::Sprite::createWithTexture(texture));
        tiles = std::make_unique<Mode3::CPieceMgr>(frame.get(), 0, picture, 90, 90, kSide, kSide);
        FUZZ_CHECK(tiles->GetCount() == kCells);
        file = folder.path() + "3_0_3_2.sav";
    }
};

World& TheWorld() {
    static World world;
    return world;
}

std::vector<int> Turns(const Mode3::CPieceMgr& tiles) {
    std::vector<int> turns;
    for (int k = 0; k < tiles.GetCount(); ++k) {
        const Mode3::Piece& tile = *tiles.GetCell(k);
        FUZZ_CHECK(tile.sprite->getRotation() == float(tile.rotation));
        turns.push_back(tile.rotation);
    }
    return turns;
}

std::string SavePlain(const SaveDataHead& head, const std::vector<std::int32_t>& turns) {
    std::vector<unsigned char> body;
    for (std::int32_t turn : turns) fund::AppendLe32(body, static_cast<std::uint32_t>(turn));
    const std::vector<unsigned char> plain = SaveFile::Compose(head, body);
    return std::string(plain.begin(), plain.end());
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    const std::vector<std::int32_t> turned = {90, 180, 270, 0, 90, 180, 270, 0, 90};
    std::vector<std::int32_t> odd = turned, negative = turned;
    odd[4] = 45;
    negative[8] = -90;
    SaveDataHead other = OwnHeader();
    other.pieces = 4;
    return {SavePlain(OwnHeader(), turned),
            SavePlain(OwnHeader(), std::vector<std::int32_t>(kCells, 0)),
            SavePlain(OwnHeader(), odd),
            SavePlain(OwnHeader(), negative),
            SavePlain(other, turned),
            SavePlain(OwnHeader(), {90, 180})};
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
    if (!read) return 0;

    std::vector<unsigned char> plain = input;
    const bool container = Crypt::OpenContainer(plain, Crypt::UserKey(kUser));
    const bool expected = container && plain.size() == kPlain &&
                          SaveDataHead::LoadFrom(plain.data()).SameGame(OwnHeader());
    const char* problem = SaveFile::Open(bytes, kUser, OwnHeader(), kPlain);
    FUZZ_CHECK((problem == nullptr) == expected);
    if (!expected) return 0;
    FUZZ_CHECK(bytes == plain);

    std::vector<Mode3::SaveItemData> items(kCells);
    std::vector<int> stored;
    bool quarterTurns = true;
    for (int k = 0; k < kCells; ++k) {
        const auto turn = static_cast<std::int32_t>(fund::LoadLe32(&plain[24 + 4 * k]));
        items[std::size_t(k)].rotation = turn;
        stored.push_back(turn);
        quarterTurns = quarterTurns && turn >= 0 && turn < 360 && turn % 90 == 0;
    }
    srand48(1);
    world.tiles->Reset();
    const std::vector<int> before = Turns(*world.tiles);
    const bool loaded = world.tiles->Load(items.data(), kCells);
    FUZZ_CHECK(loaded == quarterTurns);
    FUZZ_CHECK(Turns(*world.tiles) == (loaded ? stored : before));

    std::vector<Mode3::SaveItemData> back(kCells);
    FUZZ_CHECK(world.tiles->Save(back.data(), kCells));
    const std::vector<int> after = Turns(*world.tiles);
    for (int k = 0; k < kCells; ++k) {
        FUZZ_CHECK(back[std::size_t(k)].rotation == after[std::size_t(k)]);
    }
    return 0;
}
