// The jigsaw scene's zoom and pan: fingers on empty space, the pinch and the wheel.
#include <algorithm>
#include <cmath>

#include "plat/core/Clock.h"
#include "plat/graph/Sprite.h"
#include "plat/input/Touch.h"
#include "play/jigsaw/PlayScene.h"

namespace Jigsaw {

namespace {

// A piece is at least this wide (design units) at the deepest zoom.
constexpr float kZoomedPieceWidth = 44;
// Each notch of the wheel zooms by this factor.
constexpr float kWheelStep = 1.25f;
// A finger that moves less than this (design units) taps.
constexpr float kTapSlop = 10;

std::uint32_t NowMs() { return static_cast<std::uint32_t>(plat::Clock::milliseconds()); }

float Distance(const plat::Point& a, const plat::Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void CPlayScene::AttachZoom() {
    const JigsawSprite* any = jigsaw.At(0, 0);
    const float width = any ? float(any->GetWidth()) : 0;
    zoom.Attach(frameSprite, width > 0 ? float(ScaleByEnv(1)) * kZoomedPieceWidth / width : 1);
}

bool CPlayScene::IsOverPiece(const plat::Point& scenePoint) const {
    if (!frameSprite) return false;
    const plat::Point p = frameSprite->convertToNodeSpace(scenePoint);
    return std::any_of(groups.begin(), groups.end(),
                       [&p](const JigsawSpriteProxy& group) { return group.Get()->IsIn(p); });
}

bool CPlayScene::IsBoardFinger(const plat::Touch* touch) const {
    return std::any_of(boardFingers.begin(), boardFingers.end(),
                       [touch](const BoardFinger& f) { return f.id == touch->getId(); });
}

bool CPlayScene::touchBegan(plat::Touch* touch) {
    if (IsPreviewShown()) {
        preview->setVisible(false);
        return false;
    }
    // A second finger beside one on empty space pinches, wherever it lands.
    if (boardFingers.size() == 1) {
        BeginBoardFinger(touch);
        return true;
    }
    if (!boardFingers.empty()) return CPlaySceneBase::touchBegan(touch);
    // On a board that zooms, a second finger beside one holding a piece pinches too (a
    // crowded board has little empty space to begin on): the piece goes back. Elsewhere the
    // drag keeps its finger.
    if (zoom.Highest() > 1 && pieceFinger >= 0 && touchRecord.IsInRecord() &&
        touchRecord.tag == 1) {
        TakeBackPieceFinger();
        BeginBoardFinger(touch);
        return true;
    }
    if (!IsOverPiece(touch->getLocation())) {
        BeginBoardFinger(touch);
        return true;
    }
    const bool taken = CPlaySceneBase::touchBegan(touch);
    pieceFinger = taken && touchRecord.tag == 1 ? touch->getId() : -1;
    return taken;
}

void CPlayScene::TakeBackPieceFinger() {
    if (selected) selected->setPosition(dragStart);
    touchRecord.inRecord = false;
    const plat::Point at = touchRecord.currentPoint;
    boardFingers.push_back(BoardFinger{pieceFinger, at, at});
    pieceFinger = -1;
}

void CPlayScene::BeginBoardFinger(plat::Touch* touch) {
    const plat::Point at = touch->getLocation();
    boardFingers.push_back(BoardFinger{touch->getId(), at, at});
    boardFingerMoved = boardFingers.size() > 1;
}

void CPlayScene::touchMoved(plat::Touch* touch) {
    if (!IsBoardFinger(touch)) {
        CPlaySceneBase::touchMoved(touch);
        return;
    }
    FollowBoardFinger(touch);
}

void CPlayScene::FollowBoardFinger(plat::Touch* touch) {
    const plat::Point at = touch->getLocation();
    auto finger = std::find_if(boardFingers.begin(), boardFingers.end(),
                               [touch](const BoardFinger& f) { return f.id == touch->getId(); });
    if (Distance(at, finger->start) > float(ScaleByEnv(kTapSlop))) boardFingerMoved = true;
    if (boardFingers.size() == 2) {
        const BoardFinger& other = boardFingers[finger == boardFingers.begin() ? 1 : 0];
        const plat::Point before = (finger->last + other.last) * 0.5f;
        const plat::Point after = (at + other.last) * 0.5f;
        const float from = Distance(finger->last, other.last);
        const float to = Distance(at, other.last);
        finger->last = at;
        // The board point between the fingers stays between them: zoomed where it was, then
        // moved with them.
        if (from > 0) ZoomBoardAt(zoom.Zoom() * to / from, before);
        zoom.PanBy(after - before, PlayArea());
        return;
    }
    const plat::Point delta = at - finger->last;
    finger->last = at;
    if (zoom.IsZoomed()) {
        zoom.PanBy(delta, PlayArea());
    } else if (background) {
        background->setPosition(background->getPosition() + delta);
    }
}

void CPlayScene::touchEnded(plat::Touch* touch) {
    if (touch->getId() == pieceFinger) pieceFinger = -1;
    if (!IsBoardFinger(touch)) {
        CPlaySceneBase::touchEnded(touch);
        return;
    }
    EndBoardFinger(touch, true);
}

void CPlayScene::touchCancelled(plat::Touch* touch) {
    if (touch->getId() == pieceFinger) pieceFinger = -1;
    if (!IsBoardFinger(touch)) {
        CPlaySceneBase::touchCancelled(touch);
        return;
    }
    EndBoardFinger(touch, false);
}

void CPlayScene::EndBoardFinger(plat::Touch* touch, bool lifted) {
    const bool tapped = lifted && boardFingers.size() == 1 && !boardFingerMoved;
    boardFingers.erase(
        std::remove_if(boardFingers.begin(), boardFingers.end(),
                       [touch](const BoardFinger& f) { return f.id == touch->getId(); }),
        boardFingers.end());
    if (!zoom.IsZoomed()) ValidateBoard();
    if (!tapped) {
        lastBoardTap = 0;
        return;
    }
    const std::uint32_t now = NowMs();
    if (lastBoardTap != 0 && now - lastBoardTap < kDoubleTapMs) {
        lastBoardTap = 0;
        if (!zoom.IsZoomed() && background) background->setPosition(PointByEnv(boardX, boardY));
        zoom.Toggle(touch->getLocation(), PlayArea());
        return;
    }
    lastBoardTap = now;
}

void CPlayScene::ZoomBoardAt(float z, const plat::Point& focus) {
    // The whole board may have been panned; zoomed, it is panned by the zoom alone.
    if (!zoom.IsZoomed() && z > 1 && background) {
        background->setPosition(PointByEnv(boardX, boardY));
    }
    zoom.ZoomAt(z, focus, PlayArea());
}

void CPlayScene::OnWheel(const plat::Point& at, float steps) {
    // A won picture takes no more touches, and no wheel either.
    if (IsPreviewShown() || !boardFingers.empty() || groups.size() <= 1) return;
    ZoomBoardAt(zoom.Zoom() * std::pow(kWheelStep, steps), at);
}

void CPlayScene::WholeBoard() {
    zoom.Reset();
    if (background) background->setPosition(PointByEnv(boardX, boardY));
}

}  // namespace Jigsaw
