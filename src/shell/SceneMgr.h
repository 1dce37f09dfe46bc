#pragma once

#include <array>
#include <cstdint>

#include "shell/SceneCode.h"

namespace plat {
class Scene;
}

// What every scene reports its end to, with the code of the scene to show next.
class CSceneCallBack {
public:
    virtual ~CSceneCallBack() = default;
    virtual void OnSceneEnd(plat::Scene* scene, SceneCode code, int param) = 0;
};

// Decides which scene is on screen, prepares the storage at start and keeps the play-time
// account. Part of the game world, made by the first Instance() call.
class CSceneMgr : public CSceneCallBack {
public:
    // Scenes the manager can build; the play scenes are chosen by the current mode.
    enum SceneKind {
        kCompany,
        kMainMenu,
        kPlayJigsaw,
        kPlayMode1,
        kPlayMode2,
        kPlayMode3,
        kLevels,
        kMore,
        kMode,
        kPackage,
        kShop,
        kPreview,
        kSceneKindCount
    };
    // Builds a scene reporting to callBack, returned with one reference the caller owns
    // (create() then retain(), or new), or null when it cannot be built.
    using SceneFactory = plat::Scene* (*)(CSceneCallBack* callBack);

    static CSceneMgr* Instance();

    // Shows the company splash.
    void Run();
    // Adds the play time, then shows the scene of the end code; scene and param are unused.
    void OnSceneEnd(plat::Scene* scene, SceneCode code, int param) override;

    void ShowCompany();
    void ShowMainMenu();
    void ShowPlay();
    void ShowLevels();
    void ShowMore();
    void ShowMode();
    void ShowPackage();
    void ShowShop();
    void ShowPreview();

    // Replaces the running scene, cross-faded while tweens are on (at once while they are
    // off), or starts the director with it.
    void RunScene(plat::Scene* scene);

    // Adds the foreground seconds since the last accounting and saves the storage file.
    void SetPlayTime();
    // Background: director paused, play time added, storage written.
    void Pause();
    // Foreground: director resumed, background time not counted.
    void Resume();

    using SceneFactories = std::array<SceneFactory, kSceneKindCount>;
    // Installs how a kind of scene is built in the current game; a kind without one shows
    // the main menu.
    static void SetSceneFactory(SceneKind kind, SceneFactory factory);
    // Every kind with its own scene; each game starts with these.
    static SceneFactories DefaultSceneFactories();

    std::int32_t GetPlayStart() const { return playStart; }

private:
    CSceneMgr();
    void Show(SceneKind kind, const char* pageName);

    std::int32_t playStart = 0;
};
