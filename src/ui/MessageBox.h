#pragma once

#include "foundation/Delegate.h"
#include "foundation/TouchHelper.h"
#include "plat/graph/Actions.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Node.h"
#include "plat/graph/Sprite.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/input/Menu.h"
#include "plat/input/TargetedTouchDelegate.h"
#include "plat/input/TouchDispatcher.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "ui/MenuItemFrame.h"
#include "ui/SpiderAction.h"
#include "ui/SpriteByName.h"

// A modal box in the middle of the design screen: a dimmed window, a background picture
// and up to three buttons. It fades in, takes every touch and the back key away from what
// lies below it, fades out when a button is pressed and then reports the button (1, 2 or
// 3) to its owner through callback(box, result), once.
//
// Lifetime: the owner makes it with new and autoreleases it, keeping no reference; the box
// adds itself to parent (z 1001), which holds it until the box removes itself after the
// report. Callback is a fund::BindMember0 over an owner member taking (void*, int); the
// owner must outlive the box.
template <class Callback>
class CMessageBox : public plat::Node,
                    public plat::TargetedTouchDelegate,
                    public plat::KeyNotifier {
public:
    // backgroundName: a picture file (".png"/".jpg") or an atlas frame base name. A null
    // button name leaves that button out.
    CMessageBox(const char* backgroundName, const char* button1Name, const char* button2Name,
                plat::Node* parentNode, Callback owner)
        : marginX(ScaleByEnv(10)), marginY(ScaleByEnv(40)), parent(parentNode), callback(owner) {
        plat::KeyDispatcher::instance().Reg(this);
        parent->addChild(this, 1001);
        setPosition(PointByEnv(160, 240));
        plat::TouchDispatcher::instance().addTargetedDelegate(this, -129, true);

        dimLayer = plat::ColorLayer::create(64, 64, 64, 64, float(ScaleByEnv(kDesignWidth)),
                                            float(ScaleByEnv(kDesignHeight)));
        dimLayer->setCoversSurface(true);
        addChild(dimLayer);
        dimLayer->setPosition(plat::Point(float(-ScaleByEnv(160)), float(-ScaleByEnv(240))));

        background = fund::CreateSpriteByName(backgroundName);
        if (background) {
            addChild(background);
            backgroundRect = background->boundingBox();
        }
        Animated()->runAction(plat::Sequence::create(
            plat::FadeIn::create(0.5f),
            CSpiderAction<ShowDelegate>::create(fund::Bind0(this, &CMessageBox::OnShow))));

        menu = plat::Menu::create();
        // Ahead of the box and of the scene's menu, whose buttons may lie beneath these.
        menu->setTouchPriority(-130);
        addChild(menu, 1000);
        const float w = backgroundRect.size.width, h = backgroundRect.size.height;
        button1 =
            AddButton(button1Name, &CMessageBox::OnButton1,
                      plat::Point(w / 3 - float(marginX) - w * 0.5f, float(marginY) - h * 0.5f));
        button2 = AddButton(
            button2Name, &CMessageBox::OnButton2,
            plat::Point(2 * w / 3 + float(marginX) - w * 0.5f, float(marginY) - h * 0.5f));
    }

    ~CMessageBox() override {
        plat::KeyDispatcher::instance().Unreg(this);
        if (touchRegistered) plat::TouchDispatcher::instance().removeDelegate(this);
    }

    // Hooks: after the box has faded out and reported (before it goes), and after it has
    // faded in.
    virtual void OnHide() {}
    virtual void OnShow() {}
    virtual void OnButton1(plat::Ref*) { Close(1); }
    virtual void OnButton2(plat::Ref*) { Close(2); }
    virtual void OnButton3(plat::Ref*) { Close(3); }

    // Claims (and so swallows) every touch but those on a button, which go to the menu.
    bool touchBegan(plat::Touch* touch) override {
        const plat::Point p = ToBoxPoint(touch);
        for (plat::Node* child : menu->getChildren()) {
            auto* button = dynamic_cast<CMenuItemFrame*>(child);
            if (button && button->GetRect().containsPoint(p)) return false;
        }
        return true;
    }

    // The back key presses button 3, else button 2, then button 1 (which by then only
    // clicks); it is always taken, so the scene below never sees it.
    bool onKeyDown(int key) override {
        if (key != plat::kKeyBack) return false;
        if (button3) {
            OnButton3(nullptr);
        } else if (button2) {
            OnButton2(nullptr);
        }
        OnButton1(nullptr);
        return true;
    }

    // Reports result to the owner, then the box hides, leaves its parent and is released.
    void AnimationEnd(int result) {
        callback(this, result);
        if (!touchRegistered) return;
        OnHide();
        touchRegistered = false;
        plat::TouchDispatcher::instance().removeDelegate(this);
        // Releases the box: nothing may touch it after this line.
        removeFromParent(true);
    }

    // A picture file or atlas frame placed at point (background points, origin at its bottom
    // left), z 0. Null when missing.
    plat::Sprite* AddSprite(const char* name, const plat::Point& point) {
        plat::Sprite* sprite = fund::CreateSpriteByName(name);
        if (!sprite) return nullptr;
        addChild(sprite, 0);
        sprite->setPosition(point - plat::Point(backgroundRect.size.width * 0.5f,
                                                backgroundRect.size.height * 0.5f));
        return sprite;
    }

protected:
    // A touch in the box's own points (origin at the centre of the design screen).
    static plat::Point ToBoxPoint(plat::Touch* touch) {
        return TouchHelper::GetGlTouchPoint(touch) - PointByEnv(160, 240);
    }

    int marginX;
    int marginY;
    // Not owned; holds the box.
    plat::Node* parent;
    Callback callback;
    // Children of the box (its child list holds them); background is null when missing.
    plat::Sprite* background = nullptr;
    plat::ColorLayer* dimLayer = nullptr;
    CMenuItemFrame* button1 = nullptr;
    CMenuItemFrame* button2 = nullptr;
    CMenuItemFrame* button3 = nullptr;
    plat::Menu* menu = nullptr;
    plat::Rect backgroundRect;
    bool clickSound = true;
    bool touchRegistered = true;
    bool closing = false;

private:
    using ShowDelegate = fund::BindMember0<CMessageBox, void (CMessageBox::*)()>;
    using EndDelegate = fund::BindMember1<CMessageBox, void (CMessageBox::*)(int), int>;

    // The node whose fades show and hide the box: the background, or the box itself when
    // the background is missing, so the box still closes.
    plat::Node* Animated() { return background ? static_cast<plat::Node*>(background) : this; }

    CMenuItemFrame* AddButton(const char* name, void (CMessageBox::*handler)(plat::Ref*),
                              const plat::Point& position) {
        if (!name) return nullptr;
        CMenuItemFrame* button = CMenuItemFrame::itemFromNormalFrame(name, this, handler, 3);
        if (!button) return nullptr;
        menu->addChild(button);
        button->setPosition(position);
        return button;
    }

    void Close(int result) {
        if (clickSound) CAudio::Instance()->ButtonClick();
        if (closing) return;
        closing = true;
        Animated()->runAction(plat::Sequence::create(
            plat::FadeOut::create(0.5f), CSpiderAction<EndDelegate>::create(fund::Bind1(
                                             this, &CMessageBox::AnimationEnd, result))));
    }
};
