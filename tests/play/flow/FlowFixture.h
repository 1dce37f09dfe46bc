#pragma once

// A game of one tile mode played through the headless host: a fresh storage folder, the host
// started on it, and the game started the way the level settings start it. Header only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CellValues.h"
#include "GameChoice.h"
#include "HeadlessHost.h"
#include "TempDir.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "shell/Enviroment.h"
#include "shell/SceneMgr.h"
#include "state/GPuzzlesData.h"
#include "ui/BaseScene.h"

namespace playtest {

// Stands in for the level settings, which are built elsewhere: code 3 leads here.
class LevelsStandIn : public CBaseScene {
public:
    explicit LevelsStandIn(CSceneCallBack* owner) : CBaseScene(owner, true, false) {}
    void OnClose() override {}
};

inline plat::Scene* MakeLevels(CSceneCallBack* owner) { return new LevelsStandIn(owner); }

// PlayScene is the mode's scene class, kMode its mode.
template <class PlayScene, PlayMode kMode>
struct FlowGame {
    TempDir storage;
    headless::HeadlessHost host;

    // seed is the headless host's: it fixes the scatter and the tabs.
    explicit FlowGame(int width = 320, int height = 480, long seed = 1)
        : host(Options(width, height, seed)) {
        std::string error;
        EXPECT_TRUE(host.start(error)) << error;
        CSceneMgr::SetSceneFactory(CSceneMgr::kLevels, &MakeLevels);
        host.stepFrames(2);
    }
    headless::Options Options(int width, int height, long seed) {
        headless::Options o;
        o.seed = seed;
        o.storage = storage.path();
        o.downloads = false;
        o.width = width;
        o.height = height;
        return o;
    }
    // What the mode selection and "Start" in the level settings leave behind, records loaded.
    void Start(int pieces, int picture, int extra = 0) { Begin(pieces, picture, extra, true); }
    // The same without the level settings' loading of the package's records.
    void StartWithoutRecords(int pieces, int picture) { Begin(pieces, picture, 0, false); }

    PlayScene* Scene() const {
        return dynamic_cast<PlayScene*>(plat::Director::instance().getRunningScene());
    }
    // Cell k's tile centre in design units.
    plat::Point Cell(int k) const {
        const plat::Sprite* sprite = Scene()->GetPieceMgr().GetCell(k)->sprite;
        const float scale = float(CEnviroment::Instance()->GetScale());
        return sprite->getParent()->convertToWorldSpace(sprite->getPosition()) * (1 / scale);
    }
    std::string SelfDir() const { return CEnviroment::Instance()->GetSelfStorageDir(); }
    std::string SaveFile(int pieces, int picture, int extra = 0) const {
        return SelfDir() + "builtin/" + std::to_string(ModeNumber(kMode)) + "_" +
               std::to_string(extra) + "_" + std::to_string(pieces) + "_" +
               std::to_string(picture) + ".sav";
    }
    bool Sent(const std::string& title, const std::string& text) const {
        for (const headless::HostMessage& m : host.messages()) {
            if (m.title == title && m.text == text) return true;
        }
        return false;
    }
    void Autoplay() {
        std::string error;
        ASSERT_TRUE(host.runScript("autoplay\n", error)) << error;
    }

private:
    void Begin(int pieces, int picture, int extra, bool withRecords) {
        ChooseGame(kMode, pieces, picture, extra);
        if (withRecords) {
            const std::string records = CGData::Instance()->package.GetRecordFile();
            CGPuzzlesDataMgr::Instance()->GetPuzzleData(records.c_str());
        }
        CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Play, 0);
        host.stepFrames(1);
    }
};

}  // namespace playtest
