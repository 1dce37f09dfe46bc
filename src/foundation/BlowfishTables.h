#pragma once

#include <cstdint>

namespace Crypt {
namespace detail {

// Initial Blowfish state before keying.
extern const std::uint32_t kInitialP[18];
extern const std::uint32_t kInitialS[4][256];

}  // namespace detail
}  // namespace Crypt
