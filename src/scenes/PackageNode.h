#pragma once

#include "pictures/PackageInfo.h"
#include "plat/graph/Sprite.h"

class ImagePackageInterface;

// A card of the package selection: the frame "packageframe.png" with the package's
// thumbnail in it and its title below.
class CPackageNode : public plat::Sprite {
public:
    // Autoreleased; null when the frame is missing.
    static CPackageNode* CreateInstance();
    ~CPackageNode() override;

    // Shows package; its thumbnail comes from images (not owned, may be null for an inner
    // entry, whose picture is an atlas frame). False, the card left empty, without a picture.
    bool SetInfo(ImagePackageInterface* images, const PackageInfo& package);
    const PackageInfo& GetInfo() const { return package; }
    // Whether p (the parent's points) lies on the card, edges included.
    bool IsIn(const plat::Point& p) const;

private:
    CPackageNode() = default;

    plat::Rect frameRect;
    PackageInfo package;
};
