#pragma once

#include "plat/graph/Scene.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/input/Menu.h"
#include "plat/input/TargetedTouchDelegate.h"
#include "shell/SceneCode.h"
#include "ui/MenuItemFrame.h"

class CSceneCallBack;

namespace plat {
class Sprite;
}

// The frame of every scene but the splash: a close button in the top right corner, the
// back key, an optional touch registration (priority 0, swallowing), an end reported once,
// and factories for sprites and buttons. Made with new (the creator owns one reference).
class CBaseScene : public plat::Scene,
                   public plat::TargetedTouchDelegate,
                   public plat::KeyNotifier {
public:
    // callBack is not owned and must outlive the scene. A hidden close button stays in the
    // menu; the back key still closes the scene.
    CBaseScene(CSceneCallBack* callBack, bool showClose, bool registerTouch);
    ~CBaseScene() override;

    // What the scene does when the player closes it (close button or back key).
    virtual void OnClose() = 0;
    virtual void CloseClick(plat::Ref* sender);
    // The back key (4) clicks and closes; other keys are not taken.
    bool onKeyDown(int key) override;

    // Scenes that register touch override what they need.
    bool touchBegan(plat::Touch* touch) override;

    // Reports the end to the callback once; later calls do nothing.
    void ShowScene(SceneCode code, int param);
    void UnRegTouch();
    // A picture file or the atlas frame name + ".png", added to parent (the scene when
    // null) at z and placed at position (parent's points). Null, adding nothing, when missing.
    plat::Sprite* AddSprite(const char* name, const plat::Point& position, plat::Node* parent,
                            int z);
    // The scene's background picture, added to the scene at z 0 and position (scene points),
    // drawn over the whole window on screens of another shape. Null when missing.
    plat::Sprite* AddBackground(const char* name, const plat::Point& position);
    // A button in the scene's menu (z 1000) at position (scene points); null when its
    // images are missing. target is not owned and must outlive the button.
    template <class T>
    CMenuItemFrame* AddMenuItem(const char* name, T* target, void (T::*handler)(plat::Ref*),
                                const plat::Point& position, int imageCount) {
        return AddToMenu(CMenuItemFrame::itemFromNormalFrame(name, target, handler, imageCount),
                         position);
    }
    // True for names ending in ".png" or ".jpg" (case-sensitive): picture files.
    bool IsPngFileName(const char* name) const;

protected:
    bool ended = false;
    // Not owned.
    CSceneCallBack* callBack;
    // A child of the scene (the child list holds it).
    plat::Menu* menu = nullptr;
    bool touchRegistered;

private:
    CMenuItemFrame* AddToMenu(CMenuItemFrame* item, const plat::Point& position);
};
