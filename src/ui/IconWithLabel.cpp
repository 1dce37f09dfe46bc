/*
 * Builds a list row from an icon and a name placed in the scene, then positions and hit-tests them
 * together. The icon decides whether the row exists; without it the other methods do nothing or
 * return zero or false.
 */
#include "ui/IconWithLabel.h"

#include "pictures/ImagePackageInterface.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/TextLabel.h"
// The sprite's texture handle is destroyed inline, with the icon.
#include "plat/render/Texture.h"
#include "shell/Enviroment.h"

CIconWithLabel::CIconWithLabel(plat::Node* scene, ImagePackageInterface* images,
                               const char* iconFile, const char* name, const char* urlText)
    : url(urlText ? urlText : "") {
    icon = images ? images->CreateSprite(iconFile) : nullptr;
    if (!icon) return;
    label = plat::TextLabel::create(name ? name : "", "Arial", float(ScaleByEnv(14)));
    scene->addChild(icon, 0);
    if (!label) return;
    // White text would vanish on the pale background.
    label->setColor(plat::Color3B(60, 52, 96));
    scene->addChild(label, 0);
}

int CIconWithLabel::GetHeight() const {
    return icon ? static_cast<int>(icon->getContentSize().height) : 0;
}

void CIconWithLabel::setPosition(const plat::Point& p) {
    if (!icon) return;
    const plat::Size size = icon->getContentSize();
    const float margin = float(ScaleByEnv(5));
    const float middle = p.y + size.height * 0.5f;
    // Positions are centres. With a margin of 5, a 40-wide icon and p.x 0, the icon centres at 25
    // and the name begins at 50.
    icon->setPosition(p.x + margin + size.width * 0.5f, middle);
    if (label) {
        label->setPosition(p.x + 2 * margin + size.width + label->getContentSize().width * 0.5f,
                           middle);
    }
}

bool CIconWithLabel::IsIn(const plat::Point& point) const {
    if (!icon) return false;
    const float centre = icon->getPosition().y;
    const float half = icon->getContentSize().height * 0.5f;
    // The upper edge is excluded, so a point on the border of two stacked rows belongs only to the
    // upper one.
    return centre - half <= point.y && point.y < centre + half;
}
