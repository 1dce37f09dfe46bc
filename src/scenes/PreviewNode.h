#pragma once

#include "plat/graph/Sprite.h"

class ImagePackageInterface;

// One card of the picture preview: the frame "packageframe3.png" with a thumbnail centred on it.
class CPreviewNode : public plat::Sprite {
public:
    // A new autoreleased card; null when the frame is missing.
    static CPreviewNode* CreateInstance();
    // Shows the picture `name` of images, replacing what the card showed; without it the card
    // stays an empty frame.
    void SetInfo(ImagePackageInterface* images, const char* name);
};
