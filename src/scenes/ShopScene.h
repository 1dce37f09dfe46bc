#pragma once

#include <string>
#include <vector>

#include "pictures/DownloadMgr.h"
#include "pictures/ImagePackages.h"
#include "scenes/CardBoard.h"
#include "ui/BaseScene.h"

class CMenuItemFrame;
class CShopNode;
class CToast;

// The download centre: a card for every package the catalogue server offers, three to a
// row on a board that scrolls under a fixed header strip. A tap on a downloaded card opens
// its preview (8); closing returns to the package selection (6). It hears the catalogue
// request while it lives: an arriving catalogue adds its cards at once, and an unreachable
// server is said inside the scene, with a button that asks again.
class CShopScene : public CBaseScene, public DownloadCallback {
public:
    explicit CShopScene(CSceneCallBack* owner);
    ~CShopScene() override;

    // Builds the board and the cards, entering complete downloads into the local catalogue.
    void Init();
    // Adds a card for package unless its picture cannot be made.
    void AddNode(const PackageInfo& package, ImagePackageInterface* images);
    void ValidateBoard();
    // Scene points to board points.
    plat::Point ToRealPos(const plat::Point& p) const;
    void OnClose() override;
    // The catalogue's reply: cards for what it offers anew, or the unreachable notice.
    void OnComplete(const std::string& url, RESULT result) override;
    // The notice's button: asks the server again.
    void OnRetry(plat::Ref* sender);
    bool touchBegan(plat::Touch* touch) override;
    void touchMoved(plat::Touch* touch) override;
    void touchEnded(plat::Touch* touch) override;
    void touchCancelled(plat::Touch* touch) override;

    // What the scene shows (read by the tests).
    const std::vector<CShopNode*>& GetNodes() const { return nodes; }
    plat::Node* GetBoard() const { return board; }
    // The "Can't reach the picture server" notice, or null before it was first needed.
    CToast* GetUnreachableNotice() const { return notice; }
    CMenuItemFrame* GetRetryButton() const { return retry; }

private:
    void AddHeader(plat::Sprite* background);
    // Cards for the remote packages that have none yet, in catalogue order.
    void AddOfferedCards();
    // Cards in the order of the catalogue; cards it no longer names keep their order after.
    void ArrangeInCatalogueOrder();
    // Puts node on the board's grid at slot (0 top left, three to a row).
    void Place(CShopNode* node, int slot) const;
    void ShowUnreachable(bool shown);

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
    // Children of the scene (the button of its menu), made when first shown.
    CToast* notice = nullptr;
    CMenuItemFrame* retry = nullptr;
};
