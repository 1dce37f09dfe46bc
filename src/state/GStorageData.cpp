/*
 * Turns the player's choices, statistics and reserved bytes into one file image behind a version
 * header and a sealed user id, and back again. Each stream operator handles one record, and
 * WriteTo and Read chain them in the same order: version, user id, game data, statistics, reserved
 * bytes. Load fetches the whole file before parsing it, and Save builds the whole image before the
 * old file is replaced. SetFileName has to come first, because with an empty name Load only resets
 * and Save does nothing.
 */
#include "state/GStorageData.h"

#include <cstring>
#include <sstream>
#include <vector>

#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/LittleEndian.h"
#include "plat/system/AtomicFile.h"
#include "plat/system/Host.h"
#include "shell/Enviroment.h"
#include "shell/GameWorld.h"
#include "state/StateFile.h"

namespace {

void write(std::ostream& out, const void* data, std::size_t size) {
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Reads size bytes into data; a short read fails the stream with the bytes delivered so far
// already stored, like a raw read into the structure.
bool read(std::istream& in, void* data, std::size_t size) {
    in.read(static_cast<char*>(data), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size && in;
}

// Largest container the signed 16-bit length field can describe.
constexpr std::size_t kMaxUserIdContainer = 32767;
// The largest storage file: the version, the user id record at its longest, the rest.
constexpr std::size_t kMaxFileBytes = 8 + 2 + kMaxUserIdContainer + sizeof(CGameData) +
                                      sizeof(CStatistics) + CGStorageData::kReservedSize;

}  // namespace

std::ostream& operator<<(std::ostream& out, const CVersion& v) {
    unsigned char bytes[8];
    fund::StoreLe32(bytes, v.version);
    fund::StoreLe32(bytes + 4, v.magic);
    write(out, bytes, sizeof bytes);
    return out;
}

std::istream& operator>>(std::istream& in, CVersion& v) {
    unsigned char bytes[8];
    if (!read(in, bytes, sizeof bytes)) return in;
    v.version = fund::LoadLe32(bytes);
    v.magic = fund::LoadLe32(bytes + 4);
    // Only the magic decides here; a file with another version number is still read.
    if (!v.Check()) in.setstate(std::ios::failbit);
    return in;
}

CUserID::CUserID() : userId(CEnviroment::Instance()->GetUserID()) {}

bool CUserID::Check() const { return userId == CEnviroment::Instance()->GetUserID(); }

std::ostream& operator<<(std::ostream& out, const CUserID& id) {
    const std::string text = id.GetUserID();
    // The text is sealed with its terminating zero byte.
    const std::vector<unsigned char> container =
        Crypt::SealContainer(Crypt::ByteView(text.c_str(), text.size() + 1), Crypt::ContainerKey());
    if (container.empty() || container.size() > kMaxUserIdContainer) {
        // The length field would wrap and the file could never be read back.
        out.setstate(std::ios::failbit);
        return out;
    }
    unsigned char head[2];
    fund::StoreLe16(head, static_cast<std::uint16_t>(container.size()));
    write(out, head, sizeof head);
    write(out, container.data(), container.size());
    return out;
}

std::istream& operator>>(std::istream& in, CUserID& id) {
    unsigned char head[2];
    if (!read(in, head, sizeof head)) return in;
    // Read as signed, so a stored 0x8000 becomes -32768 and is refused together with 0. What
    // passes is at most 32767, which also bounds the allocation below.
    const auto length = static_cast<std::int16_t>(fund::LoadLe16(head));
    if (length <= 0) {
        in.setstate(std::ios::failbit);
        return in;
    }
    std::vector<unsigned char> container(static_cast<std::size_t>(length));
    if (!read(in, container.data(), container.size())) return in;
    // The opened text replaces the sealed bytes in the same vector. The empty test must precede
    // back(), and the last byte must be the zero that was sealed with the text: "abc" opens as 4
    // bytes and yields 3 characters.
    if (!Crypt::OpenContainer(container, Crypt::ContainerKey()) || container.empty() ||
        container.back() != 0) {
        in.setstate(std::ios::failbit);
        return in;
    }
    id.SetUserID(
        std::string(reinterpret_cast<const char*>(container.data()), container.size() - 1));
    return in;
}

std::ostream& operator<<(std::ostream& out, const CGameData& data) {
    // Every member is a single byte, so the memory image is the file layout whatever the byte
    // order. CStatistics holds 32-bit integers and needs the encoding further down.
    write(out, &data, sizeof data);
    return out;
}

std::istream& operator>>(std::istream& in, CGameData& data) {
    read(in, &data, sizeof data);
    return in;
}

namespace {

// Counter at offset 0, play time at 4, reserved bytes from 8: 8 + 1024 fills the 1032 bytes.
// decodeStatistics must mirror these offsets.
void encodeStatistics(const CStatistics& stats, unsigned char* bytes) {
    fund::StoreLe32(bytes, static_cast<std::uint32_t>(stats.reviewCount));
    fund::StoreLe32(bytes + 4, static_cast<std::uint32_t>(stats.playTime));
    std::memcpy(bytes + 8, stats.reserved, sizeof stats.reserved);
}

void decodeStatistics(const unsigned char* bytes, CStatistics& stats) {
    stats.reviewCount = static_cast<std::int32_t>(fund::LoadLe32(bytes));
    stats.playTime = static_cast<std::int32_t>(fund::LoadLe32(bytes + 4));
    std::memcpy(stats.reserved, bytes + 8, sizeof stats.reserved);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const CStatistics& stats) {
    unsigned char bytes[sizeof(CStatistics)];
    encodeStatistics(stats, bytes);
    write(out, bytes, sizeof bytes);
    return out;
}

std::istream& operator>>(std::istream& in, CStatistics& stats) {
    // Start from the current bytes so a short read keeps the unread tail.
    unsigned char bytes[sizeof(CStatistics)];
    encodeStatistics(stats, bytes);
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    // After 6 delivered bytes the counter is new, while play time has its two low bytes from the
    // file and its two high bytes from before. When an earlier record already failed the stream,
    // nothing is delivered and stats stays untouched.
    if (in.gcount() > 0) decodeStatistics(bytes, stats);
    if (in.gcount() != static_cast<std::streamsize>(sizeof bytes)) in.setstate(std::ios::failbit);
    return in;
}

CGStorageData* CGStorageData::Instance() {
    // The object hangs on the current game world rather than on a static here. The constructor is
    // private, so the creating lambda has to sit inside a member.
    return &CGameWorld::Current().storage.Get([] { return new CGStorageData(); });
}

// The initialisers zero statistics and reserved, which Reset leaves alone.
CGStorageData::CGStorageData() : gameData(), statistics(), reserved() { Reset(); }

// Null is stored as the empty name, since a std::string must not be built from a null pointer.
void CGStorageData::SetFileName(const char* path) { fileName = path ? path : ""; }

void CGStorageData::Reset() {
    // Indexed by mode number: jigsaw and rotation start at 2, tile swap at 1, sliding at 0. A new
    // play mode needs an entry here, or the loop runs past the array.
    static const std::uint8_t kDefaultSizeIndex[4] = {2, 1, 0, 2};
    std::memset(&gameData, 0, sizeof gameData);
    for (int m = 0; m < kPlayModes; ++m) gameData.config.modes[m].sizeIndex = kDefaultSizeIndex[m];
}

bool CGStorageData::Load() {
    if (fileName.empty()) {
        Reset();
        return false;
    }
    std::string bytes;
    if (!ReadStateFile(fileName, kMaxFileBytes, "storage", bytes)) {
        Reset();
        return false;
    }
    std::istringstream in(bytes, std::ios::binary);
    const char* problem = Read(in);
    if (problem != nullptr) {
        plat::Host::log("storage", "%s not used: %s", fileName.c_str(), problem);
    }
    return problem == nullptr;
}

bool CGStorageData::LoadFrom(std::istream& in) { return Read(in) == nullptr; }

// Each step runs only if the one before succeeded, so the first failure names the problem. The
// records go straight into the members, not into a copy that could be dropped on failure.
const char* CGStorageData::Read(std::istream& in) {
    const char* problem = nullptr;
    CVersion version;
    CUserID user;
    if (!(in >> version)) {
        // A short read leaves the default magic in place.
        problem = version.Check() ? "cut short in its header" : "wrong magic number";
    } else if (!(in >> user)) {
        problem = "user id record cut short or damaged";
    } else if (!(in >> gameData >> statistics) || !read(in, reserved, sizeof reserved)) {
        problem = "cut short";
    } else if (!user.Check()) {
        // Checked last, when the blocks are already loaded; the id itself lives only in the local
        // object and is not kept.
        problem = "written for another user id";
    }
    // A file ending inside the game data has already overwritten some of the choices, so every
    // failure puts back the full set of defaults.
    if (problem != nullptr) Reset();
    return problem;
}

bool CGStorageData::WriteTo(std::ostream& out) const {
    // The temporaries carry the current constants and the environment's current user id, not those
    // of the file last loaded. If the id cannot be written, the failed stream ignores the later
    // writes, so one test at the end covers them all.
    out << CVersion() << CUserID() << gameData << statistics;
    write(out, reserved, sizeof reserved);
    return static_cast<bool>(out);
}

// Passing false drops the mark without writing, because Save returns at once when nothing is
// dirty.
void CGStorageData::SetDirty(bool value) {
    dirty = value;
    // A failed save keeps the state dirty, so the next change tries again.
    (void)Save();
}

bool CGStorageData::Save() {
    if (!dirty || fileName.empty()) return false;
    std::ostringstream out(std::ios::binary);
    if (!WriteTo(out)) {
        plat::Host::log("storage", "cannot write %s: the user id is too long for its record",
                        fileName.c_str());
        return false;
    }
    // The writer logs why it failed; the old file stays and so does the dirty flag.
    if (!plat::writeFileAtomically(fileName, out.str())) return false;
    dirty = false;
    return true;
}
