/*
 * Pages through a package's pictures, rebuilding the board for each page. ShowPage loads the
 * page's pictures into thumbs, replaces the labels and cards, and moves pageStart on, so calling
 * it again is all it takes to turn the page. Init calls it once for the first page, and touchBegan
 * calls it after that.
 */
#include "scenes/PreviewScene.h"

#include <algorithm>
#include <string>

#include "plat/graph/Node.h"
#include "plat/graph/TextLabel.h"
#include "scenes/PreviewNode.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "state/GData.h"

namespace {

constexpr int kPageSize = 4;
// The same at every scale: four half-size 600 x 600 pictures still fit.
constexpr int kAtlasSide = 1024;
// White text would vanish on the pale background.
const plat::Color3B kTextColour(60, 52, 96);

}  // namespace

CPreviewScene::CPreviewScene(CSceneCallBack* owner)
    : CBaseScene(owner, true, true),
      firstColumnX(ScaleByEnv(80)),
      columnStep(ScaleByEnv(160)),
      top(ScaleByEnv(kDesignHeight) - ScaleByEnv(50)),
      rowHeight(ScaleByEnv(160)),
      package(CGData::Instance()->package),
      thumbs(kAtlasSide, kAtlasSide) {
    AddBackground("choose_background.jpg", PointByEnv(160, 240));
    Init();
}

void CPreviewScene::Init() {
    board = plat::Node::create();
    board->setPosition(0, 0);
    addChild(board);
    ShowPage();
    // Added outside ShowPage and not to the board, so it survives the removeAllChildren of each
    // page turn.
    AddSprite("nextpage", plat::Point(float(ScaleByEnv(kDesignWidth)) / 2, float(ScaleByEnv(70))),
              nullptr, 0);
}

void CPreviewScene::ShowPage() {
    const int count = package.count;
    const int s = pageStart;
    // One past the last 0-based index. In a package of 10 the third page has s 8 and e 10, and its
    // label reads (9-10) / 10.
    const int e = std::min(s + kPageSize, count);
    // Empties the atlas first, so it has to hold no more than the kPageSize pictures of one page.
    thumbs.Reset();
    // A picture that does not load leaves its card empty; the others are unaffected.
    for (int n = s + 1; n <= e; ++n) (void)thumbs.AddJpg(package.GetFileName(n).c_str(), 2);

    board->removeAllChildren();
    const float width = float(ScaleByEnv(kDesignWidth));
    const float height = float(ScaleByEnv(kDesignHeight));
    if (plat::TextLabel* title =
            plat::TextLabel::create(package.name, "Arial", float(ScaleByEnv(20)))) {
        title->setColor(kTextColour);
        title->setPosition(width / 2, height - float(ScaleByEnv(25)));
        board->addChild(title);
    }
    const std::string range =
        "  (" + std::to_string(s + 1) + "-" + std::to_string(e) + ") / " + std::to_string(count);
    if (plat::TextLabel* label = plat::TextLabel::create(range, "Arial", float(ScaleByEnv(12)))) {
        label->setColor(kTextColour);
        label->setAnchorPoint(plat::Point(1, 0.5f));
        label->setPosition(width - float(ScaleByEnv(5)), height - float(ScaleByEnv(42)));
        board->addChild(label);
    }
    for (int j = s; j < e; ++j) {
        CPreviewNode* card = CPreviewNode::CreateInstance();
        if (!card) continue;
        const int k = j - s;
        // Column is k % 2 and row is k / 2. At scale 1 the fourth card, k 3, has x 80 + 160 = 240
        // and y top - 80 - 160, which is the middle of the second row.
        card->setPosition(float(firstColumnX + k % 2 * columnStep),
                          float(top - rowHeight / 2 - k / 2 * rowHeight));
        // File numbers start at 1 while j starts at 0. The name must equal the one given to AddJpg
        // above, as the picture is looked up by it.
        card->SetInfo(&thumbs, package.GetFileName(j + 1).c_str());
        board->addChild(card);
    }
    // With 10 pictures the starts run 0, 4, 8, 0. The >= matters for full last pages: with 8
    // pictures it goes 0, 4, 0 and shows no empty page.
    pageStart = s + kPageSize >= count ? 0 : s + kPageSize;
}

void CPreviewScene::OnClose() { ShowScene(SceneCode::Shop, 0); }

bool CPreviewScene::touchBegan(plat::Touch* touch) {
    if (touchRecord.Beg(0, touch)) {
        CAudio::Instance()->ButtonClick();
        ShowPage();
    }
    // False even when the page has turned: the whole action happens on the press, and the scene
    // has no use for the rest of the touch.
    return false;
}
