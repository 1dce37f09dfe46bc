#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "plat/system/Host.h"
#include "play/PlaySceneBase.h"
#include "play/TileLook.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "ui/Confetti.h"

// What the three tile modes' scenes share over the play scene base: a board that never pans,
// cut into n x n tiles held by Mgr (a TileBoard with Random(), Reset() and Load(items,
// count)), the "rearrange" button, and a save body of one 32-bit value a cell. Each mode adds
// its move rule through the piece hooks.
template <class Mgr>
class TilePlayScene : public CPlaySceneBase {
public:
    // Writes every cell's value of an unsolved board; nothing for a solved or empty one.
    void Save() override;
    // False also for a file whose values the board cannot take (Mgr::Load says how much of
    // it the board keeps); then the saved time is not taken over.
    bool Load() override;
    // The "rearrange" button: Reset() and the clock back to 0; the moves stay.
    virtual void OnRearrange(plat::Ref* sender);

    // The tiles; owned by the scene.
    const Mgr& GetPieceMgr() const { return *pieceMgr; }

protected:
    // callBack is not owned and must outlive the scene. Builds the base with a fixed board,
    // the "rearrange" button, then the tiles, which Mgr shuffles.
    explicit TilePlayScene(CSceneCallBack* callBack);

    // One move; a solved board is celebrated and starts the finish sequence.
    void Moved();
    // The cells among these whose tile this move brought to its place flash, with a chime
    // unless the move won (the fanfare follows then).
    void ShowPlaced(std::initializer_list<typename Mgr::Tile*> moved);
    // The win shown over the board: confetti. A mode adds its own touches, then calls this.
    virtual void Celebrate();

    std::unique_ptr<Mgr> pieceMgr;
    // In the scene's menu; turned off once the game is won.
    CMenuItemFrame* rearrange = nullptr;

private:
    // Over the board and the finish banner.
    static constexpr int kConfettiZOrder = 10;
};

template <class Mgr>
TilePlayScene<Mgr>::TilePlayScene(CSceneCallBack* sceneCallBack)
    : CPlaySceneBase(sceneCallBack, true) {
    rearrange = AddMenuItem("rearrange", this, &TilePlayScene::OnRearrange, RearrangePosition(), 3);
    const int n = GetRows();
    pieceMgr = std::make_unique<Mgr>(frameSprite, 0, GetPicName(), ScaleByEnv(boardWidth),
                                     ScaleByEnv(boardHeight), n, n);
}

template <class Mgr>
void TilePlayScene<Mgr>::Moved() {
    Move();
    if (!pieceMgr->Win()) return;
    Celebrate();
    ShowWin();
    // A reshuffle now could not be played, and leaving would save it as a game.
    if (rearrange) rearrange->setEnabled(false);
}

template <class Mgr>
void TilePlayScene<Mgr>::ShowPlaced(std::initializer_list<typename Mgr::Tile*> moved) {
    bool placed = false;
    for (typename Mgr::Tile* cell : moved) {
        if (!cell->IsHome(pieceMgr->IndexOf(cell))) continue;
        TileLook::Highlight(cell->sprite);
        placed = true;
    }
    if (placed && !pieceMgr->Win()) CAudio::Instance()->Placed();
}

template <class Mgr>
void TilePlayScene<Mgr>::Celebrate() {
    const plat::Point corner = PointByEnv(boardX - boardWidth / 2, boardY - boardHeight / 2);
    Confetti::Burst(this,
                    plat::Rect(corner.x, corner.y, float(ScaleByEnv(boardWidth)),
                               float(ScaleByEnv(boardHeight))),
                    kConfettiZOrder);
}

template <class Mgr>
void TilePlayScene<Mgr>::OnRearrange(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    pieceMgr->Reset();
    RestartClock();
}

template <class Mgr>
void TilePlayScene<Mgr>::Save() {
    const int count = GetRows() * GetRows();
    if (pieceMgr->Win() || pieceMgr->GetCount() != count) return;
    std::vector<std::int32_t> values;
    values.reserve(std::size_t(count));
    for (int k = 0; k < count; ++k) values.push_back(pieceMgr->GetCell(k)->Saved());
    WriteCellValues(values);
}

template <class Mgr>
bool TilePlayScene<Mgr>::Load() {
    using Item = typename Mgr::SaveItem;
    std::vector<std::int32_t> values;
    int savedSeconds = 0;
    if (!ReadCellValues(values, savedSeconds)) return false;
    std::vector<Item> items;
    items.reserve(values.size());
    for (std::int32_t value : values) items.push_back(Item{value});
    if (!pieceMgr->Load(items.data(), static_cast<int>(items.size()))) {
        plat::Host::log("saves", "%s: its cells do not fit this board", GetSaveFileName().c_str());
        return false;
    }
    if (pieceMgr->Win()) {
        pieceMgr->Reset();
    } else {
        header.seconds = savedSeconds;
        UpdateDisplayTime();
    }
    return true;
}
