#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The two keys of the protected container, shared by the game and the tools.
namespace Crypt {

constexpr std::size_t kContainerKeyLength = 8;

// The 8 bytes of the build setting TESSARION_CONTAINER_KEY (16 hex digits, first digit pair
// is the first byte). Protects shipped and downloaded content and the user-id record.
const std::array<unsigned char, kContainerKeyLength>& ContainerKey();

// The key of per-game save files: the user id text followed by its terminating zero byte.
std::vector<unsigned char> UserKey(const std::string& userId);

}  // namespace Crypt
