#include "shell/SceneMgr.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/Ini.h"
#include "pictures/DownloadMgr.h"
#include "plat/core/Clock.h"
#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"
#include "plat/system/FileUtils.h"
#include "plat/system/FolderInstall.h"
#include "play/jigsaw/PlayScene.h"
#include "play/mode1/PlayScene.h"
#include "play/mode2/PlayScene.h"
#include "play/mode3/PlayScene.h"
#include "scenes/CompanyScene.h"
#include "scenes/LevelScene.h"
#include "scenes/MainScene.h"
#include "scenes/ModeScene.h"
#include "scenes/MoreScene.h"
#include "scenes/PackageScene.h"
#include "scenes/PreviewScene.h"
#include "scenes/ShopScene.h"
#include "scenes/WaitScene.h"
#include "shell/Enviroment.h"
#include "shell/GameWorld.h"
#include "shell/HostChannel.h"
#include "shell/Server.h"
#include "state/GData.h"
#include "state/GStorageData.h"
#include "ui/PhotoPanel.h"
#include "ui/Tween.h"

namespace {

template <class SceneClass>
plat::Scene* Make(CSceneCallBack* callBack) {
    return new SceneClass(callBack);
}

// Every kind has its scene. A kind whose factory was set to null (an embedder may do so)
// shows the main menu again, so the game is never left on an ended scene.
const CSceneMgr::SceneFactories kDefaultFactories = {
    &Make<CCompanyScene>,       // kCompany
    &Make<CMainScene>,          // kMainMenu
    &Make<Jigsaw::CPlayScene>,  // kPlayJigsaw
    &Make<Mode1::CPlayScene>,   // kPlayMode1
    &Make<Mode2::CPlayScene>,   // kPlayMode2
    &Make<Mode3::CPlayScene>,   // kPlayMode3
    &Make<CLevelScene>,         // kLevels
    &Make<CMoreScene>,          // kMore
    &Make<CModeScene>,          // kMode
    &Make<CPackageScene>,       // kPackage
    &Make<CShopScene>,          // kShop
    &Make<CPreviewScene>,       // kPreview
};

std::int32_t nowSeconds() { return static_cast<std::int32_t>(plat::Clock::seconds()); }

void makeDirectory(const std::string& path) {
    // Existing folders and failures are both fine: later file operations fail on their own.
    ::mkdir(path.c_str(), 0755);
}

// A kill during a save leaves the writer's temporary file behind, one during a download or an
// install its part file, staging folder or a folder set aside. The game writes in its storage
// folder and the folders right below it (packages, "Info", "More"), and the options in the
// writable path.
void finishInterruptedWrites(const std::string& selfDir) {
    plat::finishInterruptedInstalls(plat::FileUtils::getWritablePath());
    // A package archive unpacks into the storage folder, so its staging folder is beside it.
    plat::removeUnpackStaging(selfDir);
    plat::finishInterruptedInstalls(selfDir);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(selfDir, ec)) {
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
            plat::finishInterruptedInstalls(entry.path().string());
        }
    }
}

int moreGamesVersion(const std::string& selfDir) {
    CIni ini((selfDir + "More/zzz.txt").c_str());
    CSection* info = ini.GetSection("Info");
    if (!info) return 0;
    CRecord* record = info->First();
    return record ? record->ToInt("version") : 0;
}

}  // namespace

CSceneMgr* CSceneMgr::Instance() {
    return &CGameWorld::Current().scenes.Get([] { return new CSceneMgr(); });
}

CSceneMgr::SceneFactories CSceneMgr::DefaultSceneFactories() { return kDefaultFactories; }

void CSceneMgr::SetSceneFactory(SceneKind kind, SceneFactory factory) {
    if (kind >= 0 && kind < kSceneKindCount) CGameWorld::Current().sceneFactories[kind] = factory;
}

CSceneMgr::CSceneMgr() {
    plat::FileUtils::setPopupNotify(false);
    playStart = nowSeconds();
    srand48(playStart);

    CEnviroment* env = CEnviroment::Instance();
    const std::string dir = env->GetSelfStorageDir();
    makeDirectory(env->GetExternalStorageDir() + "Brumo");
    makeDirectory(dir);
    makeDirectory(dir + "/builtin");
    makeDirectory(dir + "/More");
    makeDirectory(dir + "/Images");
    finishInterruptedWrites(dir);

    const std::string url = GetCatalogueUrl() + "a_more.php?" + GetCommonQuery() +
                            "&version=" + std::to_string(moreGamesVersion(dir));
    CDownloadMgr::Instance()->Download(url, dir + "/More/more.zip");

    CGStorageData* storage = CGStorageData::Instance();
    storage->SetFileName((dir + "save.dat").c_str());
    CGData::Instance()->SetFirstPlay(storage->Load() ? 0 : 1);
}

void CSceneMgr::Run() { ShowCompany(); }

void CSceneMgr::OnSceneEnd(plat::Scene*, SceneCode code, int) {
    SetPlayTime();
    switch (code) {
        case SceneCode::MainMenu:
            ShowMainMenu();
            break;
        case SceneCode::Play:
            ShowPlay();
            break;
        case SceneCode::Level:
            ShowLevels();
            break;
        case SceneCode::More:
            ShowMore();
            break;
        case SceneCode::Mode:
            ShowMode();
            break;
        case SceneCode::Package:
            ShowPackage();
            break;
        case SceneCode::Shop:
            ShowShop();
            break;
        case SceneCode::Preview:
            ShowPreview();
            break;
    }
}

void CSceneMgr::Show(SceneKind kind, const char* pageName) {
    SceneFactory factory = CGameWorld::Current().sceneFactories[kind];
    if (!factory) {
        if (kind != kMainMenu) ShowMainMenu();
        return;
    }
    if (CGameWorld::Current().resourcesPending && kind != kCompany && kind != kMainMenu) {
        RunScene(CWaitScene::create(
            [this, kind, page = std::string(pageName)] { Show(kind, page.c_str()); }));
        return;
    }
    Analytics::Page(pageName);
    plat::Scene* scene = factory(this);
    if (!scene) return;
    RunScene(scene);
    // The director is now the only owner; the scene dies when it is replaced.
    scene->release();
}

void CSceneMgr::ShowCompany() { Show(kCompany, "company"); }
void CSceneMgr::ShowMainMenu() { Show(kMainMenu, "main"); }
void CSceneMgr::ShowLevels() { Show(kLevels, "level"); }
void CSceneMgr::ShowMore() { Show(kMore, "more"); }
void CSceneMgr::ShowMode() { Show(kMode, "mode"); }
void CSceneMgr::ShowPackage() { Show(kPackage, "package"); }
void CSceneMgr::ShowShop() { Show(kShop, "shop"); }
void CSceneMgr::ShowPreview() { Show(kPreview, "preview"); }

void CSceneMgr::ShowPlay() {
    static const SceneKind kPlayKinds[kPlayModes] = {kPlayJigsaw, kPlayMode1, kPlayMode2,
                                                     kPlayMode3};
    const PlayMode mode = CGData::Instance()->mode;
    if (!IsPlayMode(mode)) {
        ShowMainMenu();
        return;
    }
    const std::string page = "play" + std::to_string(ModeNumber(mode));
    Show(kPlayKinds[ModeNumber(mode)], page.c_str());
}

void CSceneMgr::RunScene(plat::Scene* scene) {
    if (!scene) return;
    CPhotoPanel::MoveTo(scene);
    plat::Director& director = plat::Director::instance();
    if (director.getRunningScene()) {
        director.replaceScene(scene, Tween::Enabled() ? Tween::kFadeSeconds : 0);
    } else {
        director.runWithScene(scene);
    }
}

void CSceneMgr::SetPlayTime() {
    std::int32_t now = nowSeconds();
    if (now <= playStart) return;
    CGStorageData* storage = CGStorageData::Instance();
    storage->statistics.playTime += now - playStart;
    playStart = now;
    storage->SetDirty(true);
}

void CSceneMgr::Pause() {
    plat::Director::instance().pause();
    SetPlayTime();
    CGStorageData::Instance()->SetDirty(true);
}

void CSceneMgr::Resume() {
    plat::Director::instance().resume();
    playStart = nowSeconds();
}
