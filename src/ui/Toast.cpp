/*
 * Keeps a strip fitted behind a label: both paths that set the text end in Fit, while showing the
 * toast touches only its opacity and actions.
 */
#include "ui/Toast.h"

#include "plat/graph/Actions.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/TextLabel.h"
#include "shell/Enviroment.h"
#include "ui/Tween.h"

CToast* CToast::create(const std::string& text) {
    auto* toast = new CToast();
    if (!toast->Init(text)) {
        toast->release();
        return nullptr;
    }
    toast->autorelease();
    return toast;
}

bool CToast::Init(const std::string& text) {
    label = plat::TextLabel::create(text, "Arial", float(ScaleByEnv(12)));
    if (!label) return false;
    strip = plat::ColorLayer::create(20, 24, 32, 200, 0, 0);
    addChild(strip);
    addChild(label);
    Fit();
    return true;
}

void CToast::SetText(const std::string& text) {
    label->setString(text);
    Fit();
}

void CToast::ShowForAWhile() {
    // The toast runs nothing but its own hold and fade.
    stopAllActions();
    // A fade stopped partway leaves the toast half transparent, so the opacity is put back before
    // the new hold.
    setOpacity(255);
    runAction(plat::Sequence::create(plat::DelayTime::create(kHoldSeconds),
                                     plat::CallFunc::create([this] { Tween::Fade(this, 0); })));
}

const std::string& CToast::GetText() const { return label->getString(); }

void CToast::Fit() {
    const plat::Size text = label->getContentSize();
    const float w = text.width + float(ScaleByEnv(16));
    const float h = text.height + float(ScaleByEnv(8));
    strip->setContentSize(plat::Size(w, h));
    // Half the size back from the origin centres the strip: a width of 116 starts at x = -58.
    strip->setPosition(-w / 2, -h / 2);
}
