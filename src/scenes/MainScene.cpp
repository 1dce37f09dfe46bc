/*
 * Fills the menu with a background, a title and four buttons, and turns a press into a scene
 * change, a dialog or a command to the host. The four button handlers play the click sound before
 * they act, while OnClose sends the exit command without one. The class holds no state of its own.
 */
#include "scenes/MainScene.h"

#include "foundation/Delegate.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "shell/HostChannel.h"
#include "shell/Server.h"
#include "ui/OptionDialog.h"

namespace {

using OptionsClosed = fund::BindMember0<CMainScene, void (CMainScene::*)(void*, int)>;

}  // namespace

CMainScene::CMainScene(CSceneCallBack* owner) : CBaseScene(owner, false, false) {
    AddBackground("main_background.jpg", PointByEnv(160, 240));
    AddSprite("main_title", PointByEnv(160, 360), nullptr, 0);
    AddMenuItem("main_Play", this, &CMainScene::OnClassic, PointByEnv(160, 170), 3);
    AddMenuItem("main_Options", this, &CMainScene::OnOptions, PointByEnv(60, 40), 3);
    AddMenuItem("main_More", this, &CMainScene::OnUrl, PointByEnv(240, 36), 3);
    AddMenuItem("ad", this, &CMainScene::OnAd, PointByEnv(160, 456), 3);
}

void CMainScene::OnClose() { SendHostCommand(hostcmd::kCmd, hostcmd::kExit); }

void CMainScene::OnOptions(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    // The dialog reports its end through the bound member, so the scene passed here has to outlive
    // it. The autorelease below gives up the reference that new created.
    auto* dialog = new COptionDialog<OptionsClosed>(
        this, OptionsClosed(this, &CMainScene::OnOptionDialogClose));
    dialog->autorelease();
}

void CMainScene::OnUrl(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    ShowScene(SceneCode::More, 0);
}

void CMainScene::OnAd(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    // Fetched once, so that the host and the analytics event get the same address.
    const std::string store = GetStoreUrl();
    SendHostCommand(hostcmd::kOpenUrl, store);
    Analytics::Event("main", "jigsaw", store);
}

void CMainScene::OnClassic(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    ShowScene(SceneCode::Mode, 0);
}

void CMainScene::OnOptionDialogClose(void*, int) {}
