#pragma once

#include <string>

#include "pictures/DownloadMgr.h"
#include "pictures/PackageInfo.h"
#include "plat/graph/Sprite.h"

namespace plat {
class TextLabel;
}
class CMenuItemFrame;
class CProgressBar;
class ImagePackageInterface;

// A card of the download centre: the frame "packageframe2.png" with the package's picture
// and title, and by its state a download or update button, a progress bar, or the
// downloaded and preview badges. It hears the download reports of its package's URL while
// it lives.
class CShopNode : public plat::Sprite, public DownloadCallback {
public:
    enum TYPE { TYPE_DOWNLOAD, TYPE_UPDATE, TYPE_DOWNLOADED, TYPE_DOWNLOADING };

    // Autoreleased; null when the frame is missing.
    static CShopNode* CreateInstance();
    ~CShopNode() override;

    // Shows package with its picture from images (not owned); false without a picture.
    bool SetInfo(ImagePackageInterface* images, const PackageInfo& package);
    // Shows the buttons and badges of state t.
    void Enable(TYPE t);
    const PackageInfo& GetInfo() const { return package; }
    // Only a downloaded package can be previewed.
    bool CanPreview() const;
    // Whether p (board points) lies on the card, edges included.
    bool IsIn(const plat::Point& p) const;
    // An atlas frame (name without ".png") added at position (card points); null if missing.
    plat::Sprite* AddSprite(const char* frameName, const plat::Point& position);

    virtual void OnDownload(plat::Ref* sender);
    virtual void OnUpdate(plat::Ref* sender);
    void OnProgress(const std::string& url, int percent) override;
    void OnComplete(const std::string& url, RESULT result) override;

    // What the card shows (read by the tests).
    CProgressBar* GetProgress() const { return progress; }
    CMenuItemFrame* GetDownloadButton() const { return downloadButton; }
    CMenuItemFrame* GetUpdateButton() const { return updateButton; }
    plat::Sprite* GetDownloadedBadge() const { return downloadedBadge; }
    // "Download failed", shown from a failed download until the next one starts.
    plat::TextLabel* GetFailureNote() const { return failureNote; }

private:
    CShopNode() = default;
    // The state a package is in when nothing is being fetched.
    TYPE RestingState() const;
    // Enters the package, as offered, into the local catalogue and saves it.
    void Record();
    static void Show(plat::Node* node, bool visible);

    plat::Rect cardRect;
    PackageInfo package;
    // The rest are children of the card (or of its menu), or null.
    CProgressBar* progress = nullptr;
    CMenuItemFrame* downloadButton = nullptr;
    CMenuItemFrame* updateButton = nullptr;
    plat::Sprite* downloadedBadge = nullptr;
    plat::Sprite* previewBadge = nullptr;
    plat::TextLabel* failureNote = nullptr;
};
