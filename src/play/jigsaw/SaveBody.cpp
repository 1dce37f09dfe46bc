/*
 * Writes and reads the body of a jigsaw save: a fixed block with one place per cell, followed by
 * group records of varying length. For loading, Open deciphers the whole file in place and checks
 * its header and length; Read then takes the bytes after that header and turns them into a
 * SavedBoard. Compose produces the same layout but no header, which its caller has to supply. Open
 * and Read report a refusal as a text and success as null.
 */
#include "play/jigsaw/SaveBody.h"

#include <climits>

#include "foundation/ContainerKey.h"
#include "foundation/LittleEndian.h"

namespace Jigsaw {

namespace SaveBody {

namespace {

// The cast back to signed keeps negative coordinates: four bytes of 0xFF read as -1.
std::int32_t LoadInt(const unsigned char* p) {
    return static_cast<std::int32_t>(fund::LoadLe32(p));
}

bool OnBoard(const Globaldef::Point& p, int n) {
    return p.x >= 0 && p.x < n && p.y >= 0 && p.y < n;
}

// Only normalised angles pass; -90 and 360 are refused.
bool IsQuarterTurn(std::int32_t degrees) {
    return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

bool AllOnBoard(const JigsawConnectInfo& info, int n) {
    if (!OnBoard(info.GetFather(), n)) return false;
    for (const Globaldef::Point& child : info.GetChildren()) {
        if (!OnBoard(child, n)) return false;
    }
    return true;
}

}  // namespace

// A 4 x 4 board needs 16 * 12 = 192 bytes; a side below 1 needs none. Multiplying as size_t keeps
// large sides from overflowing int.
std::size_t PiecePartBytes(int n) {
    const std::size_t side = n > 0 ? static_cast<std::size_t>(n) : 0;
    return side * side * kPlaceBytes;
}

std::size_t MaxPlainLength(int n) {
    // A two-piece record is 20 bytes, 10 a piece; larger groups take less per piece.
    const std::size_t side = n > 0 ? static_cast<std::size_t>(n) : 0;
    return SaveDataHead::kBytes + PiecePartBytes(n) + side * side * 10;
}

std::vector<unsigned char> Compose(int n, const std::vector<PiecePlace>& places,
                                   const std::vector<JigsawConnectInfo>& groups) {
    std::vector<unsigned char> body(PiecePartBytes(n), 0);
    // Places beyond the board are dropped, so they cannot run into the group records.
    const std::size_t room = body.size() / kPlaceBytes;
    for (std::size_t k = 0; k < places.size() && k < room; ++k) {
        unsigned char* p = &body[k * kPlaceBytes];
        fund::StoreLe32(p, static_cast<std::uint32_t>(places[k].x));
        fund::StoreLe32(p + 4, static_cast<std::uint32_t>(places[k].y));
        fund::StoreLe32(p + 8, static_cast<std::uint32_t>(places[k].rotation));
    }
    std::vector<unsigned char> record;
    for (const JigsawConnectInfo& group : groups) {
        // A group that yields no bytes is left out.
        if (group.SaveToBuf(record) > 0) body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}

// The board is emptied first and again on each refusal, so a caller never sees half-read data.
const char* Read(Crypt::ByteView body, int n, SavedBoard& board) {
    board = SavedBoard();
    const std::size_t piecePart = PiecePartBytes(n);
    // This check comes before any read, so the loop below stays inside the body.
    if (n < 1 || body.size() <= piecePart) return "its body is shorter than its pieces need";
    const unsigned char* bytes = body.data();
    const std::size_t count = piecePart / kPlaceBytes;
    board.places.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const unsigned char* p = bytes + k * kPlaceBytes;
        board.places[k] = PiecePlace{LoadInt(p), LoadInt(p + 4), LoadInt(p + 8)};
        if (!IsQuarterTurn(board.places[k].rotation)) {
            board = SavedBoard();
            return "a piece is turned by other than a quarter turn";
        }
    }
    std::size_t at = piecePart;
    while (at < body.size()) {
        const std::size_t left = body.size() - at;
        const int length = left > INT_MAX ? INT_MAX : static_cast<int>(left);
        // A record too short for its count, or counting no piece, ends the reading.
        JigsawConnectInfo info;
        const int used = info.LoadFromBuf(bytes + at, length);
        // Stopping here still accepts the save with the groups read so far. It also means each
        // further round advances by at least one byte, so the loop ends.
        if (used < 1) break;
        if (!AllOnBoard(info, n)) {
            board = SavedBoard();
            return "a group names a piece outside the board";
        }
        board.groups.push_back(info);
        at += static_cast<std::size_t>(used);
    }
    return nullptr;
}

// The bytes are changed in place, so after a refusal they may no longer be the file's content.
const char* Open(std::vector<unsigned char>& bytes, const std::string& userId,
                 const SaveDataHead& own) {
    if (!Crypt::OpenContainer(bytes, Crypt::UserKey(userId))) {
        return "it does not decipher under this player's key";
    }
    if (bytes.empty()) return "it is empty";
    // The header is parsed only once its full size is known to be there.
    if (bytes.size() < SaveDataHead::kBytes) return "it is shorter than its header";
    if (!SaveDataHead::LoadFrom(bytes.data()).SameGame(own)) return "it is of another game";
    // For a 4 x 4 game at least 193 bytes must follow the header, the same limit Read applies.
    if (bytes.size() <= SaveDataHead::kBytes + PiecePartBytes(own.pieces)) {
        return "its length does not fit this game";
    }
    return nullptr;
}

}  // namespace SaveBody

}  // namespace Jigsaw
