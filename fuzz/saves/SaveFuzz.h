#pragma once

// What the save-file harnesses of the tile modes share: a real board of one game, made once,
// the file read with its size limit and the container opened under the player's key, each
// checked against the layout read independently. Each harness keeps its own restore checks.
// Header only.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "FuzzCheck.h"
#include "ImageFixtures.h"
#include "foundation/ContainerKey.h"
#include "foundation/LittleEndian.h"
#include "plat/graph/Sprite.h"
#include "plat/render/Texture.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"
#include "play/SaveData.h"

namespace savefuzz {

const char* const kUser = "fuzz-user";
constexpr std::size_t kMaxInput = 1 << 20;

// One game: its mode, tiles per side and picture, and the picture's and frame's sides.
struct Game {
    PlayMode mode;
    int side, picture;
    int pictureSide, frameSide;

    int Cells() const { return side * side; }
    // The header, then one 32-bit value a cell.
    std::size_t PlainSize() const { return std::size_t(Cells() + 6) * 4; }
    SaveDataHead Header() const {
        SaveDataHead head;
        head.mode = mode;
        head.pieces = side;
        head.picture = picture;
        return head;
    }
    std::string FileName() const {
        return std::to_string(ModeNumber(mode)) + "_0_" + std::to_string(side) + "_" +
               std::to_string(picture) + ".sav";
    }
};

// A board of a small picture on a frame, made once; each input restores onto it.
template <class Mgr>
struct World {
    TempDir folder;
    plat::RefPtr<plat::Sprite> frame;
    std::unique_ptr<Mgr> tiles;
    std::string file;

    explicit World(const Game& game) {
        const int side = game.pictureSide;
        const std::string picture =
            folder.write("picture.jpg", fixtures::makeJpeg(side, side, [](int x, int y) {
                             return fixtures::Rgb{static_cast<unsigned char>(x * 2),
                                                  static_cast<unsigned char>(y * 2), 60};
                         }));
        const int frameSide = game.frameSide;
        std::vector<unsigned char> grey(std::size_t(frameSide) * frameSide * 4, 100);
        plat::Texture* texture = plat::Texture::create();
        FUZZ_CHECK(texture->initWithData(grey.data(), 4, frameSide, frameSide));
        frame.reset(plat::Sprite::createWithTexture(texture));
        tiles = std::make_unique<Mgr>(frame.get(), 0, picture, side, side, game.side, game.side);
        FUZZ_CHECK(tiles->GetCount() == game.Cells());
        file = folder.path() + game.FileName();
    }
};

// The board of game, made on the first input and kept for the rest.
template <class Mgr>
World<Mgr>& TheWorld(const Game& game) {
    static World<Mgr> world(game);
    return world;
}

// The plain file for head and one value a cell, as a seed.
inline std::string SavePlain(const SaveDataHead& head, const std::vector<std::int32_t>& values) {
    std::vector<unsigned char> body;
    for (std::int32_t value : values) fund::AppendLe32(body, static_cast<std::uint32_t>(value));
    const std::vector<unsigned char> plain = SaveFile::Compose(head, body);
    return std::string(plain.begin(), plain.end());
}

// Refusals are the common case here; their log lines would drown the fuzzer's own output.
inline void Quieten() {
    plat::Host::setLogHandler([](const std::string&, const std::string&) {});
    plat::FileUtils::setPopupNotify(false);
}

// Writes the input to file and reads it back as the game does. Returns whether the game takes
// it; then plain holds the opened file: this game's header and one value a cell.
inline bool OpenInput(const Game& game, const std::string& file, const std::uint8_t* data,
                      std::size_t size, std::vector<unsigned char>& plain) {
    const std::vector<unsigned char> input(data, data + size);
    WriteBytes(file, input);

    std::vector<unsigned char> bytes;
    const std::size_t limit = SaveFile::FileLength(game.PlainSize());
    const bool read = SaveFile::Read(file, limit, bytes);
    FUZZ_CHECK(read == (size >= 1 && size <= limit));
    if (!read) {
        FUZZ_CHECK(bytes.empty());
        return false;
    }
    FUZZ_CHECK(bytes == input);

    plain = input;
    const bool container = Crypt::OpenContainer(plain, Crypt::UserKey(kUser));
    const bool expected = container && plain.size() == game.PlainSize() &&
                          SaveDataHead::LoadFrom(plain.data()).SameGame(game.Header());
    const char* problem = SaveFile::Open(bytes, kUser, game.Header(), game.PlainSize());
    FUZZ_CHECK((problem == nullptr) == expected);
    if (!expected) return false;
    FUZZ_CHECK(bytes == plain);
    return true;
}

// The id on each cell, for the modes that move tiles between cells.
template <class Mgr>
std::vector<int> Ids(const Mgr& tiles) {
    std::vector<int> ids;
    for (int k = 0; k < tiles.GetCount(); ++k) ids.push_back(tiles.GetCell(k)->id);
    return ids;
}

inline bool IsPermutation(const std::vector<int>& ids) {
    std::vector<bool> seen(ids.size(), false);
    for (int id : ids) {
        if (id < 0 || id >= static_cast<int>(ids.size()) || seen[std::size_t(id)]) return false;
        seen[std::size_t(id)] = true;
    }
    return true;
}

// Cell k's stored value in an opened file.
inline std::int32_t StoredValue(const std::vector<unsigned char>& plain, int k) {
    return static_cast<std::int32_t>(fund::LoadLe32(&plain[24 + 4 * std::size_t(k)]));
}

// Seeds for the modes that store ids: a shuffle, the solved board, an id outside the board,
// an id twice, another game's header and a short body.
inline std::vector<std::string> IdSeeds(const Game& game) {
    const int cells = game.Cells();
    const auto count = static_cast<std::size_t>(cells);
    std::vector<std::int32_t> reversed(count), solved(count);
    for (int k = 0; k < cells; ++k) {
        reversed[std::size_t(k)] = cells - 1 - k;
        solved[std::size_t(k)] = k;
    }
    std::vector<std::int32_t> outside = reversed, twice = reversed;
    outside[7] = cells;
    twice[3] = twice[4];
    const SaveDataHead own = game.Header();
    SaveDataHead other = own;
    other.pieces = game.side + 1;
    return {SavePlain(own, reversed), SavePlain(own, solved),     SavePlain(own, outside),
            SavePlain(own, twice),    SavePlain(other, reversed), SavePlain(own, {1, 0})};
}

// Restores the ids of an opened file onto tiles, for the modes that store ids: the restore
// succeeds exactly when every id names a cell, always leaves a permutation with every tile
// where checkInPlace wants it, gives back the stored ids when they are one, and saves what it
// shows. Item is the mode's save item.
template <class Item, class Mgr, class InPlace>
void CheckIdRestore(Mgr& tiles, const std::vector<unsigned char>& plain, InPlace checkInPlace) {
    const int cells = tiles.GetCount();
    const auto count = static_cast<std::size_t>(cells);
    std::vector<Item> items(count);
    std::vector<int> stored;
    bool inRange = true;
    for (int k = 0; k < cells; ++k) {
        items[std::size_t(k)].id = StoredValue(plain, k);
        stored.push_back(items[std::size_t(k)].id);
        inRange = inRange && stored.back() >= 0 && stored.back() < cells;
    }
    srand48(1);
    tiles.Reset();
    const bool loaded = tiles.Load(items.data(), cells);
    FUZZ_CHECK(loaded == inRange);
    const std::vector<int> after = Ids(tiles);
    FUZZ_CHECK(IsPermutation(after));
    checkInPlace(tiles);
    if (IsPermutation(stored)) FUZZ_CHECK(after == stored);

    std::vector<Item> back(count);
    FUZZ_CHECK(tiles.Save(back.data(), cells));
    for (int k = 0; k < cells; ++k) FUZZ_CHECK(back[std::size_t(k)].id == after[std::size_t(k)]);
}

// One input of a mode that stores ids: read and opened, then restored onto the game's board.
template <class Item, class Mgr, class InPlace>
void CheckIdInput(const Game& game, const std::uint8_t* data, std::size_t size,
                  InPlace checkInPlace) {
    if (size > kMaxInput) return;
    World<Mgr>& world = TheWorld<Mgr>(game);
    std::vector<unsigned char> plain;
    if (!OpenInput(game, world.file, data, size, plain)) return;
    CheckIdRestore<Item>(*world.tiles, plain, checkInPlace);
}

}  // namespace savefuzz
