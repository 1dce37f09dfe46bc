/*
 * Sets the option of mode 0 in the game's storage and reports through error when the change stays
 * unsaved.
 */
#include "StoredOptions.h"

#include "state/GStorageData.h"

namespace inspect {

bool storeJigsawRotation(bool on, std::string& error) {
    CGStorageData* storage = CGStorageData::Instance();
    storage->gameData.config.modes[0].option = on ? 1 : 0;
    storage->SetDirty(true);
    // A storage still dirty after SetDirty(true) is taken as a failed save.
    if (storage->IsDirty()) {
        error = "stored-option: " + storage->GetFileName() + " could not be saved";
        return false;
    }
    return true;
}

}  // namespace inspect
