#pragma once

#include <vector>

#include "pictures/ImagePackages.h"
#include "scenes/CardBoard.h"
#include "ui/BaseScene.h"

class CPackageNode;

// The package selection: a card for every built-in and installed package, three to a row
// on a board that scrolls vertically, after a card that leads to the download centre.
// Ends with 3 (a package chosen, level settings), 5 (closed) or 7 (download centre).
class CPackageScene : public CBaseScene {
public:
    explicit CPackageScene(CSceneCallBack* owner);

    // Builds the board and its cards from the local catalogue.
    void Init();
    void OnClose() override;
    bool touchBegan(plat::Touch* touch) override;
    void touchMoved(plat::Touch* touch) override;
    void touchEnded(plat::Touch* touch) override;
    void touchCancelled(plat::Touch* touch) override;
    // Keeps the board between its rest and its lowest row.
    void ValidateBoard();
    // Scene points to board points.
    plat::Point ToRealPos(const plat::Point& p) const;

    // What the scene shows (read by the tests).
    const std::vector<CPackageNode*>& GetCards() const { return cards; }
    plat::Node* GetBoard() const { return board; }
    int GetPackageCount() const { return packageCount; }

private:
    void AddCard(CPackageNode* card);
    void Choose(const CPackageNode* card);

    int top;
    int rowHeight;
    CBoardDrag drag;
    // A child of the scene.
    plat::Node* board = nullptr;
    // Children of the board; the download-centre card first.
    std::vector<CPackageNode*> cards;
    int packageCount = 0;
    CImagePackages thumbnails;
};
