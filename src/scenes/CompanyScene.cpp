#include "scenes/CompanyScene.h"

#include "plat/graph/Sprite.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "shell/SceneMgr.h"

CCompanyScene::CCompanyScene(CSceneCallBack* owner) : callback(owner) {
    scheduleUpdate();
    if (plat::Sprite* splash = plat::Sprite::create("Default.png")) {
        splash->setPosition(PointByEnv(160, 240));
        addChild(splash, 0);
    }
    CAudio::Instance()->StartMusic();
}

void CCompanyScene::update(float) {
    // The scene manager replaces the splash within this frame; a later frame of the same
    // scene must not end it again.
    if (reported) return;
    reported = true;
    callback->OnSceneEnd(this, SceneCode::MainMenu, 0);
}
