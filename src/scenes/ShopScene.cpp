/*
 * Turns the server's catalogue into cards on a scrolling board and keeps both in step while the
 * scene is open. The constructor and each successful reply go through AddOfferedCards, which skips
 * packages already carded by URL, so repeated replies add only what is new. Every new card takes
 * the next free slot, then the whole grid is laid out again in catalogue order. Touches go to the
 * drag helper, which moves the board and decides at the end whether the gesture was a tap; only a
 * tap is looked up among the cards.
 */
#include "scenes/ShopScene.h"

#include <algorithm>

#include "pictures/Image.h"
#include "pictures/LocalPackageData.h"
#include "pictures/RemotePackageData.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/View.h"
#include "plat/system/Host.h"
#include "scenes/ShopNode.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "state/GData.h"
#include "ui/Toast.h"

CShopScene::CShopScene(CSceneCallBack* owner)
    : CBaseScene(owner, true, true),
      headerHeight(ScaleByEnv(30)),
      listTop(ScaleByEnv(kDesignHeight) - headerHeight),
      rowHeight(ScaleByEnv(165)),
      thumbs(ScaleByEnv(1024), ScaleByEnv(1024)) {
    plat::Sprite* background = AddBackground("choose_background.jpg", PointByEnv(160, 240));
    Init();
    // The header is added after Init has added the board, so that it is drawn over the cards.
    if (background) AddHeader(background);
    CRemotePackageData* catalogue = CRemotePackageData::Instance();
    CDownloadMgr::Instance()->AddCallBack(this, catalogue->GetRequestUrl());
    // A request that failed before this scene registered will not be reported to it, so the stored
    // reply is read as well.
    if (catalogue->GetReply() == CRemotePackageData::Reply::Unreachable) ShowUnreachable(true);
}

// The manager was given this scene's address and must drop it before the object goes.
CShopScene::~CShopScene() { CDownloadMgr::Instance()->DelCallBack(this); }

void CShopScene::AddHeader(plat::Sprite* background) {
    // Cards scrolled up pass under this strip, so the top of the list stays readable. On a
    // window of another shape the background is drawn enlarged to reach over the bars; the
    // strip shows the same part of the picture at the same enlargement, so no seam shows.
    const plat::Size size = background->getContentSize();
    float grow = 1;
    if (const plat::View* view = plat::Director::instance().getView()) {
        const plat::Rect visible = view->getVisibleRect();
        grow = std::max({1.0f, visible.size.width / size.width, visible.size.height / size.height});
    }
    const float width = float(ScaleByEnv(kDesignWidth)), height = float(headerHeight);
    // The crop is divided by grow and the sprite scaled back up by it. With a picture and design
    // size of 320 by 480, a 30 high strip and grow 1.25, it cuts 256 by 24 at (32, 48), which is
    // drawn as 320 by 30.
    plat::Sprite* header = plat::Sprite::createWithTexture(
        background->getTexture(),
        plat::Rect((size.width - width / grow) / 2,
                   (size.height - float(ScaleByEnv(kDesignHeight)) / grow) / 2, width / grow,
                   height / grow));
    if (!header) return;
    header->setScale(grow);
    header->setPosition(float(ScaleByEnv(160)),
                        float(ScaleByEnv(kDesignHeight)) - 1 - float(headerHeight) * 0.5f);
    addChild(header);
}

void CShopScene::Init() {
    board = plat::Node::create();
    board->setPosition(0, 0);
    addChild(board);

    AddOfferedCards();
}

void CShopScene::AddOfferedCards() {
    CPackageData* remote = CRemotePackageData::Instance()->GetData();
    CPackageData* local = CLocalPackageData::Instance();
    const auto shown = [this](const PackageInfo& p) {
        return std::any_of(nodes.begin(), nodes.end(), [&p](const CShopNode* node) {
            return node->GetInfo().GetUrl() == p.GetUrl();
        });
    };
    // A package without its information picture gets no card; one line says how many.
    std::vector<const PackageInfo*> offered;
    int missing = 0;
    // Next() takes no position, so the catalogue holds the cursor itself; another walk over it
    // inside this loop would disturb this one.
    for (const PackageInfo* p = remote->First(); p; p = remote->Next()) {
        if (shown(*p)) continue;
        if (CImage::IsThere(p->GetInfoImage())) {
            offered.push_back(p);
        } else {
            ++missing;
        }
    }
    if (missing > 0) {
        plat::Host::log("shop", "%d of %d packages offered have no picture and are not shown",
                        missing, remote->Size());
    }
    for (const PackageInfo* p : offered) {
        // Packages can share a picture, and an earlier reply may have loaded it already.
        if (!thumbs.IsExist(p->GetInfoImage().c_str())) thumbs.AddJpg(p->GetInfoImage().c_str());
    }
    bool installed = false;
    for (const PackageInfo* p : offered) {
        // A download that finished while another scene was shown is entered here.
        if (local->GetResult(*p) == 1 && p->Check() == 2) {
            // Entered before AddNode, so the card is built when the local catalogue already holds
            // the package. The save waits until after the loop, one write for all.
            local->Add(*p);
            installed = true;
        }
        AddNode(*p, &thumbs);
    }
    if (installed) CLocalPackageData::Save();
    ArrangeInCatalogueOrder();
}

void CShopScene::ArrangeInCatalogueOrder() {
    CPackageData* remote = CRemotePackageData::Instance()->GetData();
    std::vector<std::string> order;
    for (const PackageInfo* p = remote->First(); p; p = remote->Next())
        order.push_back(p->GetUrl());
    const auto rank = [&order](const CShopNode* node) {
        // A URL the catalogue lacks gets order.size(), the same rank for all such cards, so the
        // stable sort leaves them last in their old order. With order A, B, C the cards B, X, A
        // rank 1, 3, 0 and become A, B, X.
        return std::find(order.begin(), order.end(), node->GetInfo().GetUrl()) - order.begin();
    };
    std::stable_sort(nodes.begin(), nodes.end(),
                     [&rank](const CShopNode* a, const CShopNode* b) { return rank(a) < rank(b); });
    for (std::size_t i = 0; i < nodes.size(); ++i) Place(nodes[i], int(i));
}

void CShopScene::Place(CShopNode* node, int slot) const {
    const int width = ScaleByEnv(kDesignWidth);
    // Positions are card centres, with rows going down from listTop. For width 320 and row height
    // 165, slot 4 is column 1 of row 1: x = 106 + 53 = 159, y = listTop - 165 - 82.
    node->setPosition(float((slot % 3) * width / 3 + width / 6),
                      float(listTop - (slot / 3) * rowHeight - rowHeight / 2));
}

void CShopScene::OnComplete(const std::string&, RESULT result) {
    // A failed request leaves the existing cards in place and only brings up the notice.
    ShowUnreachable(result != success);
    if (result == success) AddOfferedCards();
}

void CShopScene::OnRetry(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    // Hidden before the request goes out, so a failure reported during the call would still leave
    // the notice showing.
    ShowUnreachable(false);
    CRemotePackageData::Instance()->Request();
}

void CShopScene::ShowUnreachable(bool shown) {
    // Nothing was ever shown, so there is nothing to hide and no need to create the notice.
    if (!notice && !shown) return;
    if (!notice) {
        // Along the bottom, over the cards, so it is seen whatever the board shows.
        notice = CToast::create("Can't reach the picture server");
        if (!notice) return;
        notice->setPosition(PointByEnv(105, 28));
        addChild(notice, 10);
        retry = AddMenuItem("Retry", this, &CShopScene::OnRetry, PointByEnv(255, 28), 3);
    }
    notice->setVisible(shown);
    if (retry) retry->setVisible(shown);
}

void CShopScene::AddNode(const PackageInfo& package, ImagePackageInterface* images) {
    CShopNode* node = CShopNode::CreateInstance();
    if (!node || !node->SetInfo(images, package)) return;
    // nodeCount is the next free slot. It must grow together with nodes, because ValidateBoard
    // derives the scroll limit from it.
    Place(node, nodeCount);
    board->addChild(node);
    nodes.push_back(node);
    ++nodeCount;
}

void CShopScene::ValidateBoard() {
    cardboard::ClampBoard(board, cardboard::ScrollLimit(nodeCount, rowHeight));
}

// With the board moved up by 100, a touch at y 300 is y 200 on the board.
plat::Point CShopScene::ToRealPos(const plat::Point& p) const { return p - board->getPosition(); }

void CShopScene::OnClose() {
    CAudio::Instance()->ButtonClick();
    ShowScene(SceneCode::Package, 0);
}

bool CShopScene::touchBegan(plat::Touch* touch) { return drag.Began(touch, board); }

void CShopScene::touchMoved(plat::Touch* touch) { drag.Moved(touch, board); }

void CShopScene::touchEnded(plat::Touch* touch) {
    const bool tap = drag.Ended(touch);
    ValidateBoard();
    if (!tap) return;
    // The tap is looked up where the finger went down, not where it was lifted.
    const plat::Point at = ToRealPos(drag.BeganPoint());
    for (const CShopNode* node : nodes) {
        if (!node->IsIn(at) || !node->CanPreview()) continue;
        CAudio::Instance()->ButtonClick();
        CGData::Instance()->SetPackage(node->GetInfo());
        ShowScene(SceneCode::Preview, 0);
        return;
    }
}

void CShopScene::touchCancelled(plat::Touch* touch) {
    drag.Cancelled(touch);
    ValidateBoard();
}
