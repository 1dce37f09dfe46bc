/*
 * Turns the build's hex text into the container key at compile time, so a malformed definition
 * stops the build. A second kind of key is made at run time from a user id.
 */
#include "foundation/ContainerKey.h"

#ifndef TESSARION_CONTAINER_KEY
#error "TESSARION_CONTAINER_KEY must be defined by the build (16 hex digits)"
#endif

namespace Crypt {
namespace {

constexpr char kKeyText[] = TESSARION_CONTAINER_KEY;
// sizeof counts the literal's terminator, hence the + 1.
static_assert(sizeof(kKeyText) == 2 * kContainerKeyLength + 1,
              "TESSARION_CONTAINER_KEY must be 16 hex digits");

constexpr int HexValue(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

constexpr bool AllHex() {
    for (std::size_t i = 0; i < 2 * kContainerKeyLength; ++i) {
        if (HexValue(kKeyText[i]) < 0) return false;
    }
    return true;
}
static_assert(AllHex(), "TESSARION_CONTAINER_KEY must be 16 hex digits");

constexpr std::array<unsigned char, kContainerKeyLength> ParseKey() {
    std::array<unsigned char, kContainerKeyLength> key{};
    for (std::size_t i = 0; i < kContainerKeyLength; ++i) {
        // Two digits make one byte, high digit first: "3f" gives 3 * 16 + 15 = 63. The AllHex
        // assertion rules out a -1 here.
        key[i] = static_cast<unsigned char>(HexValue(kKeyText[2 * i]) * 16 +
                                            HexValue(kKeyText[2 * i + 1]));
    }
    return key;
}

constexpr std::array<unsigned char, kContainerKeyLength> kContainerKey = ParseKey();

}  // namespace

const std::array<unsigned char, kContainerKeyLength>& ContainerKey() { return kContainerKey; }

std::vector<unsigned char> UserKey(const std::string& userId) {
    std::vector<unsigned char> key(userId.begin(), userId.end());
    // The zero byte is part of the key: "ab" gives three bytes, and an empty id still gives one,
    // so the key schedule has something to mix in.
    key.push_back(0);
    return key;
}

}  // namespace Crypt
