#include "state/GStorageData.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "foundation/ContainerKey.h"
#include "foundation/Crypt.h"
#include "plat/system/AtomicFile.h"
#include "shell/Enviroment.h"

namespace {

void putU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t getU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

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
constexpr int kMaxUserIdContainer = 32767;

}  // namespace

std::ostream& operator<<(std::ostream& out, const CVersion& v) {
    unsigned char bytes[8];
    putU32(bytes, v.version);
    putU32(bytes + 4, v.magic);
    write(out, bytes, sizeof bytes);
    return out;
}

std::istream& operator>>(std::istream& in, CVersion& v) {
    unsigned char bytes[8];
    if (!read(in, bytes, sizeof bytes)) return in;
    v.version = getU32(bytes);
    v.magic = getU32(bytes + 4);
    if (!v.Check()) in.setstate(std::ios::failbit);
    return in;
}

CUserID::CUserID() : userId(CEnviroment::Instance()->GetUserID()) {}

bool CUserID::Check() const { return userId == CEnviroment::Instance()->GetUserID(); }

std::ostream& operator<<(std::ostream& out, const CUserID& id) {
    std::string text = id.GetUserID();
    Crypt::bf codec;
    codec.SetKey(Crypt::ContainerKey().data(), Crypt::kContainerKeyLength);
    int n = static_cast<int>(text.size()) + 1;
    int length = codec.GetEncryptLength(n);
    if (text.size() > static_cast<std::size_t>(kMaxUserIdContainer) ||
        length > kMaxUserIdContainer) {
        // The length field would wrap and the file could never be read back.
        out.setstate(std::ios::failbit);
        return out;
    }
    std::vector<unsigned char> container(static_cast<std::size_t>(length), 0);
    codec.Encrypt(text.c_str(), n, container.data(), length);
    unsigned char head[2] = {static_cast<unsigned char>(length & 0xFF),
                             static_cast<unsigned char>((length >> 8) & 0xFF)};
    write(out, head, sizeof head);
    write(out, container.data(), container.size());
    return out;
}

std::istream& operator>>(std::istream& in, CUserID& id) {
    unsigned char head[2];
    if (!read(in, head, sizeof head)) return in;
    auto length = static_cast<std::int16_t>(head[0] | head[1] << 8);
    if (length <= 0) {
        in.setstate(std::ios::failbit);
        return in;
    }
    std::vector<unsigned char> container(static_cast<std::size_t>(length));
    if (!read(in, container.data(), container.size())) return in;
    Crypt::bf codec;
    codec.SetKey(Crypt::ContainerKey().data(), Crypt::kContainerKeyLength);
    int n = codec.Decrypt(container.data(), length);
    if (n < 1 || container[static_cast<std::size_t>(n) - 1] != 0) {
        in.setstate(std::ios::failbit);
        return in;
    }
    id.SetUserID(std::string(reinterpret_cast<const char*>(container.data()),
                             static_cast<std::size_t>(n) - 1));
    return in;
}

std::ostream& operator<<(std::ostream& out, const CGameData& data) {
    write(out, &data, sizeof data);
    return out;
}

std::istream& operator>>(std::istream& in, CGameData& data) {
    read(in, &data, sizeof data);
    return in;
}

namespace {

void encodeStatistics(const CStatistics& stats, unsigned char* bytes) {
    putU32(bytes, static_cast<std::uint32_t>(stats.reviewCount));
    putU32(bytes + 4, static_cast<std::uint32_t>(stats.playTime));
    std::memcpy(bytes + 8, stats.reserved, sizeof stats.reserved);
}

void decodeStatistics(const unsigned char* bytes, CStatistics& stats) {
    stats.reviewCount = static_cast<std::int32_t>(getU32(bytes));
    stats.playTime = static_cast<std::int32_t>(getU32(bytes + 4));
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
    if (in.gcount() > 0) decodeStatistics(bytes, stats);
    if (in.gcount() != static_cast<std::streamsize>(sizeof bytes)) in.setstate(std::ios::failbit);
    return in;
}

CGStorageData* CGStorageData::Instance() {
    static CGStorageData instance;
    return &instance;
}

CGStorageData::CGStorageData() : gameData(), statistics(), reserved() { Reset(); }

void CGStorageData::SetFileName(const char* path) { fileName = path ? path : ""; }

void CGStorageData::Reset() {
    static const std::uint8_t kDefaultSizeIndex[4] = {2, 1, 0, 2};
    std::memset(&gameData, 0, sizeof gameData);
    for (int m = 0; m < 4; ++m) gameData.config.modes[m].sizeIndex = kDefaultSizeIndex[m];
}

bool CGStorageData::Load() {
    if (fileName.empty()) {
        Reset();
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        Reset();
        return false;
    }
    return LoadFrom(in);
}

bool CGStorageData::LoadFrom(std::istream& in) {
    CVersion version;
    CUserID user;
    in >> version >> user >> gameData >> statistics;
    if (in) read(in, reserved, sizeof reserved);
    if (in && user.Check()) return true;
    Reset();
    return false;
}

bool CGStorageData::WriteTo(std::ostream& out) const {
    out << CVersion() << CUserID() << gameData << statistics;
    write(out, reserved, sizeof reserved);
    return static_cast<bool>(out);
}

void CGStorageData::SetDirty(bool value) {
    dirty = value;
    Save();
}

bool CGStorageData::Save() {
    if (!dirty || fileName.empty()) return false;
    std::ostringstream out(std::ios::binary);
    if (!WriteTo(out)) return false;
    // A failed replacement leaves the old file and keeps the change dirty for the next save.
    if (!plat::writeFileAtomically(fileName, out.str())) return false;
    dirty = false;
    return true;
}
