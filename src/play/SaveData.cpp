/*
 * Turns a game's header and body into an enciphered save file, and such a file back into plain
 * bytes that are checked before use. Saving runs Compose, then Write; loading runs Read, then
 * Open, which deciphers in the same buffer. Nothing is kept between calls, so Write and Open must
 * be given the same userId to get the same key.
 */
#include "play/SaveData.h"

#include <cstdint>
#include <cstring>

#include "foundation/ContainerKey.h"
#include "foundation/Crypt.h"
#include "foundation/LittleEndian.h"
#include "plat/system/AtomicFile.h"
#include "plat/system/FileRead.h"
#include "plat/system/Host.h"

std::string SaveDataHead::ToPostfixName() const {
    return std::to_string(ModeNumber(mode)) + "_" + std::to_string(extra) + "_" +
           std::to_string(pieces) + "_" + std::to_string(picture) + ".sav";
}

bool SaveDataHead::SameGame(const SaveDataHead& other) const {
    return magic == other.magic && mode == other.mode && pieces == other.pieces &&
           picture == other.picture && extra == other.extra;
}

// The array order is the file layout and must match the indexes in LoadFrom: mode at byte 4,
// pieces at 8, picture at 12, extra at 16, seconds at 20.
void SaveDataHead::StoreTo(unsigned char* p) const {
    const std::int32_t fields[6] = {magic, ModeNumber(mode), pieces, picture, extra, seconds};
    for (std::int32_t field : fields) {
        fund::StoreLe32(p, static_cast<std::uint32_t>(field));
        p += 4;
    }
}

SaveDataHead SaveDataHead::LoadFrom(const unsigned char* p) {
    auto at = [p](int i) { return static_cast<std::int32_t>(fund::LoadLe32(p + 4 * i)); };
    SaveDataHead head;
    head.magic = at(0);
    // Any stored number is accepted as a mode here; Open refuses it through SameGame if it differs
    // from the game's own.
    head.mode = static_cast<PlayMode>(at(1));
    head.pieces = at(2);
    head.picture = at(3);
    head.extra = at(4);
    head.seconds = at(5);
    return head;
}

namespace SaveFile {

// Adding 7 before the division rounds up: 88 plain bytes give 98 / 8 = 12 blocks, so 96 bytes.
std::size_t FileLength(std::size_t plainLength) {
    // The checksum and the length trailer, then whole cipher blocks.
    return (plainLength + 3 + 7) / 8 * 8;
}

std::vector<unsigned char> Compose(const SaveDataHead& head, Crypt::ByteView body) {
    std::vector<unsigned char> plain(SaveDataHead::kBytes + body.size());
    head.StoreTo(plain.data());
    // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
    if (body.size() > 0) std::memcpy(plain.data() + SaveDataHead::kBytes, body.data(), body.size());
    return plain;
}

bool Write(const std::string& path, Crypt::ByteView plain, const std::string& userId) {
    const std::vector<unsigned char> sealed = Crypt::SealContainer(plain, Crypt::UserKey(userId));
    if (sealed.empty()) {
        plat::Host::log("saves", "cannot save %s: %zu bytes do not fit a container", path.c_str(),
                        plain.size());
        return false;
    }
    // The writer logs why the file could not be replaced; the old one stays whole.
    return plat::writeFileAtomically(path, sealed.data(), sealed.size());
}

bool Read(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    // A missing file is an unsaved game; the reader logs anything else it refuses.
    return plat::readWholeFile(path, maxBytes, bytes, "saves") == plat::FileReadResult::kRead &&
           !bytes.empty();
}

const char* Open(std::vector<unsigned char>& bytes, const std::string& userId,
                 const SaveDataHead& own, std::size_t plainLength) {
    if (!Crypt::OpenContainer(bytes, Crypt::UserKey(userId))) {
        return "it does not decipher under this player's key";
    }
    if (bytes.empty()) return "it is empty";
    // The second test covers a plainLength below kBytes, since LoadFrom reads 24 bytes unchecked.
    if (bytes.size() != plainLength || bytes.size() < SaveDataHead::kBytes) {
        return "its length does not fit this game";
    }
    if (!SaveDataHead::LoadFrom(bytes.data()).SameGame(own)) return "it is of another game";
    return nullptr;
}

}  // namespace SaveFile
