/*
 * Makes a framed card and fills it with a package's picture and title. CreateInstance fixes the
 * card's size from the frame, and SetInfo then uses that size to centre the picture and IsIn to
 * test a point. SetInfo can be called again, as it clears the earlier children first.
 */
#include "scenes/PackageNode.h"

#include "foundation/FrameMgr.h"
#include "pictures/ImagePackageInterface.h"
#include "plat/graph/SpriteFrame.h"
#include "plat/graph/TextLabel.h"
// The sprite's texture handle is destroyed with the card.
#include "plat/render/Texture.h"
#include "scenes/CardBoard.h"
#include "shell/Enviroment.h"

CPackageNode* CPackageNode::CreateInstance() {
    plat::SpriteFrame* frame = CFrameMgr::Instance()->GetFrame("packageframe");
    auto* node = new CPackageNode();
    // The node exists before the frame is checked, so the failure path has to release it. On
    // success it is autoreleased, and the caller must add it to a parent to keep it.
    if (!frame || !node->initWithSpriteFrame(frame)) {
        node->release();
        return nullptr;
    }
    node->frameRect = plat::Rect(0, 0, node->getContentSize().width, node->getContentSize().height);
    node->autorelease();
    return node;
}

CPackageNode::~CPackageNode() = default;

bool CPackageNode::SetInfo(ImagePackageInterface* images, const PackageInfo& info) {
    package = info;
    removeAllChildren();
    plat::Sprite* picture = nullptr;
    if (package.IsInner()) {
        CFrameMgr::Instance();
        picture = plat::Sprite::createWithSpriteFrameName(package.GetThumb());
    } else if (images) {
        picture = images->CreateSprite(package.GetThumb().c_str());
    }
    // By now the old children are gone and package is already the new one, so GetInfo names the
    // new package even after a false.
    if (!picture) return false;

    const float w = frameRect.size.width, h = frameRect.size.height;
    // Scaled to a fixed width with the proportions kept: at scale 1 a picture 300 wide gets the
    // factor 0.25.
    picture->setScale(float(ScaleByEnv(75)) / picture->getContentSize().width);
    picture->setPosition(w / 2, h / 2);
    addChild(picture);
    if (plat::TextLabel* title =
            plat::TextLabel::create(package.GetTitle(), "Arial", float(ScaleByEnv(10)))) {
        // The negative height puts the title under the card's lower edge.
        title->setPosition(w / 2, float(-ScaleByEnv(5)));
        // The default white vanishes on the light card and background.
        title->setColor(plat::Color3B(70, 55, 40));
        addChild(title);
    }
    return true;
}

bool CPackageNode::IsIn(const plat::Point& p) const {
    return cardboard::IsOnCard(getPosition(), frameRect.size, p);
}
