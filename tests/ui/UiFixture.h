#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plat/core/Geometry.h"
#include "plat/media/RecordingAudioBackend.h"
#include "shell/SceneMgr.h"
#include "ui/BaseScene.h"

namespace uitest {

// Records the ends that scenes report.
struct EndLog : CSceneCallBack {
    struct End {
        plat::Scene* scene;
        SceneCode code;
        int param;
    };
    void OnSceneEnd(plat::Scene* scene, SceneCode code, int param) override {
        ends.push_back({scene, code, param});
    }
    std::vector<End> ends;
};

// A scene that counts closes and the touches it is offered (it claims them all). Closing
// ends it with closeCode when there is one. Also the owner of dialogs: results are logged.
class TestScene : public CBaseScene {
public:
    TestScene(CSceneCallBack* callBack, bool showClose, bool registerTouch,
              std::optional<SceneCode> closeCode = std::nullopt);
    ~TestScene() override;

    void OnClose() override;
    bool touchBegan(plat::Touch* touch) override;
    void OnResult(void* box, int result);

    using CBaseScene::callBack;
    using CBaseScene::ended;
    using CBaseScene::menu;
    using CBaseScene::touchRegistered;

    std::optional<SceneCode> closeCode;
    int closes = 0;
    int touches = 0;
    std::vector<int> results;
    std::vector<void*> boxes;
    // Set to true when the scene is destroyed.
    bool* destroyed = nullptr;
};

// The generated resources at scale 1 (320 x 480), a recording audio backend, a writable
// folder for the options, and both options on. Each test has a platform (plat::Runtime) and
// a game world (CGameWorld) of its own, made in SetUp and ended in TearDown.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes scene the running scene (the director takes the creator's reference) and runs
    // one frame so it has entered.
    TestScene* show(TestScene* scene);
    // Frames of 1/60 s until seconds have passed.
    void frames(float seconds);
    // A finger down and up at a scene point.
    void tap(const plat::Point& point, int id = 1);
    bool backKey();
    // Effects played and music calls since the test began (or the last clearSounds).
    std::vector<std::string> sounds() const;
    int clicks() const;
    void clearSounds();
    // The writable folder (ends in "/").
    static const std::string& writable();
    // Points the options at a file of these bytes in the writable folder and loads it.
    static void useOptions(const std::string& name, const std::vector<unsigned char>& bytes);

    EndLog log;
};

}  // namespace uitest
