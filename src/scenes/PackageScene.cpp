/*
 * Shows package cards on a scrolling board and turns a tap into a package choice or a move to the
 * shop. Init fills the board, with cards holding its children in slot order. Touches go to drag,
 * which moves the board and decides whether the gesture was a tap; touchEnded then looks for the
 * card under the starting point and passes it to Choose. A chosen package reaches the level scene
 * through CGData.
 */
#include "scenes/PackageScene.h"

#include "pictures/LocalPackageData.h"
#include "scenes/PackageNode.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "state/GData.h"

namespace {

// Names the first card in Init and is compared in Choose, so both must keep using this constant.
const char kDownloadCentre[] = "@More Puzzles";

}  // namespace

CPackageScene::CPackageScene(CSceneCallBack* owner)
    : CBaseScene(owner, true, true),
      top(ScaleByEnv(kDesignHeight) - ScaleByEnv(20)),
      rowHeight(ScaleByEnv(115)),
      thumbnails(ScaleByEnv(1024), ScaleByEnv(1024)) {
    AddBackground("choose_background.jpg", plat::Point(float(ScaleByEnv(kDesignWidth) / 2),
                                                       float(ScaleByEnv(kDesignHeight) / 2)));
    Init();
}

void CPackageScene::Init() {
    board = plat::Node::create();
    board->setPosition(0, 0);
    addChild(board);

    PackageInfo more;
    more.name = kDownloadCentre;
    CPackageNode* first = CPackageNode::CreateInstance();
    if (first && first->SetInfo(nullptr, more)) AddCard(first);

    CPackageData* local = CLocalPackageData::Instance();
    // The catalogue is walked twice: all thumbnails are loaded first, and only then do the cards
    // take their sprites from them. Both walks share the catalogue's own cursor, which First()
    // resets.
    for (const PackageInfo* p = local->First(); p; p = local->Next())
        thumbnails.AddJpg(p->GetThumb().c_str());
    for (const PackageInfo* p = local->First(); p; p = local->Next()) {
        CPackageNode* card = CPackageNode::CreateInstance();
        // A package without a picture is left out and uses no slot, so the following cards close
        // up.
        if (!card || !card->SetInfo(&thumbnails, *p)) continue;
        AddCard(card);
        // Counts packages only. The download-centre card is in cards but not here, so the two
        // sizes differ by one when that card was made.
        ++packageCount;
    }
}

void CPackageScene::AddCard(CPackageNode* card) {
    // The slot is the card's index in cards, so it must be read before the push_back.
    const int slot = int(cards.size());
    card->setPosition(cardboard::SlotCentre(slot, top, rowHeight));
    board->addChild(card);
    // A plain pointer: the board's child list keeps the card alive, so taking a card off the board
    // would need it removed here as well.
    cards.push_back(card);
}

void CPackageScene::OnClose() {
    CAudio::Instance()->ButtonClick();
    ShowScene(SceneCode::Mode, 0);
}

bool CPackageScene::touchBegan(plat::Touch* touch) { return drag.Began(touch, board); }

void CPackageScene::touchMoved(plat::Touch* touch) { drag.Moved(touch, board); }

void CPackageScene::touchEnded(plat::Touch* touch) {
    const bool tap = drag.Ended(touch);
    // Runs for drags and taps alike, so a board pulled past its limits is brought back before the
    // position is used below.
    ValidateBoard();
    if (!tap) return;
    // The card is found by where the finger went down, not where it was lifted.
    const plat::Point at = ToRealPos(drag.BeganPoint());
    for (const CPackageNode* card : cards) {
        if (card->IsIn(at)) {
            Choose(card);
            return;
        }
    }
}

void CPackageScene::touchCancelled(plat::Touch* touch) {
    drag.Cancelled(touch);
    ValidateBoard();
}

void CPackageScene::ValidateBoard() {
    cardboard::ClampBoard(board, cardboard::ScrollLimit(packageCount, rowHeight));
}

plat::Point CPackageScene::ToRealPos(const plat::Point& p) const {
    // With the board moved up to y 115, the scene point y 300 is y 185 on the board, the system in
    // which the cards are placed.
    return p - board->getPosition();
}

void CPackageScene::Choose(const CPackageNode* card) {
    CAudio::Instance()->ButtonClick();
    const PackageInfo& package = card->GetInfo();
    if (package.IsInner()) {
        if (package.name == kDownloadCentre) ShowScene(SceneCode::Shop, 0);
        return;
    }
    // Inner entries have returned above, so they never become the current package.
    CGData::Instance()->SetPackage(package);
    ShowScene(SceneCode::Level, 0);
}
