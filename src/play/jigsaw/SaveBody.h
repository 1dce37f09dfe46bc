#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Container.h"
#include "play/SaveData.h"
#include "play/jigsaw/JigsawConnectInfo.h"

namespace Jigsaw {

// One piece in a save: its cell centre on the board (truncated) and its rotation in degrees.
struct PiecePlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t rotation = 0;
};

// A jigsaw save body checked against an n x n board.
struct SavedBoard {
    // n x n entries in the order of the scene's pieces.
    std::vector<PiecePlace> places;
    // The group records up to the first malformed one; every point lies on the board.
    std::vector<JigsawConnectInfo> groups;
};

namespace SaveBody {

constexpr std::size_t kPlaceBytes = 12;

// Bytes of the piece part of an n x n board.
std::size_t PiecePartBytes(int n);
// The largest plain save (header included) an n x n board can write: every piece in a
// two-piece group.
std::size_t MaxPlainLength(int n);

// The body: n x n places (missing ones zero), then the record of every group of two or more.
std::vector<unsigned char> Compose(int n, const std::vector<PiecePlace>& places,
                                   const std::vector<JigsawConnectInfo>& groups);

// Reads a body that follows the header of an n x n game. Null when it can be used, with board
// filled; otherwise the reason. A body must hold the piece part and at least one more byte;
// records are read until one is too short or counts no piece, and a record naming a point
// off the board refuses the whole body.
const char* Read(Crypt::ByteView body, int n, SavedBoard& board);

// Deciphers a save file's bytes in place under userId's key and checks the header against
// own and the length against the piece part. Null when accepted (bytes then hold the plain
// content), otherwise the reason.
const char* Open(std::vector<unsigned char>& bytes, const std::string& userId,
                 const SaveDataHead& own);

}  // namespace SaveBody

}  // namespace Jigsaw
