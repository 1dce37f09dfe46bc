#include "play/mode2/PlayScene.h"

#include "plat/graph/Sprite.h"
#include "play/TileDrag.h"
#include "shell/Audio.h"

namespace Mode2 {

namespace {

constexpr int kDragTag = 1;
constexpr int kDraggedZOrder = 1;

}  // namespace

CPlayScene::CPlayScene(CSceneCallBack* sceneCallBack) : CPlaySceneBase(sceneCallBack, true) {
    rearrange = AddRearrangeButton(this, &CPlayScene::OnRearrange);
    pieceMgr = CutBoard<CPieceMgr>();
    pieceMgr->ShowSeqNo(header.extra != 0);
    (void)Load();
}

CPlayScene::~CPlayScene() = default;

bool CPlayScene::IsDragging() const {
    return dragged && touchRecord.IsInRecord() && touchRecord.tag == kDragTag;
}

void CPlayScene::PutBack() { TileDrag::PutBack(*dragged); }

bool CPlayScene::touchBegan(plat::Touch* touch) {
    // A second finger would take over the record and leave the first tile where it was let go.
    if (IsDragging()) return false;
    dragged = nullptr;
    if (touchRecord.Beg(kDragTag, touch)) {
        const plat::Point at = ToFramePoint(touchRecord.beganPoint);
        dragOffset = at;
        Piece* cell = pieceMgr->GetPiece(at);
        if (cell && cell->sprite->isVisible()) {
            dragged = cell;
            dragOffset = at - cell->sprite->getPosition();
            TileDrag::Lift(*cell, kDraggedZOrder);
            return true;
        }
    }
    return CPlaySceneBase::touchBegan(touch);
}

void CPlayScene::touchMoved(plat::Touch* touch) {
    if (touchRecord.tag != kDragTag) {
        CPlaySceneBase::touchMoved(touch);
        return;
    }
    DragWith(touch, dragged ? dragged->sprite : nullptr);
}

void CPlayScene::touchEnded(plat::Touch* touch) {
    if (touchRecord.tag != kDragTag) {
        CPlaySceneBase::touchEnded(touch);
        return;
    }
    touchRecord.End(touch);
    if (!dragged) return;
    Piece* cell = dragged;
    dragged = nullptr;
    CAudio::Instance()->Slide();
    const plat::Point end = cell->sprite->getPosition();
    TileDrag::PutBack(*cell);
    // From where the finger first touched the tile to where the tile's centre was let go.
    const plat::Point start = dragOffset + cell->savedPosition;
    Piece* target = pieceMgr->GetSlidePiece(start, end);
    if (!target || target->sprite->isVisible() || !pieceMgr->IsNeighbor(cell, target)) return;
    cell->Swap(*target);
    Move();
    if (pieceMgr->Win()) {
        ShowWin();
        // A reshuffle now could not be played, and leaving would save it as a game.
        if (rearrange) rearrange->setEnabled(false);
    }
}

void CPlayScene::touchCancelled(plat::Touch* touch) {
    if (touchRecord.tag != kDragTag) {
        CPlaySceneBase::touchCancelled(touch);
        return;
    }
    touchRecord.End(touch);
    if (dragged) PutBack();
    dragged = nullptr;
}

void CPlayScene::OnRearrange(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    pieceMgr->Reset();
    RestartClock();
}

void CPlayScene::Save() { SaveCells(*pieceMgr, &SaveItemData::id); }

bool CPlayScene::Load() {
    std::vector<SaveItemData> items;
    int seconds = 0;
    if (!ReadCells(items, &SaveItemData::id, seconds)) return false;
    if (pieceMgr->Load(items.data(), static_cast<int>(items.size()))) Resume(*pieceMgr, seconds);
    return true;
}

}  // namespace Mode2
