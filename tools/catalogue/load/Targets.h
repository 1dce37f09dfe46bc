#pragma once

#include <string>
#include <vector>

namespace load {

// A request the load client sends and the exact bytes a whole answer carries.
struct Target {
    std::string path;  // path and query
    std::string body;
};

// The game's requests for every scale folder of a catalogue content folder: the more-games
// list, the package list and every package.
std::vector<Target> catalogueTargets(const std::string& content);
// Every file of the web page's folder at its path below "/" ("/" itself for index.html).
std::vector<Target> siteTargets(const std::string& site);

}  // namespace load
