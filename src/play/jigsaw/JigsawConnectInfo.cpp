/*
 * Turns a group's grid coordinates into a byte record and back. Both directions keep the father
 * first, and the stored count includes it, so a group with two children stores 3 and takes 28
 * bytes.
 */
#include "play/jigsaw/JigsawConnectInfo.h"

#include <cstdint>

#include "foundation/LittleEndian.h"

namespace Jigsaw {

namespace {

constexpr int kCountBytes = 4;
constexpr int kPointBytes = 8;

void AppendPoint(std::vector<unsigned char>& out, const Globaldef::Point& p) {
    fund::AppendLe32(out, static_cast<std::uint32_t>(p.x));
    fund::AppendLe32(out, static_cast<std::uint32_t>(p.y));
}

Globaldef::Point LoadPoint(const unsigned char* p) {
    return {static_cast<std::int32_t>(fund::LoadLe32(p)),
            static_cast<std::int32_t>(fund::LoadLe32(p + 4))};
}

}  // namespace

void JigsawConnectInfo::Reset() {
    father = {};
    children.clear();
}

int JigsawConnectInfo::SaveToBuf(std::vector<unsigned char>& out) const {
    out.clear();
    // A piece on its own leaves no record, so the caller sees 0 bytes.
    if (children.empty()) return 0;
    fund::AppendLe32(out, static_cast<std::uint32_t>(children.size() + 1));
    AppendPoint(out, father);
    for (const Globaldef::Point& child : children) AppendPoint(out, child);
    return static_cast<int>(out.size());
}

int JigsawConnectInfo::LoadFromBuf(const unsigned char* bytes, int length) {
    Reset();
    if (!bytes || static_cast<unsigned>(length) <= kCountBytes) return -1;
    const std::int32_t count = static_cast<std::int32_t>(fund::LoadLe32(bytes));
    // A record always holds its father; a count of 0 or less would read one past the end.
    if (count < 1) return -1;
    // Worked out in 64 bits, because a corrupt count of 268435456 or more would overflow 32 bits
    // and could slip past the length check.
    const std::int64_t used = std::int64_t(kPointBytes) * count + kCountBytes;
    if (length < used) return -1;
    father = LoadPoint(bytes + kCountBytes);
    // Starts at 1 since point 0 is the father; the first child is at byte 12.
    for (std::int32_t i = 1; i < count; ++i)
        children.push_back(LoadPoint(bytes + kCountBytes + i * kPointBytes));
    return static_cast<int>(used);
}

}  // namespace Jigsaw
