#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

// The records of one play mode in one package: for every picture and grid size the best move
// count and the best time, and the picture to offer next. 32772 bytes in the record file.
struct CPuzzleData {
    static constexpr int kPictures = 256;
    static constexpr int kSizes = 16;
    static constexpr std::size_t kBytes = 4 + kPictures * kSizes * 8;
    // Pieces per side by size index.
    static constexpr int kPiecesBySize[kSizes] = {3,  4,  5,  6,  7,  8,  9,  10,
                                                  11, 12, 14, 16, 18, 20, 22, 24};

    // Two independent bests, possibly of different games; a value below 1 is no record.
    struct Entry {
        std::int32_t moves = 0;
        std::int32_t seconds = 0;
    };

    // The size index of a pieces-per-side value; 0 for a value not in the list.
    static int SizeIndex(int pieces);

    // The entry of picture 1..kPictures and size index 0..kSizes-1; null outside them.
    Entry* Find(int picture, int sizeIndex);
    const Entry* Find(int picture, int sizeIndex) const;

    // A won game of `picture` with `pieces` per side: each best the game beats (or that was
    // never set) is replaced, and `picture` + 1 becomes the next picture. True when a best
    // was replaced, i.e. a new record.
    bool RecordWin(int picture, int pieces, int seconds, int moves);

    // Picture number + 1 of the last picture won in this mode; 0 when none.
    std::int32_t nextPicture = 0;
    Entry records[kPictures][kSizes] = {};
};

// In memory the block has the file's layout too.
static_assert(sizeof(CPuzzleData) == CPuzzleData::kBytes, "record block layout");

// Exactly the kBytes of a block, little-endian. A short read fails the stream and leaves the
// block as it was.
std::ostream& operator<<(std::ostream& out, const CPuzzleData& data);
std::istream& operator>>(std::istream& in, CPuzzleData& data);
