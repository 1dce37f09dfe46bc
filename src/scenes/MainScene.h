#pragma once

#include "ui/BaseScene.h"

// The main menu: play, options, more games and the store page; the back key closes the
// application.
class CMainScene : public CBaseScene {
public:
    explicit CMainScene(CSceneCallBack* owner);

    void OnClose() override;

    void OnOptions(plat::Ref* sender);
    void OnUrl(plat::Ref* sender);
    void OnAd(plat::Ref* sender);
    void OnClassic(plat::Ref* sender);
    // The options dialog stores the options itself; nothing is left to do.
    void OnOptionDialogClose(void* dialog, int result);
};
