/*
 * Holds the current game's selection state and broadcasts it to observers. A setter limits the
 * value where a range applies, stores it, then calls the matching hook on each observer, so
 * observers receive the stored value and not the requested one. There is no check for equal
 * values: setting the same value again notifies again.
 */
#include "state/GData.h"
#include "shell/GameWorld.h"

#include <algorithm>

CGData* CGData::Instance() {
    return &CGameWorld::Current().data.Get([] { return new CGData(); });
}

void CGData::Join(CGDataCallBack* observer) {
    if (!observer) return;
    // A second entry for the same observer would call it twice per change, and Leave removes only
    // one.
    if (std::find(observers.begin(), observers.end(), observer) == observers.end()) {
        observers.push_back(observer);
    }
}

void CGData::Leave(CGDataCallBack* observer) {
    auto it = std::find(observers.begin(), observers.end(), observer);
    if (it != observers.end()) observers.erase(it);
}

void CGData::SetLevel(int value) {
    // For example, 0 is stored as 1 and 200 as 128.
    level = std::clamp(value, 1, kMaxLevel);
    notify([this](CGDataCallBack* o) { o->OnLevelChanged(level); });
}

void CGData::SetFirstPlay(int value) {
    firstPlay = value ? 1 : 0;
    notify([this](CGDataCallBack* o) { o->OnFirstPlayChanged(firstPlay); });
}

void CGData::SetMode(PlayMode value) {
    mode = value;
    notify([this](CGDataCallBack* o) { o->OnModeChanged(mode); });
}

void CGData::SetPieceCount(int value) {
    // A request for 1 piece is stored as 2.
    pieceCount = std::max(value, 2);
    notify([this](CGDataCallBack* o) { o->OnPieceCountChanged(pieceCount); });
}

void CGData::SetMaxLevel(int value) {
    maxLevel = std::clamp(value, 0, kMaxPictures);
    notify([this](CGDataCallBack* o) { o->OnMaxLevelChanged(maxLevel); });
}

void CGData::SetPackage(const PackageInfo& value) {
    package = value;
    notify([this](CGDataCallBack* o) { o->OnPackageChanged(package); });
}

void CGData::SetParamEx(int value) {
    paramEx = value;
    notify([this](CGDataCallBack* o) { o->OnParamExChanged(paramEx); });
}

void CGData::SetEnterBackGround(bool value) {
    enterBackGround = value;
    notify([this](CGDataCallBack* o) { o->OnEnterBackGroundChanged(enterBackGround); });
}

void CGData::ToggleGlRestore() {
    glRestore = !glRestore;
    notify([this](CGDataCallBack* o) { o->OnGlRestoreChanged(glRestore); });
}
