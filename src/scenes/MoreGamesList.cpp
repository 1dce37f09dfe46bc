/*
 * Walks the section's records once and keeps pointers to those that pass the icon name check, up
 * to the limit. It copies no record, so the result is usable only as long as the section lives.
 */
#include "scenes/MoreGamesList.h"

#include "pictures/PackageInfo.h"
#include "plat/system/Host.h"

std::vector<CRecord*> UsableMoreGames(CSection* games, const std::string& list) {
    std::vector<CRecord*> usable;
    int refused = 0;
    for (CRecord* r = games->First(); r; r = games->Next()) {
        // The icon name comes from the server and becomes a file name in the list's folder.
        if (!PackageInfo::IsSafeName(r->ToString("icon"))) {
            plat::Host::log("more", "%s: game \"%s\" refused: its icon \"%s\" is no file name",
                            list.c_str(), r->ToString("name").c_str(), r->ToString("icon").c_str());
            continue;
        }
        // Tested after the icon name, so a refused icon takes up no place. With 105 records, 2 of
        // them with bad icons, 100 are returned and refused ends at 3.
        if (usable.size() == kMaxMoreGames) {
            ++refused;
            continue;
        }
        usable.push_back(r);
    }
    if (refused > 0) {
        plat::Host::log("more", "%s: %d games past the first %zu are not shown", list.c_str(),
                        refused, kMaxMoreGames);
    }
    return usable;
}
