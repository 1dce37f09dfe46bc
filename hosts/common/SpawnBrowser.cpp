#include "LinkOpener.h"

namespace hostkit {

// A page starts no programs; the web host opens links through the page instead.
bool spawnDetached(const std::vector<std::string>& /*argv*/) { return false; }

}  // namespace hostkit
