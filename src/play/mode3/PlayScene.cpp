#include "play/mode3/PlayScene.h"

#include "foundation/LittleEndian.h"
#include "plat/graph/Sprite.h"
#include "plat/system/Host.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"

namespace Mode3 {

namespace {

constexpr int kTapTag = 1;

}  // namespace

CPlayScene::CPlayScene(CSceneCallBack* sceneCallBack) : CPlaySceneBase(sceneCallBack, true) {
    rearrange = AddMenuItem(
        "rearrange", this, &CPlayScene::OnRearrange,
        plat::Point(float(ScaleByEnv(buttonMargin + buttonStep)), float(ScaleByEnv(statisticsY))),
        3);
    const int n = GetRows();
    pieceMgr = std::make_unique<CPieceMgr>(frameSprite, 0, GetPicName(), ScaleByEnv(boardWidth),
                                           ScaleByEnv(boardHeight), n, n);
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
    header.seconds = 0;
    UpdateDisplayTime();
}

std::size_t CPlayScene::SaveLength() const {
    const std::size_t n = static_cast<std::size_t>(GetRows());
    return (n * n + 6) * 4;
}

void CPlayScene::Save() {
    const int count = GetRows() * GetRows();
    if (pieceMgr->Win() || pieceMgr->GetCount() != count) return;
    std::vector<SaveItemData> items(static_cast<std::size_t>(count));
    if (!pieceMgr->Save(items.data(), count)) return;
    std::vector<unsigned char> body(items.size() * 4);
    for (std::size_t k = 0; k < items.size(); ++k) {
        fund::StoreLe32(&body[k * 4], static_cast<std::uint32_t>(items[k].rotation));
    }
    WriteSave(body);
}

bool CPlayScene::Load() {
    std::vector<unsigned char> body;
    int seconds = 0;
    if (!ReadSave(SaveLength(), body, seconds)) return false;
    std::vector<SaveItemData> items(body.size() / 4);
    for (std::size_t k = 0; k < items.size(); ++k) {
        items[k].rotation = static_cast<std::int32_t>(fund::LoadLe32(&body[k * 4]));
    }
    if (!pieceMgr->Load(items.data(), static_cast<int>(items.size()))) {
        plat::Host::log("saves", "%s not used: a tile turn that is not a quarter turn",
                        GetSaveFileName().c_str());
        return false;
    }
    if (pieceMgr->Win()) {
        pieceMgr->Reset();
    } else {
        header.seconds = seconds;
        UpdateDisplayTime();
    }
    return true;
}

}  // namespace Mode3
