#pragma once

// Reading the download centre's cards in scene-flow tests. Header only.

#include <string>

#include "plat/graph/Director.h"
// The sprites' texture handles are destroyed inline.
#include "plat/render/Texture.h"
#include "scenes/ShopNode.h"
#include "scenes/ShopScene.h"
#include "shell/Enviroment.h"
#include "ui/BaseScene.h"
#include "ui/MenuItemFrame.h"
#include "ui/ProgressBar.h"

namespace scenetest {

inline CShopScene* Shop() {
    return dynamic_cast<CShopScene*>(plat::Director::instance().getRunningScene());
}

// The card of package name, or null.
inline CShopNode* ShopCard(const std::string& name) {
    if (!Shop()) return nullptr;
    for (CShopNode* node : Shop()->GetNodes()) {
        if (node->GetInfo().name == name) return node;
    }
    return nullptr;
}

inline bool Shown(const plat::Node* node) { return node && node->isVisible(); }

// What the card offers, read from what is visible: "download", "update", "downloaded",
// "downloading" (only the bar), or a list of what is shown when it is none of these.
inline std::string CardState(const CShopNode* card) {
    const bool download = Shown(card->GetDownloadButton()), update = Shown(card->GetUpdateButton());
    const bool done = Shown(card->GetDownloadedBadge()) && card->CanPreview();
    const bool bar = Shown(card->GetProgress());
    if (download && !update && !done && !bar) return "download";
    if (update && !download && !done && !bar) return "update";
    if (done && !download && !update && !bar) return "downloaded";
    if (bar && !download && !update && !done) return "downloading";
    return std::string("mixed:") + (download ? " download" : "") + (update ? " update" : "") +
           (done ? " done" : "") + (bar ? " bar" : "");
}

// The card's centre on the screen in design units.
inline plat::Point CentreOf(const CShopNode* card) {
    const float scale = float(ScaleByEnv(1));
    return (card->getPosition() + Shop()->GetBoard()->getPosition()) * (1 / scale);
}

// The card's download (or update) button in design units: 18 above the card's bottom.
inline plat::Point ButtonOf(const CShopNode* card) {
    return CentreOf(card) + plat::Point(0, -80 + 18);
}

// Stands in for the picture preview, which is built elsewhere: code 8 leads here.
class PreviewStandIn : public CBaseScene {
public:
    explicit PreviewStandIn(CSceneCallBack* owner) : CBaseScene(owner, true, false) {}
    void OnClose() override { ShowScene(SceneCode::Shop, 0); }
};

inline plat::Scene* MakePreviewStandIn(CSceneCallBack* owner) { return new PreviewStandIn(owner); }

}  // namespace scenetest
