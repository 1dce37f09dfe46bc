#include "play/PlaySceneBase.h"

#include <algorithm>
#include <cstdio>

#include "foundation/LittleEndian.h"
#include "foundation/StringUtil.h"
#include "pictures/Image.h"
#include "plat/graph/Actions.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/TextLabel.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "shell/HostChannel.h"
#include "state/GPuzzlesData.h"
#include "ui/Label.h"
#include "ui/Toast.h"

namespace {

constexpr int kClockTimer = 1;
constexpr int kPanTag = 0;
constexpr int kPieceTag = 1;
constexpr int kPanSlack = 50;

plat::Point HalfOf(const plat::Size& size) { return plat::Point(size.width / 2, size.height / 2); }

// v kept within centre +- reach.
float Clamp(float v, float centre, float reach) {
    if (v < centre - reach) return centre - reach;
    if (v > centre + reach) return centre + reach;
    return v;
}

}  // namespace

CPlaySceneBase::CPlaySceneBase(CSceneCallBack* sceneCallBack, bool fixed)
    : CBaseScene(sceneCallBack, false, true), fixedBoard(fixed) {
    const CGData* data = CGData::Instance();
    header.mode = data->mode;
    header.pieces = data->pieceCount;
    header.picture = data->level;
    header.extra = data->paramEx;

    background = AddBackground("play_background.jpg", PointByEnv(boardX, boardY));
    if (background) backgroundRect.size = background->getContentSize();
    CreateStatisticisLabel();
    if (background) {
        frameSprite = AddSprite("co_frame", HalfOf(background->getContentSize()), background, 0);
        if (frameSprite) frameRect.size = frameSprite->getContentSize();
    }
    CTimerMgr::Instance()->addTimer(this, kClockTimer, 1.0f);
    AddMenuItem("home", this, &CPlaySceneBase::OnMainMenu, PointByEnv(buttonMargin, statisticsY),
                3);
    CGData::Instance()->Join(this);
}

CPlaySceneBase::~CPlaySceneBase() {
    CGData::Instance()->Leave(this);
    CTimerMgr::Instance()->delTimer(this);
}

void CPlaySceneBase::CreateStatisticisLabel() {
    statisticsBar = AddSprite("bar", PointByEnv(160, statisticsY + 2), nullptr, 0);
    AddSprite("moves", PointByEnv(120, statisticsY), nullptr, 0);
    movesLabel = AddLabel(0, plat::Point(170, float(statisticsY)));
    AddSprite("time", PointByEnv(220, statisticsY), nullptr, 0);
    timeLabel = AddLabel(0, plat::Point(275, float(statisticsY)));
    UpdateDisplayTime();
}

CLabel* CPlaySceneBase::AddLabel(int value, const plat::Point& position) {
    CLabel* label =
        CLabel::labelWithValue(value, "digit1.png", ScaleByEnv(10), ScaleByEnv(20), '.');
    if (!label) return nullptr;
    addChild(label, 0);
    label->setPosition(PointByEnv(int(position.x), int(position.y)));
    return label;
}

void CPlaySceneBase::OnClose() {
    CAudio::Instance()->ButtonClick();
    Save();
    ShowScene(SceneCode::Level, 0);
}

void CPlaySceneBase::OnMainMenu(plat::Ref*) { OnClose(); }

void CPlaySceneBase::OnNext(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    ShowScene(SceneCode::Level, 0);
}

void CPlaySceneBase::onTime(int) {
    ++header.seconds;
    UpdateDisplayTime();
}

void CPlaySceneBase::OnEnterBackGroundChanged(bool entered) {
    if (entered) Save();
}

void CPlaySceneBase::Save() {}

bool CPlaySceneBase::Load() { return false; }

std::string CPlaySceneBase::GetPicName() const {
    return CGData::Instance()->package.GetFileName(header.picture);
}

std::string CPlaySceneBase::GetSaveFileName() const {
    return CGData::Instance()->package.GetSaveDirName() + "/" + header.ToPostfixName();
}

void CPlaySceneBase::Move() {
    if (movesLabel) movesLabel->SetVal(movesLabel->GetVal() + 1);
}

int CPlaySceneBase::GetMoves() const { return movesLabel ? movesLabel->GetVal() : 0; }

void CPlaySceneBase::UpdateDisplayTime() {
    if (timeLabel) timeLabel->setString(do_sprintf2(header.seconds));
}

const char* CPlaySceneBase::do_sprintf2(int seconds) {
    // Room for any int, negative ones included.
    static char text[40];
    fund::FormatClock(seconds, text, sizeof text);
    return text;
}

plat::Point CPlaySceneBase::ToBoardPoint(const plat::Point& p) {
    if (!background) return p;
    backgroundRect.origin = background->getPosition() - HalfOf(backgroundRect.size);
    return p - backgroundRect.origin;
}

plat::Point CPlaySceneBase::GetClickFramePos(const plat::Point& p) const {
    if (!frameSprite) return p;
    return p + (HalfOf(frameRect.size) - frameSprite->getPosition());
}

plat::Point CPlaySceneBase::ToFramePoint(const plat::Point& p) {
    const plat::Point onBoard = GetClickFramePos(ToBoardPoint(p));
    // A zoomed frame (the jigsaw's) is scaled: its own transform says where p falls.
    if (frameSprite && frameSprite->getScale() != 1) return frameSprite->convertToNodeSpace(p);
    return onBoard;
}

bool CPlaySceneBase::touchBegan(plat::Touch* touch) {
    // A second finger would take over the record and leave the held piece where it was.
    if (pieceHeld && touchRecord.IsInRecord() && touchRecord.tag == kPieceTag) return false;
    pieceHeld = false;
    if (touchRecord.Beg(kPieceTag, touch)) {
        switch (BeginPieceDrag(ToFramePoint(touchRecord.beganPoint))) {
            case PieceTouch::Held:
                pieceHeld = true;
                return true;
            case PieceTouch::Taken:
                return true;
            case PieceTouch::Spent:
                return false;
            case PieceTouch::Missed:
                break;
        }
    }
    return BeginPan(touch);
}

void CPlaySceneBase::touchMoved(plat::Touch* touch) {
    if (touchRecord.tag != kPieceTag) {
        FollowPan(touch);
    } else if (touchRecord.Record(touch)) {
        MovePieceDrag();
    }
}

void CPlaySceneBase::touchEnded(plat::Touch* touch) { EndTouch(touch, &CPlaySceneBase::DropPiece); }

void CPlaySceneBase::touchCancelled(plat::Touch* touch) {
    EndTouch(touch, &CPlaySceneBase::CancelPieceDrag);
}

void CPlaySceneBase::EndTouch(plat::Touch* touch, void (CPlaySceneBase::*pieceHook)()) {
    const bool onPiece = touchRecord.tag == kPieceTag;
    touchRecord.End(touch);
    if (onPiece) {
        (this->*pieceHook)();
    } else {
        ValidateBoard();
    }
}

CPlaySceneBase::PieceTouch CPlaySceneBase::BeginPieceDrag(const plat::Point&) {
    return PieceTouch::Missed;
}

bool CPlaySceneBase::BeginPan(plat::Touch* touch) {
    if (fixedBoard || !background || !touchRecord.Beg(kPanTag, touch)) return false;
    backgroundRect.origin = background->getPosition() - HalfOf(backgroundRect.size);
    return backgroundRect.containsPoint(touchRecord.beganPoint);
}

void CPlaySceneBase::FollowPan(plat::Touch* touch) {
    if (!touchRecord.Record(touch) || !background) return;
    background->setPosition(backgroundRect.origin + HalfOf(backgroundRect.size) +
                            (touchRecord.currentPoint - touchRecord.beganPoint));
}

void CPlaySceneBase::ValidateBoard() {
    if (!background) return;
    const plat::Size size = background->getContentSize();
    const float slack = float(ScaleByEnv(kPanSlack));
    const float excessX = (size.width - float(ScaleByEnv(kDesignWidth))) / 2;
    const float excessY = (size.height - float(ScaleByEnv(kDesignHeight))) / 2;
    const plat::Point at = background->getPosition();
    background->setPosition(Clamp(at.x, float(ScaleByEnv(boardX)), excessX + slack),
                            Clamp(at.y, float(ScaleByEnv(boardY)), excessY + slack));
}

void CPlaySceneBase::ShowWin() {
    std::remove(GetSaveFileName().c_str());
    CTimerMgr::Instance()->delTimer(this);
    UnRegTouch();
    if (background) background->setPosition(PointByEnv(boardX, boardY));

    // Records are loaded by the level settings; a game started without them has none to beat.
    CGPuzzlesData* records = CGPuzzlesDataMgr::Instance()->GetPuzzleData();
    CPuzzleData* modeRecords = records ? records->GetData(header.mode) : nullptr;
    if (modeRecords) {
        if (modeRecords->RecordWin(header.picture, header.pieces, header.seconds, GetMoves())) {
            if (plat::Sprite* badge = AddSprite("NewRecord", PointByEnv(260, 425), nullptr, 0)) {
                badge->setRotation(-20);
                badge->setScale(0.1f);
                badge->runAction(plat::ScaleTo::create(0.2f, 1.0f));
            }
        }
        (void)records->Save();
    }

    AddSprite("GreatJob", PointByEnv(160, 430), nullptr, 0);
    CAudio::Instance()->Victory();
    AddMenuItem("Save", this, &CPlaySceneBase::OnSave, PointByEnv(75, 67), 3);
    AddMenuItem("Next", this, &CPlaySceneBase::OnNext, PointByEnv(245, 67), 3);
    Analytics::Event("play" + Help::ToStr(ModeNumber(header.mode)),
                     CGData::Instance()->package.name + "_" + Help::ToStr(header.picture) + "_" +
                         Help::ToStr(header.pieces),
                     timeLabel ? timeLabel->getString() : std::string());
}

void CPlaySceneBase::OnSave(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    // The player knows the game's own folder, so the toast names the picture from there.
    const std::string name = "Images/" + Help::ToStr(header.picture) + ".jpg";
    const std::string destination = CEnviroment::Instance()->GetSelfStorageDir() + name;
    // A built-in picture is a resource name; the copy takes a path, as the loader finds it.
    const std::string source = plat::FileUtils::fullPathForFilename(GetPicName());
    const bool copied = CImage::CopyImage(source.c_str(), destination.c_str());
    const std::string message = copied ? "Saved to " + name : "Couldn't save " + name;
    if (saveMessage) {
        saveMessage->SetText(message);
    } else {
        saveMessage = CToast::create(message);
        if (!saveMessage) return;
        addChild(saveMessage, 0);
        saveMessage->setPosition(PointByEnv(160, kToastY));
    }
    saveMessage->ShowForAWhile();
}

void CPlaySceneBase::WriteSave(Crypt::ByteView body) {
    const std::string path = GetSaveFileName();
    // A failed write is logged by the writer and otherwise not noticed, as the player cannot
    // act on it.
    (void)SaveFile::Write(path, SaveFile::Compose(header, body),
                          CEnviroment::Instance()->GetUserID());
}

bool CPlaySceneBase::ReadSave(std::size_t plainLength, std::vector<unsigned char>& body,
                              int& savedSeconds) {
    const std::string path = GetSaveFileName();
    std::vector<unsigned char> bytes;
    if (!SaveFile::Read(path, SaveFile::FileLength(plainLength), bytes)) return false;
    const char* problem =
        SaveFile::Open(bytes, CEnviroment::Instance()->GetUserID(), header, plainLength);
    if (problem) {
        plat::Host::log("saves", "%s not used: %s", path.c_str(), problem);
        return false;
    }
    savedSeconds = SaveDataHead::LoadFrom(bytes.data()).seconds;
    body.assign(bytes.begin() + SaveDataHead::kBytes, bytes.end());
    return true;
}

plat::Point CPlaySceneBase::RearrangePosition() const {
    return PointByEnv(buttonMargin + buttonStep, statisticsY);
}

plat::Rect CPlaySceneBase::PlayArea() const {
    // The row's buttons are one button step across, centred on the row.
    float rowBottom = float(ScaleByEnv(statisticsY - buttonStep / 2));
    if (statisticsBar) rowBottom = std::min(rowBottom, statisticsBar->boundingBox().minY());
    return plat::Rect(0, 0, float(ScaleByEnv(kDesignWidth)), rowBottom);
}

void CPlaySceneBase::FollowFinger(plat::Sprite* dragged) {
    if (dragged) dragged->setPosition(ToFramePoint(touchRecord.currentPoint) - dragOffset);
}

void CPlaySceneBase::RestartClock() {
    header.seconds = 0;
    UpdateDisplayTime();
}

std::size_t CPlaySceneBase::SaveLength() const {
    const std::size_t n = static_cast<std::size_t>(GetRows());
    return (n * n + 6) * 4;
}

void CPlaySceneBase::WriteCellValues(const std::vector<std::int32_t>& values) {
    std::vector<unsigned char> body(values.size() * 4);
    for (std::size_t k = 0; k < values.size(); ++k) {
        fund::StoreLe32(&body[k * 4], static_cast<std::uint32_t>(values[k]));
    }
    WriteSave(body);
}

bool CPlaySceneBase::ReadCellValues(std::vector<std::int32_t>& values, int& savedSeconds) {
    std::vector<unsigned char> body;
    if (!ReadSave(SaveLength(), body, savedSeconds)) return false;
    values.resize(body.size() / 4);
    for (std::size_t k = 0; k < values.size(); ++k) {
        values[k] = static_cast<std::int32_t>(fund::LoadLe32(&body[k * 4]));
    }
    return true;
}
