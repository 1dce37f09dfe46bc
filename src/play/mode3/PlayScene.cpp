#include "play/mode3/PlayScene.h"

#include "plat/graph/Sprite.h"
#include "plat/system/Host.h"
#include "shell/Audio.h"

namespace Mode3 {

namespace {

constexpr int kTapTag = 1;

}  // namespace

CPlayScene::CPlayScene(CSceneCallBack* sceneCallBack) : CPlaySceneBase(sceneCallBack, true) {
    rearrange = AddRearrangeButton(this, &CPlayScene::OnRearrange);
    pieceMgr = CutBoard<CPieceMgr>();
    (void)Load();
}

CPlayScene::~CPlayScene() = default;

bool CPlayScene::touchBegan(plat::Touch* touch) {
    touched = nullptr;
    if (touchRecord.Beg(kTapTag, touch)) {
        touched = pieceMgr->GetPiece(ToFramePoint(touchRecord.beganPoint));
        if (touched) {
            CAudio::Instance()->Slide();
            touched->Turn();
            Move();
            if (pieceMgr->Win()) {
                ShowWin();
                // A rearranged board now could not be played, and leaving would save it.
                if (rearrange) rearrange->setEnabled(false);
            }
            return true;
        }
    }
    return CPlaySceneBase::touchBegan(touch);
}

void CPlayScene::touchMoved(plat::Touch* touch) {
    if (touchRecord.tag != kTapTag) {
        CPlaySceneBase::touchMoved(touch);
        return;
    }
    touchRecord.Record(touch);
}

void CPlayScene::touchEnded(plat::Touch* touch) {
    if (touchRecord.tag != kTapTag) {
        CPlaySceneBase::touchEnded(touch);
        return;
    }
    touchRecord.End(touch);
}

void CPlayScene::touchCancelled(plat::Touch* touch) {
    if (touchRecord.tag != kTapTag) {
        CPlaySceneBase::touchCancelled(touch);
        return;
    }
    touchRecord.End(touch);
}

void CPlayScene::OnRearrange(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    pieceMgr->Reset();
    RestartClock();
}

void CPlayScene::Save() { SaveCells(*pieceMgr, &SaveItemData::rotation); }

bool CPlayScene::Load() {
    std::vector<SaveItemData> items;
    int seconds = 0;
    if (!ReadCells(items, &SaveItemData::rotation, seconds)) return false;
    if (!pieceMgr->Load(items.data(), static_cast<int>(items.size()))) {
        plat::Host::log("saves", "%s not used: a tile turn that is not a quarter turn",
                        GetSaveFileName().c_str());
        return false;
    }
    Resume(*pieceMgr, seconds);
    return true;
}

}  // namespace Mode3
