/*
 * Lays out the mode buttons and turns a press into a stored play mode followed by a change to the
 * level scene. The four mode handlers share Choose and differ only in the mode they pass. The
 * choice travels through the CGData singleton and not through ShowScene, whose second argument
 * stays 0.
 */
#include "scenes/ModeScene.h"

#include "pictures/PackageInfo.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "shell/GameWorld.h"
#include "state/GData.h"

CModeScene::CModeScene(CSceneCallBack* owner) : CBaseScene(owner, true, false) {
    AddBackground("choose_background.jpg", PointByEnv(160, 240));
    AddMenuItem("mode1_1", this, &CModeScene::OnMode1, PointByEnv(150, 390), 3);
    AddMenuItem("mode_1", this, &CModeScene::OnMode1, PointByEnv(80, 380), 3);
    AddMenuItem("mode2_1", this, &CModeScene::OnMode2, PointByEnv(170, 285), 3);
    AddMenuItem("mode_2", this, &CModeScene::OnMode2, PointByEnv(240, 290), 3);
    AddMenuItem("mode3_1", this, &CModeScene::OnMode3, PointByEnv(140, 200), 3);
    AddMenuItem("mode_3", this, &CModeScene::OnMode3, PointByEnv(70, 200), 3);
    AddMenuItem("mode4_1", this, &CModeScene::OnMode4, PointByEnv(170, 100), 3);
    AddMenuItem("mode_4", this, &CModeScene::OnMode4, PointByEnv(230, 110), 3);
    AddMenuItem("mode_Packages", this, &CModeScene::OnPackages, PointByEnv(160, 28), 3);

    // A reference into the game world, so clearing it below outlasts this scene and later mode
    // scenes skip the block. Without that, each return to this scene would replace the package the
    // player had picked.
    bool& firstModeScene = CGameWorld::Current().firstModeScene;
    if (firstModeScene) {
        firstModeScene = false;
        PackageInfo builtin;
        builtin.name = "builtin";
        // The pictures are counted before the package is handed over, so the selection receives a
        // filled-in count.
        builtin.CalcCount();
        CGData::Instance()->SetPackage(builtin);
    }
}

void CModeScene::OnClose() { ShowScene(SceneCode::MainMenu, 0); }

void CModeScene::OnMode1(plat::Ref*) { Choose(PlayMode::Jigsaw); }
void CModeScene::OnMode2(plat::Ref*) { Choose(PlayMode::TileSwap); }
void CModeScene::OnMode3(plat::Ref*) { Choose(PlayMode::Sliding); }
void CModeScene::OnMode4(plat::Ref*) { Choose(PlayMode::Rotation); }

void CModeScene::OnPackages(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    ShowScene(SceneCode::Package, 0);
}

void CModeScene::Choose(PlayMode mode) {
    CAudio::Instance()->ButtonClick();
    // Stored before the scene change is requested, so the level scene finds the new mode whenever
    // it gets built.
    CGData::Instance()->SetMode(mode);
    ShowScene(SceneCode::Level, 0);
}
