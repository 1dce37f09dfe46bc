#pragma once

#include <vector>

#include "pictures/PackageInfo.h"
#include "state/PlayMode.h"

// Observer of the game selection state; override only what is needed.
class CGDataCallBack {
public:
    virtual ~CGDataCallBack() = default;
    virtual void OnLevelChanged(int) {}
    virtual void OnFirstPlayChanged(int) {}
    virtual void OnModeChanged(PlayMode) {}
    virtual void OnPieceCountChanged(int) {}
    virtual void OnMaxLevelChanged(int) {}
    virtual void OnPackageChanged(PackageInfo) {}
    virtual void OnParamExChanged(int) {}
    virtual void OnEnterBackGroundChanged(bool) {}
    virtual void OnGlRestoreChanged(bool) {}
};

// What the player has chosen plus two conditions of the running game. Every setter stores, then
// tells each observer in registration order, reading the field again for every call.
// Observers must not join or leave during a broadcast.
class CGData {
public:
    static constexpr int kMaxLevel = 128;
    static constexpr int kMaxPictures = 256;

    static CGData* Instance();

    // Appends the observer unless it is already registered; not owned.
    void Join(CGDataCallBack* observer);
    // Removes the observer if registered, keeping the order of the others.
    void Leave(CGDataCallBack* observer);

    void SetLevel(int value);  // kept in 1..128
    void SetFirstPlay(int value);
    void SetMode(PlayMode value);
    void SetPieceCount(int value);  // at least 2
    void SetMaxLevel(int value);    // kept in 0..256
    void SetPackage(const PackageInfo& value);
    void SetParamEx(int value);
    void SetEnterBackGround(bool value);
    void ToggleGlRestore();

    int level = 0;
    int firstPlay = 0;
    PlayMode mode = PlayMode::Jigsaw;
    int pieceCount = 0;
    int maxLevel = 0;
    PackageInfo package;
    int paramEx = 0;
    bool enterBackGround = false;
    bool glRestore = false;

private:
    CGData() = default;

    template <class Call>
    void notify(Call call) {
        // By index: a broadcast must not crash even if an observer breaks the rule above.
        for (std::size_t i = 0; i < observers.size(); ++i) call(observers[i]);
    }

    std::vector<CGDataCallBack*> observers;
};
