/*
 * Shows a single modal panel and reuses it through the stages of a packing job. The constructor
 * publishes the panel in a file-wide pointer, and the setters swap its texts, bar and buttons for
 * each stage. A button press or the back key reaches the same handlers, which end in Close: it
 * withdraws the pointer at once, fades the panel and then removes it from its scene. The closing
 * flag, set there, keeps further presses during the fade from acting twice.
 */
#include "ui/PhotoPanel.h"

#include "plat/graph/Actions.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/TextLabel.h"
#include "plat/input/Menu.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/render/Texture.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "shell/HostChannel.h"
#include "ui/MenuItemFrame.h"
#include "ui/ProgressBar.h"
#include "ui/SpiderAction.h"
#include "ui/SpriteByName.h"

namespace {

// Not an owning reference: the constructor sets it, and Close or the destructor clears it.
CPhotoPanel* current = nullptr;

// The ink of the game's dialogs.
const plat::Color3B kInk = {0x2B, 0x3A, 0x55};

plat::TextLabel* AddLabel(plat::Node* parent, int y, int size) {
    plat::TextLabel* label = plat::TextLabel::create("", "Arial", float(ScaleByEnv(size)));
    if (!label) return nullptr;
    label->setColor(kInk);
    label->setPosition(PointByEnv(0, y));
    parent->addChild(label, 1);
    return label;
}

}  // namespace

CPhotoPanel* CPhotoPanel::Current() { return current; }

CPhotoPanel* CPhotoPanel::Show() {
    if (current) return current;
    plat::Scene* scene = plat::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    auto* panel = new CPhotoPanel();
    scene->addChild(panel, 1002);
    // The scene's child list holds the panel from here on, so the reference from new is given up
    // and the caller gets a pointer it doesn't own.
    panel->release();
    return panel;
}

void CPhotoPanel::MoveTo(plat::Scene* scene) {
    if (!current || !scene || current->closing || current->getParent() == scene) return;
    // Leaving the old scene gives up that scene's reference, so this one keeps the panel alive
    // until the new scene has taken it.
    plat::RefPtr<CPhotoPanel> keep(current);
    current->removeFromParent(false);
    scene->addChild(current, 1002);
}

CPhotoPanel::CPhotoPanel() {
    current = this;
    setPosition(PointByEnv(160, 240));
    plat::KeyDispatcher::instance().Reg(this);
    plat::TouchDispatcher::instance().addTargetedDelegate(this, -129, true);
    plat::ColorLayer* dim =
        plat::ColorLayer::create(64, 64, 64, 64, float(ScaleByEnv(320)), float(ScaleByEnv(480)));
    // The panel's origin is the centre of the design screen, so the layer is moved back by the
    // same 160 and 240 to start at the screen's corner.
    dim->setPosition(plat::Point(float(-ScaleByEnv(160)), float(-ScaleByEnv(240))));
    dim->setCoversSurface(true);
    addChild(dim);
    if (plat::Sprite* box = fund::CreateSpriteByName("photodialog")) addChild(box);
    title = AddLabel(this, 45, 15);
    detail = AddLabel(this, 18, 11);
    menu = plat::Menu::create();
    // One below the panel's own -129, so the menu is asked first. touchBegan doesn't test for
    // buttons and depends on this order.
    menu->setTouchPriority(-130);
    menu->setPosition(plat::Point(0, 0));
    addChild(menu, 2);
}

CPhotoPanel::~CPhotoPanel() {
    // While this panel faded, Show may have made another one; that panel's entry must survive this
    // destructor.
    if (current == this) current = nullptr;
    plat::KeyDispatcher::instance().Unreg(this);
    plat::TouchDispatcher::instance().removeDelegate(this);
}

void CPhotoPanel::SetProgress(const std::string& name, int done, int total,
                              const std::string& file) {
    asking = false;
    // With no buttons and no question open, the back key is taken but does nothing while the work
    // runs.
    SetButtons(nullptr, nullptr);
    if (title) title->setString("Making \"" + name + "\"");
    // done counts finished photos: with done 0 and total 5 the text says "1 of 5" while the bar
    // still stands at 0.
    if (detail)
        detail->setString(std::to_string(done + 1) + " of " + std::to_string(total) +
                          (file.empty() ? "" : ": " + file));
    // A bar's maximum is fixed when it is made, so a changed total needs a new bar. If making it
    // failed, bar is null and the next call tries again.
    if (!bar || barMaximum != total) {
        if (bar) bar->removeFromParent(true);
        barMaximum = total;
        // The download centre's bar, twice as long.
        bar = CProgressBar::CreateInstance("frameprogrossbar", total > 0 ? total : 1);
        if (bar) {
            bar->setScaleX(2);
            bar->setPosition(PointByEnv(0, -20));
            addChild(bar, 1);
        }
    }
    if (bar) bar->SetVal(done);
}

void CPhotoPanel::AskReplace(const std::string& name) {
    // Makes the back key answer "Keep" instead of pressing "Ok".
    asking = true;
    if (bar) bar->setVisible(false);
    if (title) title->setString("Replace \"" + name + "\"?");
    if (detail) detail->setString("A package of that name is installed.");
    SetButtons("Replace", "Keep");
}

void CPhotoPanel::SetOutcome(const std::string& heading, const std::string& text, void (*onOk)()) {
    asking = false;
    afterOk = onOk;
    if (bar) bar->setVisible(false);
    if (title) title->setString(heading);
    if (detail) detail->setString(text);
    SetButtons("Ok", nullptr);
}

void CPhotoPanel::SetButtons(const char* first, const char* second) {
    // The number of names picks the layout: one gives a centred button bound to OnOk, two give
    // OnReplace on the left and OnKeep on the right, and none leaves the menu empty.
    menu->removeAllChildren(true);
    const auto add = [this](const char* name, void (CPhotoPanel::*handler)(plat::Ref*), int x) {
        CMenuItemFrame* button = CMenuItemFrame::itemFromNormalFrame(name, this, handler, 3);
        if (!button) return;
        button->setPosition(PointByEnv(x, -45));
        menu->addChild(button);
    };
    if (first && !second) add(first, &CPhotoPanel::OnOk, 0);
    if (first && second) {
        add(first, &CPhotoPanel::OnReplace, -60);
        add(second, &CPhotoPanel::OnKeep, 60);
    }
}

std::string CPhotoPanel::GetTitle() const { return title ? title->getString() : std::string(); }

std::string CPhotoPanel::GetDetail() const { return detail ? detail->getString() : std::string(); }

// Every touch but those on a button, which go to the menu, ends here.
bool CPhotoPanel::touchBegan(plat::Touch*) { return !closing; }

bool CPhotoPanel::onKeyDown(int key) {
    if (key != plat::kKeyBack) return false;
    if (asking) {
        OnKeep(nullptr);
    } else if (menu->getChildrenCount() > 0) {
        OnOk(nullptr);
    }
    return true;
}

void CPhotoPanel::OnOk(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    if (closing) return;
    // Close comes first because it clears the current pointer: if onOk calls Show, it gets a fresh
    // panel and not the one fading out.
    Close();
    if (afterOk) afterOk();
}

void CPhotoPanel::OnReplace(plat::Ref*) { Answer(hostcmd::kReplace); }

void CPhotoPanel::OnKeep(plat::Ref*) { Answer(hostcmd::kKeep); }

void CPhotoPanel::Answer(const char* answer) {
    CAudio::Instance()->ButtonClick();
    // A press during the fade still clicks, but the host gets only one answer.
    if (closing) return;
    SendHostCommand(hostcmd::kPhotos, answer);
    Close();
}

// The panel goes once the button's handler has returned, after a short fade.
void CPhotoPanel::Close() {
    if (closing) return;
    closing = true;
    // Cleared before the fade and not after it, so Current returns null and MoveTo leaves this
    // panel where it is.
    if (current == this) current = nullptr;
    using Remove = fund::BindMember0<CPhotoPanel, void (CPhotoPanel::*)()>;
    runAction(plat::Sequence::create(
        plat::FadeOut::create(0.2f),
        CSpiderAction<Remove>::create(fund::Bind0(this, &CPhotoPanel::Remove))));
}

void CPhotoPanel::Remove() {
    // Releases the panel: nothing may touch it after this line.
    removeFromParent(true);
}
