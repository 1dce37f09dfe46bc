#include "scenes/ShopScene.h"

#include "pictures/Image.h"
#include "pictures/LocalPackageData.h"
#include "pictures/RemotePackageData.h"
#include "plat/graph/Sprite.h"
#include "plat/system/Host.h"
#include "scenes/ShopNode.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "state/GData.h"

CShopScene::CShopScene(CSceneCallBack* owner)
    : CBaseScene(owner, true, true),
      headerHeight(ScaleByEnv(30)),
      listTop(ScaleByEnv(kDesignHeight) - headerHeight),
      rowHeight(ScaleByEnv(165)),
      thumbs(ScaleByEnv(1024), ScaleByEnv(1024)) {
    plat::Sprite* background =
        CBaseScene::AddSprite("choose_background.jpg", PointByEnv(160, 240), nullptr, 0);
    Init();
    if (background) AddHeader(background);
}

void CShopScene::AddHeader(plat::Sprite* background) {
    // Cards scrolled up pass under this strip, so the top of the list stays readable.
    plat::Sprite* header = plat::Sprite::createWithTexture(
        background->getTexture(),
        plat::Rect(0, 0, float(ScaleByEnv(kDesignWidth)), float(headerHeight)));
    if (!header) return;
    header->setPosition(float(ScaleByEnv(160)),
                        float(ScaleByEnv(kDesignHeight)) - 1 - float(headerHeight) * 0.5f);
    addChild(header);
}

void CShopScene::Init() {
    board = plat::Node::create();
    board->setPosition(0, 0);
    addChild(board);

    CPackageData* remote = CRemotePackageData::Instance()->GetData();
    CPackageData* local = CLocalPackageData::Instance();
    // A package without its information picture gets no card; one line says how many.
    std::vector<const PackageInfo*> offered;
    for (const PackageInfo* p = remote->First(); p; p = remote->Next()) {
        if (CImage::IsThere(p->GetInfoImage())) offered.push_back(p);
    }
    if (offered.size() < std::size_t(remote->Size())) {
        plat::Host::log("shop", "%zu of %d packages offered have no picture and are not shown",
                        std::size_t(remote->Size()) - offered.size(), remote->Size());
    }
    for (const PackageInfo* p : offered) thumbs.AddJpg(p->GetInfoImage().c_str());
    bool installed = false;
    for (const PackageInfo* p : offered) {
        // A download that finished while another scene was shown is entered here.
        if (local->GetResult(*p) == 1 && p->Check() == 2) {
            local->Add(*p);
            installed = true;
        }
        AddNode(*p, &thumbs);
    }
    if (installed) CLocalPackageData::Save();
}

void CShopScene::AddNode(const PackageInfo& package, ImagePackageInterface* images) {
    CShopNode* node = CShopNode::CreateInstance();
    if (!node || !node->SetInfo(images, package)) return;
    const int width = ScaleByEnv(kDesignWidth);
    const int n = nodeCount;
    node->setPosition(float((n % 3) * width / 3 + width / 6),
                      float(listTop - (n / 3) * rowHeight - rowHeight / 2));
    board->addChild(node);
    nodes.push_back(node);
    ++nodeCount;
}

void CShopScene::ValidateBoard() {
    cardboard::ClampBoard(board, cardboard::ScrollLimit(nodeCount, rowHeight));
}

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
