/*
 * Gives a scene its close button, back key, touch registration and single end report. Both ways of
 * closing lead to the derived class's OnClose, and ShowScene is what tells the callback that the
 * scene is over. The dispatchers hold the scene from construction on, so the destructor has to
 * take it out again.
 */
#include "ui/BaseScene.h"

#include "plat/graph/Sprite.h"
#include "plat/input/TouchDispatcher.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "shell/SceneMgr.h"
#include "ui/SpriteByName.h"

CBaseScene::CBaseScene(CSceneCallBack* sceneCallBack, bool showClose, bool registerTouch)
    : callBack(sceneCallBack), touchRegistered(registerTouch) {
    plat::KeyDispatcher::instance().Reg(this);

    CMenuItemFrame* close =
        CMenuItemFrame::itemFromNormalFrame("exit", this, &CBaseScene::CloseClick, 3);
    menu = plat::Menu::createWithItems({close});
    addChild(menu, 1000);
    // With the menu at the origin, item positions are also scene points.
    menu->setPosition(plat::Point(0, 0));
    if (close) {
        close->setPosition(plat::Point(float(ScaleByEnv(kDesignWidth) - ScaleByEnv(15)),
                                       float(ScaleByEnv(kDesignHeight) - ScaleByEnv(15))));
        close->setVisible(showClose);
    }

    if (touchRegistered) plat::TouchDispatcher::instance().addTargetedDelegate(this, 0, true);
}

CBaseScene::~CBaseScene() {
    // UnRegTouch clears the flag, so a scene that has already ended is not removed a second time.
    if (touchRegistered) plat::TouchDispatcher::instance().removeDelegate(this);
    plat::KeyDispatcher::instance().Unreg(this);
}

void CBaseScene::CloseClick(plat::Ref*) {
    if (ended) return;
    CAudio::Instance()->ButtonClick();
    OnClose();
}

bool CBaseScene::onKeyDown(int key) {
    if (key != plat::kKeyBack) return false;
    CAudio::Instance()->ButtonClick();
    OnClose();
    return true;
}

// Declines the touch, so a registered scene that does not override this claims none.
bool CBaseScene::touchBegan(plat::Touch*) { return false; }

void CBaseScene::ShowScene(SceneCode code, int param) {
    if (ended) return;
    // Set before the callback runs, so a nested ShowScene returns at once instead of reporting
    // another end.
    ended = true;
    UnRegTouch();
    callBack->OnSceneEnd(this, code, param);
}

void CBaseScene::UnRegTouch() {
    if (!touchRegistered) return;
    touchRegistered = false;
    plat::TouchDispatcher::instance().removeDelegate(this);
}

plat::Sprite* CBaseScene::AddSprite(const char* name, const plat::Point& position,
                                    plat::Node* parent, int z) {
    plat::Sprite* sprite = fund::CreateSpriteByName(name);
    if (!sprite) return nullptr;
    (parent ? parent : this)->addChild(sprite, z);
    sprite->setPosition(position);
    return sprite;
}

plat::Sprite* CBaseScene::AddBackground(const char* name, const plat::Point& position) {
    plat::Sprite* sprite = AddSprite(name, position, nullptr, 0);
    if (sprite) sprite->setCoversSurface(true);
    return sprite;
}

CMenuItemFrame* CBaseScene::AddToMenu(CMenuItemFrame* item, const plat::Point& position) {
    if (!item) return nullptr;
    menu->addChild(item, 0);
    item->setPosition(position);
    return item;
}

bool CBaseScene::IsPngFileName(const char* name) const { return fund::IsPictureFileName(name); }
