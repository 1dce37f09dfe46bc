#pragma once

#include <cstddef>

// The largest file of each kind the game reads or downloads. A file past its bound is damage
// or an attack: it is refused before memory is reserved for it.
namespace fund {

// A record text file in its protected form: a package catalogue or the more-games list.
constexpr std::size_t kMaxCatalogueBytes = 1u << 20;
// One protected picture of a package, a thumbnail or an icon.
constexpr std::size_t kMaxPictureBytes = 16u << 20;

}  // namespace fund
