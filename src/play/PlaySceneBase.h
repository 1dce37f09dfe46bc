#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TimerMgr.h"
#include "foundation/TouchHelper.h"
#include "play/SaveData.h"
#include "shell/Enviroment.h"
#include "state/GData.h"
#include "ui/BaseScene.h"

class CLabel;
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
    // callBack is not owned and must outlive the scene; fixedBoard turns panning off.
    CPlaySceneBase(CSceneCallBack* callBack, bool fixedBoard);
    ~CPlaySceneBase() override;

    // Click, Save, then back to the level settings (code 3).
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
    // Board panning; the modes pass on the touches that are not piece drags.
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

protected:
    // The save file's plain content: the header with the current seconds, then body.
    void WriteSave(Crypt::ByteView body);
    // This game's save file when it passes the container checks with plainLength plain bytes:
    // body gets what follows the header, savedSeconds the header's seconds.
    bool ReadSave(std::size_t plainLength, std::vector<unsigned char>& body, int& savedSeconds);

    // A tile mode's "rearrange" button, beside "home", calling handler on scene.
    template <class T>
    CMenuItemFrame* AddRearrangeButton(T* scene, void (T::*handler)(plat::Ref*)) {
        return AddMenuItem("rearrange", scene, handler, RearrangePosition(), 3);
    }
    // A tile mode's pieces: the current picture cut into n x n tiles filling the board, on the
    // frame.
    template <class Mgr>
    std::unique_ptr<Mgr> CutBoard() const {
        const int n = GetRows();
        return std::make_unique<Mgr>(frameSprite, 0, GetPicName(), ScaleByEnv(boardWidth),
                                     ScaleByEnv(boardHeight), n, n);
    }
    // Records the moved touch; the dragged sprite (null for none) keeps dragOffset from it.
    void DragWith(plat::Touch* touch, plat::Sprite* dragged);
    // The clock back to 0 for a rearranged board.
    void RestartClock();

    // Plain save length of a tile mode: the header and one 32-bit value per cell.
    std::size_t SaveLength() const;
    // Writes field of every cell of mgr's board; nothing for a solved board or one that is not
    // complete.
    template <class Mgr, class Item>
    void SaveCells(const Mgr& mgr, std::int32_t Item::*field);
    // The file's value of every cell into items' field, when the file passes the container
    // checks at SaveLength(); savedSeconds gets the header's seconds.
    template <class Item>
    bool ReadCells(std::vector<Item>& items, std::int32_t Item::*field, int& savedSeconds);
    // After mgr took a saved board: a solved one is reshuffled, any other resumes the saved time.
    template <class Mgr>
    void Resume(Mgr& mgr, int savedSeconds);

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
    // tag 0: a board pan; the modes use 1 for piece drags.
    TouchRecord touchRecord;
    // Free for the modes: the finger's offset from the dragged piece.
    plat::Point dragOffset;
    // A child of the scene.
    plat::Sprite* background = nullptr;
    plat::Rect backgroundRect;
    plat::Rect frameRect;
    // A child of the scene once the first picture save has been tried.
    plat::TextLabel* saveMessage = nullptr;
    bool fixedBoard;
    SaveDataHead header;

private:
    plat::Point RearrangePosition() const;
    void WriteCellValues(const std::vector<std::int32_t>& values);
    bool ReadCellValues(std::vector<std::int32_t>& values, int& savedSeconds);
};

template <class Mgr, class Item>
void CPlaySceneBase::SaveCells(const Mgr& mgr, std::int32_t Item::*field) {
    const int count = GetRows() * GetRows();
    if (mgr.Win() || mgr.GetCount() != count) return;
    std::vector<Item> items(static_cast<std::size_t>(count));
    if (!mgr.Save(items.data(), count)) return;
    std::vector<std::int32_t> values;
    values.reserve(items.size());
    for (const Item& item : items) values.push_back(item.*field);
    WriteCellValues(values);
}

template <class Item>
bool CPlaySceneBase::ReadCells(std::vector<Item>& items, std::int32_t Item::*field,
                               int& savedSeconds) {
    std::vector<std::int32_t> values;
    if (!ReadCellValues(values, savedSeconds)) return false;
    items.assign(values.size(), Item());
    for (std::size_t k = 0; k < values.size(); ++k) items[k].*field = values[k];
    return true;
}

template <class Mgr>
void CPlaySceneBase::Resume(Mgr& mgr, int savedSeconds) {
    if (mgr.Win()) {
        mgr.Reset();
    } else {
        header.seconds = savedSeconds;
        UpdateDisplayTime();
    }
}
