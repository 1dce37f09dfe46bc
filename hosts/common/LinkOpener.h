#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hostkit {

// Starts a program from an argument vector, never through a shell; true when it started.
using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

// posix_spawnp of argv[0] with argv as given; the child is reaped in the background.
bool spawnDetached(const std::vector<std::string>& argv);

// True for an http:// or https:// link (scheme in any case) with a host part and no
// spaces or control characters.
bool isWebLink(const std::string& link);

// Opens links in the desktop's browser with xdg-open.
class LinkOpener {
public:
    // storeUrl: the application's own store page, used for "self" and "market://" links.
    LinkOpener(std::string storeUrl, Spawner spawner = spawnDetached);

    // The web link that `link` stands for, or "" when it must not be opened.
    std::string resolve(const std::string& link) const;
    // Opens `link` when it resolves to a web link; false when refused or not started.
    bool open(const std::string& link) const;

private:
    std::string storeUrl_;
    Spawner spawner_;
};

}  // namespace hostkit
