/*
 * Keeps the best move count and time per picture and grid size, and converts the block to bytes
 * and back. RecordWin reaches its entry through SizeIndex and Find, so an unlisted size lands on
 * index 0 while an unknown picture has no entry. Both stream operators walk the entries in the
 * same order, which must stay in step or records would move to other pictures.
 */
#include "state/PuzzleData.h"

#include <istream>
#include <ostream>
#include <vector>

#include "foundation/LittleEndian.h"

namespace {

// An equal result is no improvement: 95 against a best of 95 is false, against 0 it is true.
bool improves(std::int32_t best, int value) { return best < 1 || value < best; }

}  // namespace

int CPuzzleData::SizeIndex(int pieces) {
    for (int i = 0; i < kSizes; ++i) {
        if (kPiecesBySize[i] == pieces) return i;
    }
    return 0;
}

CPuzzleData::Entry* CPuzzleData::Find(int picture, int sizeIndex) {
    if (picture < 1 || picture > kPictures || sizeIndex < 0 || sizeIndex >= kSizes) return nullptr;
    return &records[picture - 1][sizeIndex];
}

const CPuzzleData::Entry* CPuzzleData::Find(int picture, int sizeIndex) const {
    // The cast only shares the range check; the other overload changes nothing.
    return const_cast<CPuzzleData*>(this)->Find(picture, sizeIndex);
}

bool CPuzzleData::RecordWin(int picture, int pieces, int seconds, int moves) {
    // Set before the range check, so winning picture 256 stores 257.
    nextPicture = picture + 1;
    Entry* entry = Find(picture, SizeIndex(pieces));
    if (entry == nullptr) return false;
    // Below 1 counts as never set, so a damaged negative value cannot block every later best.
    bool better = false;
    if (improves(entry->seconds, seconds)) {
        entry->seconds = seconds;
        better = true;
    }
    if (improves(entry->moves, moves)) {
        entry->moves = moves;
        better = true;
    }
    return better;
}

std::ostream& operator<<(std::ostream& out, const CPuzzleData& data) {
    std::vector<unsigned char> bytes(CPuzzleData::kBytes);
    unsigned char* p = bytes.data();
    fund::StoreLe32(p, static_cast<std::uint32_t>(data.nextPicture));
    p += 4;
    for (const auto& row : data.records) {
        // Picture 2 at size index 3 starts at byte 4 + (16 + 3) * 8 = 156, moves before seconds.
        for (const CPuzzleData::Entry& entry : row) {
            fund::StoreLe32(p, static_cast<std::uint32_t>(entry.moves));
            fund::StoreLe32(p + 4, static_cast<std::uint32_t>(entry.seconds));
            p += 8;
        }
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out;
}

std::istream& operator>>(std::istream& in, CPuzzleData& data) {
    std::vector<unsigned char> bytes(CPuzzleData::kBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != bytes.size()) {
        in.setstate(std::ios::failbit);
        return in;
    }
    const unsigned char* p = bytes.data();
    data.nextPicture = static_cast<std::int32_t>(fund::LoadLe32(p));
    p += 4;
    for (auto& row : data.records) {
        for (CPuzzleData::Entry& entry : row) {
            entry.moves = static_cast<std::int32_t>(fund::LoadLe32(p));
            entry.seconds = static_cast<std::int32_t>(fund::LoadLe32(p + 4));
            p += 8;
        }
    }
    return in;
}
