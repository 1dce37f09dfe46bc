#include "ui/ProgressBar.h"

#include <algorithm>
#include <string>

#include "foundation/FrameMgr.h"
#include "plat/graph/SpriteFrame.h"
// The sprite's texture handle is destroyed inline, with the widget.
#include "plat/render/Texture.h"

CProgressBar* CProgressBar::CreateInstance(const char* baseName, int maximum) {
    // A maximum of 0 would divide by zero and place the fill nowhere.
    if (maximum < 1) return nullptr;
    auto* bar = new CProgressBar(maximum);
    if (!bar->Init(baseName)) {
        bar->release();
        return nullptr;
    }
    bar->SetVal(0);
    bar->autorelease();
    return bar;
}

bool CProgressBar::Init(const char* baseName) {
    CFrameMgr* frames = CFrameMgr::Instance();
    plat::SpriteFrame* back = frames->GetFrame((std::string(baseName) + "1").c_str());
    fill = plat::Sprite::createWithSpriteFrame(
        frames->GetFrame((std::string(baseName) + "2").c_str()));
    if (!fill || !initWithSpriteFrame(back)) return false;
    backRect = back->getRect();
    fillRect = fill->getTextureRect();
    addChild(fill);
    return true;
}

void CProgressBar::SetVal(int v) {
    if (v == value) return;
    value = v;
    // Beyond its ends the fill would show the atlas pixels next to its frame.
    const float w =
        std::clamp(float(v) * fillRect.size.width / float(maximum), 0.0f, fillRect.size.width);
    fill->setTextureRect(plat::Rect(fillRect.origin.x, fillRect.origin.y, w, fillRect.size.height));
    fill->setPosition(w * 0.5f, fillRect.size.height * 0.5f);
}
