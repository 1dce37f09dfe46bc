/*
 * Shows a downloadable package as a card and follows its download. SetInfo builds the parts,
 * registers the card with the download manager under the package's URL and picks the first state;
 * Enable then switches the buttons and badges whenever the state changes. OnDownload starts a
 * transfer, OnProgress moves the bar, and OnComplete ends in a recorded package or a failure note.
 * The part pointers are unowned children and may be null, so they are used only after a check.
 */
#include "scenes/ShopNode.h"

#include "foundation/FrameMgr.h"
#include "pictures/ImagePackageInterface.h"
#include "pictures/LocalPackageData.h"
#include "plat/graph/SpriteFrame.h"
#include "plat/graph/TextLabel.h"
#include "plat/input/Menu.h"
// The sprite's texture handle is destroyed with the card.
#include "plat/render/Texture.h"
#include "plat/system/Host.h"
#include "scenes/CardBoard.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "shell/HostChannel.h"
#include "ui/MenuItemFrame.h"
#include "ui/ProgressBar.h"

CShopNode* CShopNode::CreateInstance() {
    plat::SpriteFrame* frame = CFrameMgr::Instance()->GetFrame("packageframe2");
    auto* node = new CShopNode();
    // The node is created before the frame is checked, so a failure has to release it here.
    if (!frame || !node->initWithSpriteFrame(frame)) {
        node->release();
        return nullptr;
    }
    node->cardRect = plat::Rect(0, 0, node->getContentSize().width, node->getContentSize().height);
    node->autorelease();
    return node;
}

// The manager was given this object's pointer, so the card must sign off before it goes away or a
// later report would reach a destroyed object.
CShopNode::~CShopNode() { CDownloadMgr::Instance()->DelCallBack(this); }

bool CShopNode::SetInfo(ImagePackageInterface* images, const PackageInfo& info) {
    // Ends the registration made for the previous package before package changes; otherwise
    // reports about the old URL would move the new card's bar.
    CDownloadMgr::Instance()->DelCallBack(this);
    package = info;
    removeAllChildren();
    // These pointers refer to the children just removed. Clearing them also covers the early
    // return below, after which CanPreview is false and OnProgress does nothing.
    progress = nullptr;
    downloadButton = updateButton = nullptr;
    downloadedBadge = previewBadge = nullptr;
    failureNote = nullptr;

    plat::Sprite* picture = images ? images->CreateSprite(package.GetInfoImage().c_str()) : nullptr;
    if (!picture) return false;
    // Registered only once a picture exists, so a card that failed to fill gets no reports.
    CDownloadMgr::Instance()->AddCallBack(this, package.GetUrl());

    const float w = cardRect.size.width;
    picture->setScale(float(ScaleByEnv(100)) / picture->getContentSize().width);
    picture->setPosition(w * 0.5f, float(ScaleByEnv(85)));
    addChild(picture);
    if (plat::TextLabel* title =
            plat::TextLabel::create(package.GetTitle(), "Arial", float(ScaleByEnv(10)))) {
        title->setPosition(w * 0.5f, float(ScaleByEnv(145)));
        // The default white vanishes on the light card and background.
        title->setColor(plat::Color3B(70, 55, 40));
        addChild(title);
    }
    progress = CProgressBar::CreateInstance("frameprogrossbar", 100);
    if (progress) {
        progress->setPosition(w * 0.5f, float(ScaleByEnv(31)));
        // Hidden until a download starts here or OnProgress reports one that is already running.
        progress->setVisible(false);
        addChild(progress);
    }
    failureNote = plat::TextLabel::create("Download failed", "Arial", float(ScaleByEnv(9)));
    if (failureNote) {
        failureNote->setPosition(w * 0.5f, float(ScaleByEnv(37)));
        failureNote->setColor(plat::Color3B(190, 30, 30));
        failureNote->setVisible(false);
        addChild(failureNote);
    }
    downloadedBadge = AddSprite("Downloaded", plat::Point(w * 0.5f, float(ScaleByEnv(20))));
    previewBadge = AddSprite("Preview", plat::Point(float(ScaleByEnv(84)), float(ScaleByEnv(46))));
    downloadButton =
        CMenuItemFrame::itemFromNormalFrame("SDownload", this, &CShopNode::OnDownload, 3);
    updateButton = CMenuItemFrame::itemFromNormalFrame("SUpdate", this, &CShopNode::OnUpdate, 3);
    std::vector<plat::MenuItem*> items;
    for (CMenuItemFrame* item : {downloadButton, updateButton}) {
        if (!item) continue;
        // Both buttons share one spot, which works because Enable never shows more than one of
        // them.
        item->setPosition(0, 0);
        items.push_back(item);
    }
    plat::Menu* menu = plat::Menu::createWithItems(items);
    menu->setPosition(w * 0.5f, float(ScaleByEnv(18)));
    addChild(menu);

    // The local catalogue decides first: 2 offers the update and 0 counts as downloaded. For other
    // results a built-in package counts as downloaded, and the rest depends on what Check finds.
    switch (CLocalPackageData::Instance()->GetResult(package)) {
        case 2:
            Enable(TYPE_UPDATE);
            break;
        case 0:
            Enable(TYPE_DOWNLOADED);
            break;
        default:
            Enable(package.IsBuiltIn() ? TYPE_DOWNLOADED : RestingState());
            break;
    }
    return true;
}

CShopNode::TYPE CShopNode::RestingState() const {
    // The state of a card with no transfer running. It asks Check anew at each call, so OnComplete
    // sees the result of the files just fetched.
    return package.Check() == 2 ? TYPE_DOWNLOADED : TYPE_DOWNLOAD;
}

void CShopNode::Show(plat::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void CShopNode::Enable(TYPE t) {
    // At most one test holds for a state. TYPE_DOWNLOADING matches none of them, so both buttons
    // and both badges disappear and leave the place to the progress bar.
    Show(downloadButton, t == TYPE_DOWNLOAD);
    Show(updateButton, t == TYPE_UPDATE);
    Show(downloadedBadge, t == TYPE_DOWNLOADED);
    Show(previewBadge, t == TYPE_DOWNLOADED);
}

// The badge's visibility serves as the state here: Enable shows it for TYPE_DOWNLOADED alone, so
// hiding it for another reason would also block the preview.
bool CShopNode::CanPreview() const { return previewBadge && previewBadge->isVisible(); }

bool CShopNode::IsIn(const plat::Point& p) const {
    return cardboard::IsOnCard(getPosition(), cardRect.size, p);
}

plat::Sprite* CShopNode::AddSprite(const char* frameName, const plat::Point& position) {
    plat::SpriteFrame* frame = CFrameMgr::Instance()->GetFrame(frameName);
    plat::Sprite* sprite = frame ? plat::Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    addChild(sprite);
    return sprite;
}

void CShopNode::OnDownload(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    // The target is named after the package: one called cats is stored as cats.zip in the storage
    // folder.
    CDownloadMgr::Instance()->Download(
        package.GetUrl(), CEnviroment::Instance()->GetSelfStorageDir() + package.name + ".zip");
    Show(progress, true);
    // Takes away the note of an earlier failed attempt, which would otherwise stay on the card
    // during the retry.
    Show(failureNote, false);
    Enable(TYPE_DOWNLOADING);
}

void CShopNode::OnUpdate(plat::Ref* sender) {
    CAudio::Instance()->ButtonClick();
    // An update is fetched like a first download, from the same URL and under the same zip name.
    OnDownload(sender);
}

void CShopNode::OnProgress(const std::string&, int percent) {
    if (!progress) return;
    // Covers a card built while its package was already loading, where OnDownload was never
    // pressed on this object. The first report reveals the bar and hides the buttons, and later
    // ones only set the value.
    if (!progress->isVisible()) {
        progress->setVisible(true);
        Enable(TYPE_DOWNLOADING);
    }
    progress->SetVal(percent);
}

void CShopNode::Record() {
    // At the version just fetched: left at an older one, the card would offer the same
    // update on every later visit.
    CLocalPackageData::Instance()->Add(package);
    // The file writer logs a failure; the entry stays for this run either way.
    (void)CLocalPackageData::Save();
}

void CShopNode::OnComplete(const std::string& url, RESULT result) {
    // The last percentage reached, kept for the failure event below; 0 when the card has no bar.
    const int shown = progress ? progress->GetVal() : 0;
    Show(progress, false);
    if (result == success) {
        // A finished transfer alone is not enough: the package is recorded only if Check accepts
        // it. If not, RestingState gives TYPE_DOWNLOAD and the button comes back.
        if (package.Check() == 2) Record();
        Enable(RestingState());
        Analytics::Event("download", url, "ok");
        return;
    }
    const std::string text = "Download " + package.name + " failed, please try again later!";
    plat::Host::messageBox(text.c_str(), "Tessarion");
    Show(failureNote, true);
    // Brings the button back for another try, as TYPE_DOWNLOADING had hidden it.
    Enable(TYPE_DOWNLOAD);
    Analytics::Event("download", url, std::to_string(shown));
}
