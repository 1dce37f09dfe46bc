#pragma once

#include <string>
#include <string_view>

namespace hostkit {

// The text as the inside of a JSON string literal (without the quotes): quotes, backslashes
// and control characters escaped; bytes that are not valid UTF-8 become U+FFFD so the
// line stays valid JSON whatever the core sends.
std::string jsonEscape(std::string_view text);

}  // namespace hostkit
