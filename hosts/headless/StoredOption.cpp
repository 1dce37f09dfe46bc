#include "HeadlessHost.h"
#include "StoredOptions.h"

namespace headless {

// The level settings offer no button for the rotation flag, so a demo run sets it here. The
// game's own parameter follows when the level settings start the next jigsaw, as it does for
// a player.
bool HeadlessHost::setStoredRotation(bool on, std::string& error) {
    if (options_.demo) {
        error = "stored-option: the demo keeps no stored options";
        return false;
    }
    return inspect::storeJigsawRotation(on, error);
}

}  // namespace headless
