#pragma once

#include "foundation/TouchHelper.h"
#include "pictures/ImagePackage.h"
#include "pictures/PackageInfo.h"
#include "ui/BaseScene.h"

namespace plat {
class Node;
}

// The pictures of the current package, four to a page as half-size thumbnails on a 2 x 2
// grid; every tap shows the next page, the last one leads back to the first. Closing goes
// back to the download centre (7).
class CPreviewScene : public CBaseScene {
public:
    explicit CPreviewScene(CSceneCallBack* owner);

    void Init();
    // Shows the page that begins at pageStart and moves pageStart on to the next one.
    void ShowPage();
    void OnClose() override;
    bool touchBegan(plat::Touch* touch) override;

    // The number (0-based) of the first picture of the next page.
    int GetPageStart() const { return pageStart; }

private:
    const int firstColumnX;
    const int columnStep;
    const int top;
    const int rowHeight;
    TouchRecord touchRecord;
    // A child of the scene.
    plat::Node* board = nullptr;
    PackageInfo package;
    CImagePackage thumbs;
    int pageStart = 0;
};
