// The entry points of the game's own panel: a host that makes picture packages of the
// player's photos shows its work there, and every host the messages the game has for the player.
#include <string>

#include "foundation/Ini.h"
#include "pictures/LocalPackageData.h"
#include "pictures/PackageInfo.h"
#include "plat/graph/Director.h"
#include "scenes/PackageScene.h"
#include "shell/Enviroment.h"
#include "shell/HostEntries.h"
#include "shell/SceneMgr.h"
#include "ui/PhotoPanel.h"

namespace {

std::string text(const char* s) { return s ? s : ""; }

// The package selection shows the new package once the player has read the outcome.
void ShowPackagesAgain() {
    if (dynamic_cast<CPackageScene*>(plat::Director::instance().getRunningScene()))
        CSceneMgr::Instance()->ShowPackage();
}

}  // namespace

void tessarion_photos_progress(const char* packageName, int done, int total, const char* file) {
    if (CPhotoPanel* panel = CPhotoPanel::Show())
        panel->SetProgress(text(packageName), done, total, text(file));
}

void tessarion_photos_ask_replace(const char* packageName) {
    if (CPhotoPanel* panel = CPhotoPanel::Show()) panel->AskReplace(text(packageName));
}

void tessarion_photos_finished(const char* record, const char* title, const char* detail) {
    bool installed = false;
    if (record) {
        CRecord line(record);
        PackageInfo info;
        installed = info.LoadFromRecord(&line) && !info.IsBuiltIn() && !info.IsInner();
        if (installed) CLocalPackageData::Instance()->Add(info);
    }
    if (CPhotoPanel* panel = CPhotoPanel::Show())
        panel->SetOutcome(text(title), text(detail), installed ? ShowPackagesAgain : nullptr);
}

void tessarion_show_message(const char* title, const char* message) {
    if (CPhotoPanel* panel = CPhotoPanel::Show())
        panel->SetOutcome(text(title), text(message), nullptr);
}

int tessarion_picture_scale(void) { return CEnviroment::Instance()->GetScale(); }

const char* tessarion_self_storage_dir(void) {
    static std::string dir;
    dir = CEnviroment::Instance()->GetSelfStorageDir();
    return dir.c_str();
}
