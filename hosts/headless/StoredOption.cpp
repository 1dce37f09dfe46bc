#include "HeadlessHost.h"
#include "state/GStorageData.h"

namespace headless {

// The level settings keep the rotation flag but offer no button for it, so a demo run sets it
// here, stored and saved as their toggle stores it. The game's own parameter follows when the
// level settings start the next jigsaw, as it does for a player.
bool HeadlessHost::setStoredRotation(bool on, std::string& error) {
    if (options_.demo) {
        error = "stored-option: the demo keeps no stored options";
        return false;
    }
    CGStorageData* storage = CGStorageData::Instance();
    storage->gameData.config.Of(PlayMode::Jigsaw).option = on ? 1 : 0;
    storage->SetDirty(true);
    if (storage->IsDirty()) {
        error = "stored-option: " + storage->GetFileName() + " could not be saved";
        return false;
    }
    return true;
}

}  // namespace headless
