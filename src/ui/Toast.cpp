#include "ui/Toast.h"

#include "plat/graph/ColorLayer.h"
#include "plat/graph/TextLabel.h"
#include "shell/Enviroment.h"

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

const std::string& CToast::GetText() const { return label->getString(); }

void CToast::Fit() {
    const plat::Size text = label->getContentSize();
    const float w = text.width + float(ScaleByEnv(16));
    const float h = text.height + float(ScaleByEnv(8));
    strip->setContentSize(plat::Size(w, h));
    strip->setPosition(-w / 2, -h / 2);
}
