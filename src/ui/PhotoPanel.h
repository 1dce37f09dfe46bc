#pragma once

#include <string>

#include "plat/graph/Node.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/input/TargetedTouchDelegate.h"

namespace plat {
class Menu;
class Scene;
class TextLabel;
}  // namespace plat
class CProgressBar;

// The box over the running scene while the host makes a picture package of the player's
// photos: the progress with the photo in work, the question whether to replace an installed
// package of the same name, and the outcome with "Ok". It takes every touch and the back
// key from the scene below while it is shown.
//
// Lifetime: the running scene holds it (z 1002); it removes itself when "Ok" is pressed or
// the question answered. At most one exists; Current() finds it.
class CPhotoPanel : public plat::Node,
                    public plat::TargetedTouchDelegate,
                    public plat::KeyNotifier {
public:
    // The panel, made over the running scene when there is none; null without a scene.
    static CPhotoPanel* Show();
    // The panel shown, or null.
    static CPhotoPanel* Current();
    // Moves the panel shown (if any) onto scene, the scene about to replace the running one,
    // so the packing stays in view while the player goes elsewhere.
    static void MoveTo(plat::Scene* scene);
    ~CPhotoPanel() override;

    // Photo done + 1 of total is being packed into the package name.
    void SetProgress(const std::string& name, int done, int total, const std::string& file);
    // Asks whether the package name should be replaced; the answer goes to the host as
    // hostcmd::kPhotos and closes the panel.
    void AskReplace(const std::string& name);
    // The outcome in two lines, with "Ok", which closes the panel and then calls onOk
    // (may be null).
    void SetOutcome(const std::string& title, const std::string& detail, void (*onOk)());

    bool touchBegan(plat::Touch* touch) override;
    bool onKeyDown(int key) override;

    // The two lines shown; empty where a line is missing.
    std::string GetTitle() const;
    std::string GetDetail() const;

private:
    CPhotoPanel();
    void SetButtons(const char* first, const char* second);
    void OnOk(plat::Ref*);
    void OnReplace(plat::Ref*);
    void OnKeep(plat::Ref*);
    void Answer(const char* answer);
    void Close();
    void Remove();

    // Children of the panel; null when a frame is missing.
    plat::TextLabel* title = nullptr;
    plat::TextLabel* detail = nullptr;
    CProgressBar* bar = nullptr;
    plat::Menu* menu = nullptr;
    void (*afterOk)() = nullptr;
    int barMaximum = 0;
    bool asking = false;
    bool closing = false;
};
