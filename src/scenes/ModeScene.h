#pragma once

#include "state/PlayMode.h"
#include "ui/BaseScene.h"

// The mode selection: two buttons a mode; the choice goes to the game selection state and
// the level settings follow. A button below the modes leads to the package selection. The first one
// built in a process selects the built-in package.
class CModeScene : public CBaseScene {
public:
    explicit CModeScene(CSceneCallBack* owner);

    void OnClose() override;

    void OnMode1(plat::Ref* sender);
    void OnMode2(plat::Ref* sender);
    void OnMode3(plat::Ref* sender);
    void OnMode4(plat::Ref* sender);
    // Opens the package selection, which closes back to here.
    void OnPackages(plat::Ref* sender);

private:
    void Choose(PlayMode mode);
};
