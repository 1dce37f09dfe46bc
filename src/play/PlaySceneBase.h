#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/TimerMgr.h"
#include "foundation/TouchHelper.h"
#include "play/SaveData.h"
#include "shell/Enviroment.h"
#include "state/GData.h"
#include "ui/BaseScene.h"

class CLabel;
class CToast;
namespace plat {
class Sprite;
class TextLabel;
}  // namespace plat

namespace Help {
// Decimal text of a number.
template <class T>
std::string ToStr(T value) {
    return std::to_string(value);
}
}  // namespace Help

// What the four play scenes share: the board (a background carrying the frame the pieces are
// added to, optionally panned by dragging), the statistics row with moves and clock, the home
// button and back key that save and go back to the level settings, the finish sequence with
// the records, and the save-file container (each mode supplies the body). Positions given in
// design units are multiplied by the environment's scale before use.
class CPlaySceneBase : public CBaseScene, public TimeCallback, public CGDataCallBack {
public:
    // What a touch that began on the board did with the pieces.
    enum class PieceTouch {
        Missed,  // on no piece: the board may pan instead
        Held,    // a piece follows this finger; no other finger is taken until it is let go
        Taken,   // followed to its end, holding nothing (the piece was done with at once)
        Spent,   // done with as it began and not followed
    };

    // callBack is not owned and must outlive the scene; fixedBoard turns panning off.
    CPlaySceneBase(CSceneCallBack* callBack, bool fixedBoard);
    ~CPlaySceneBase() override;

    // Click, Save, then back to the level settings (SceneCode::Level).
    void OnClose() override;
    // The "home" button.
    virtual void OnMainMenu(plat::Ref* sender);
    // The finish sequence's "Save": copies the picture into "Images/" and says how it went.
    virtual void OnSave(plat::Ref* sender);
    // The finish sequence's "Next": back to the level settings without saving.
    virtual void OnNext(plat::Ref* sender);
    // One second of play, whatever the timer.
    void onTime(int id) override;
    // Entering the background saves the game.
    void OnEnterBackGroundChanged(bool entered) override;
    // A touch that begins on a piece goes to the mode's piece hooks (tag 1), any other one pans
    // the board (tag 0) where panning is on; the record's tag routes the touch's later events.
    bool touchBegan(plat::Touch* touch) override;
    void touchMoved(plat::Touch* touch) override;
    void touchEnded(plat::Touch* touch) override;
    void touchCancelled(plat::Touch* touch) override;
    // The mode writes its save file; the base has nothing to save.
    virtual void Save();
    // The mode reads its save file and returns whether the file passed the container checks.
    virtual bool Load();

    // Pieces per side.
    int GetRows() const { return header.pieces; }
    // The current picture: the package's picture directory + "/" + number + ".jpg".
    std::string GetPicName() const;
    // The package's save folder + "/" + the header's postfix name.
    std::string GetSaveFileName() const;
    // One more move on the counter.
    void Move();
    int GetMoves() const;
    int GetSeconds() const { return header.seconds; }
    // The time label shows the header's seconds.
    void UpdateDisplayTime();
    // "%2d.%02d.%02d" of hours, minutes and seconds, in one buffer the next call overwrites.
    static const char* do_sprintf2(int seconds);

    // Scene point to background point; refreshes the background rectangle's origin.
    plat::Point ToBoardPoint(const plat::Point& p);
    // Background point to frame point.
    plat::Point GetClickFramePos(const plat::Point& p) const;
    // Scene point to frame point.
    plat::Point ToFramePoint(const plat::Point& p);
    // Pulls a panned board back to at most 50 units beyond its own excess.
    void ValidateBoard();
    // The finish sequence, once the mode's win test passes.
    void ShowWin();
    void CreateStatisticisLabel();
    // A digit label at position (design units), added to the scene; null when the digit
    // atlas is missing.
    CLabel* AddLabel(int value, const plat::Point& position);

    // The frame the pieces stand on, the background under it; children of the scene's graph,
    // null when their pictures are missing.
    plat::Sprite* GetFrame() const { return frameSprite; }
    plat::Sprite* GetBackground() const { return background; }
    // The part of the screen a finger can reach pieces in: the design area, which the view
    // shows whole at any window shape, below the statistics row (scene points).
    virtual plat::Rect PlayArea() const;

protected:
    // The save file's plain content: the header with the current seconds, then body.
    void WriteSave(Crypt::ByteView body);
    // This game's save file when it passes the container checks with plainLength plain bytes:
    // body gets what follows the header, savedSeconds the header's seconds.
    bool ReadSave(std::size_t plainLength, std::vector<unsigned char>& body, int& savedSeconds);

    // Hooks for the mode's pieces. A touch began at framePoint (frame coordinates); the record has
    // started with the piece tag.
    virtual PieceTouch BeginPieceDrag(const plat::Point& framePoint);
    // The record of a taken touch has followed it to currentPoint.
    virtual void MovePieceDrag() {}
    // A taken touch was lifted; the record has ended.
    virtual void DropPiece() {}
    // A taken touch was cancelled; the record has ended.
    virtual void CancelPieceDrag() {}

    // The dragged sprite (null for none) follows the record's current point, keeping
    // dragOffset from it.
    void FollowFinger(plat::Sprite* dragged);
    // The clock back to 0 for a rearranged board.
    void RestartClock();
    // Where a mode's "rearrange" button stands, beside "home" (scene points).
    plat::Point RearrangePosition() const;

    // Plain save length of a tile mode: the header and one 32-bit value per cell.
    std::size_t SaveLength() const;
    // A save body of one 32-bit value a cell, written under the header.
    void WriteCellValues(const std::vector<std::int32_t>& values);
    // The cell values of this game's save file when it passes the container checks at
    // SaveLength(); savedSeconds gets the header's seconds.
    bool ReadCellValues(std::vector<std::int32_t>& values, int& savedSeconds);

    // Design units.
    int boardX = 160;
    int boardY = 240;
    int boardWidth = 300;
    int boardHeight = 300;
    int statisticsY = 465;
    int buttonStep = 30;
    int buttonMargin = 15;
    // Children of the scene (not owned here).
    CLabel* timeLabel = nullptr;
    CLabel* movesLabel = nullptr;
    // A child of the background; its local coordinates are the frame coordinates.
    plat::Sprite* frameSprite = nullptr;
    // tag 0: a board pan, 1: a touch the mode's pieces took.
    TouchRecord touchRecord;
    // Free for the modes: the finger's offset from the dragged piece.
    plat::Point dragOffset;
    // Children of the scene.
    plat::Sprite* statisticsBar = nullptr;
    plat::Sprite* background = nullptr;
    plat::Rect backgroundRect;
    plat::Rect frameRect;
    // A child of the scene once the first picture save has been tried: inside the frame,
    // above the finish buttons.
    CToast* saveMessage = nullptr;
    static constexpr int kToastY = 112;
    bool fixedBoard;
    SaveDataHead header;

private:
    bool BeginPan(plat::Touch* touch);
    void FollowPan(plat::Touch* touch);
    // The record ends; a piece touch then goes to pieceHook, a pan pulls the board back.
    void EndTouch(plat::Touch* touch, void (CPlaySceneBase::*pieceHook)());

    // The last touch taken holds a piece.
    bool pieceHeld = false;
};
