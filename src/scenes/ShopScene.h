#pragma once

#include <vector>

#include "pictures/ImagePackages.h"
#include "scenes/CardBoard.h"
#include "ui/BaseScene.h"

class CShopNode;

// The download centre: a card for every package the catalogue server offers, three to a
// row on a board that scrolls under a fixed header strip. A tap on a downloaded card opens
// its preview (8); closing returns to the package selection (6).
class CShopScene : public CBaseScene {
public:
    explicit CShopScene(CSceneCallBack* owner);

    // Builds the board and the cards, entering complete downloads into the local catalogue.
    void Init();
    // Adds a card for package unless its picture cannot be made.
    void AddNode(const PackageInfo& package, ImagePackageInterface* images);
    void ValidateBoard();
    // Scene points to board points.
    plat::Point ToRealPos(const plat::Point& p) const;
    void OnClose() override;
    bool touchBegan(plat::Touch* touch) override;
    void touchMoved(plat::Touch* touch) override;
    void touchEnded(plat::Touch* touch) override;
    void touchCancelled(plat::Touch* touch) override;

    // What the scene shows (read by the tests).
    const std::vector<CShopNode*>& GetNodes() const { return nodes; }
    plat::Node* GetBoard() const { return board; }

private:
    void AddHeader(plat::Sprite* background);

    int headerHeight;
    int listTop;
    int rowHeight;
    // A child of the scene.
    plat::Node* board = nullptr;
    CBoardDrag drag;
    // Children of the board, in add order.
    std::vector<CShopNode*> nodes;
    int nodeCount = 0;
    CImagePackages thumbs;
};
