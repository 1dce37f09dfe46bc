/*
 * Turns a link into a web address or an empty string; only a non-empty result reaches the spawner,
 * as one argument of its own.
 */
#include "LinkOpener.h"

#include <strings.h>
#include <utility>

#include "shell/HostCommands.h"

namespace hostkit {

bool isWebLink(const std::string& link) {
    std::size_t rest;
    if (strncasecmp(link.c_str(), "http://", 7) == 0) {
        rest = 7;
    } else if (strncasecmp(link.c_str(), "https://", 8) == 0) {
        rest = 8;
    } else {
        return false;
    }
    if (link.size() == rest || link[rest] == '/') return false;
    for (const char c : link) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F) return false;
    }
    return true;
}

LinkOpener::LinkOpener(std::string storeUrl, Spawner spawner)
    : storeUrl_(std::move(storeUrl)), spawner_(std::move(spawner)) {}

std::string LinkOpener::resolve(const std::string& link) const {
    const bool store = link == hostcmd::kSelf || strncasecmp(link.c_str(), "market://", 9) == 0;
    // The store address passes the same check as other links, so an empty storeUrl_ opens nothing.
    const std::string& target = store ? storeUrl_ : link;
    return isWebLink(target) ? target : std::string();
}

bool LinkOpener::open(const std::string& link) const {
    const std::string target = resolve(link);
    if (target.empty() || !spawner_) return false;
    return spawner_({"xdg-open", target});
}

}  // namespace hostkit
