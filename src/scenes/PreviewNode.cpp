/*
 * Makes a framed card and centres one picture on it, the picture coming from the image package
 * passed in.
 */
#include "scenes/PreviewNode.h"

#include "foundation/FrameMgr.h"
#include "pictures/ImagePackageInterface.h"
// The sprite's texture handle is destroyed inline, with the card.
#include "plat/render/Texture.h"

CPreviewNode* CPreviewNode::CreateInstance() {
    auto* card = new CPreviewNode();
    if (!card->initWithSpriteFrame(CFrameMgr::Instance()->GetFrame("packageframe3"))) {
        card->release();
        return nullptr;
    }
    card->autorelease();
    return card;
}

void CPreviewNode::SetInfo(ImagePackageInterface* images, const char* name) {
    removeAllChildren();
    plat::Sprite* picture = images ? images->CreateSprite(name) : nullptr;
    // The old picture is already removed at this point, so a card that is reused does not keep
    // showing the earlier one.
    if (!picture) return;
    const plat::Size size = getContentSize();
    // No scaling happens here, so the picture must have been loaded at the size it is to be shown;
    // CPreviewScene does this when it fills its atlas.
    picture->setPosition(size.width / 2, size.height / 2);
    addChild(picture);
}
