// Feeds arbitrary bytes to the save-file reader of a 3 x 3 tile-rotation game: the file read
// with its size limit, the container checks under the player's key, and the restore of the
// turns onto a real board. Checked against the layout read independently: a file is taken
// exactly when it is a container of this game's header and 60 plain bytes; the restore succeeds
// exactly when every turn is 0, 90, 180 or 270, then gives back the stored turns, and otherwise
// leaves every tile as it was; each sprite is always turned as its tile says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "SaveFuzz.h"
#include "play/mode3/PieceMgr.h"

namespace {

using savefuzz::SavePlain;

constexpr savefuzz::Game kGame{PlayMode::Rotation, 3, 2, 90, 96};
constexpr int kCells = 3 * 3;

std::vector<int> Turns(const Mode3::CPieceMgr& tiles) {
    std::vector<int> turns;
    for (int k = 0; k < tiles.GetCount(); ++k) {
        const Mode3::Piece& tile = *tiles.GetCell(k);
        FUZZ_CHECK(tile.sprite->getRotation() == float(tile.rotation));
        turns.push_back(tile.rotation);
    }
    return turns;
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    const std::vector<std::int32_t> turned = {90, 180, 270, 0, 90, 180, 270, 0, 90};
    std::vector<std::int32_t> odd = turned, negative = turned;
    odd[4] = 45;
    negative[8] = -90;
    const SaveDataHead own = kGame.Header();
    SaveDataHead other = own;
    other.pieces = 4;
    return {SavePlain(own, turned),   SavePlain(own, std::vector<std::int32_t>(kCells, 0)),
            SavePlain(own, odd),      SavePlain(own, negative),
            SavePlain(other, turned), SavePlain(own, {90, 180})};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    savefuzz::Quieten();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > savefuzz::kMaxInput) return 0;
    auto& world = savefuzz::TheWorld<Mode3::CPieceMgr>(kGame);
    std::vector<unsigned char> plain;
    if (!savefuzz::OpenInput(kGame, world.file, data, size, plain)) return 0;

    std::vector<Mode3::SaveItemData> items(kCells);
    std::vector<int> stored;
    bool quarterTurns = true;
    for (int k = 0; k < kCells; ++k) {
        const std::int32_t turn = savefuzz::StoredValue(plain, k);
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
