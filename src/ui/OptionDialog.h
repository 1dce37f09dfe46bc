#pragma once

#include <cmath>

#include "state/GOptions.h"
#include "ui/MessageBox.h"

// The options box: one "Ok" button and two marks that switch the music and the sound
// effects. The options are saved when the box has faded out; the result is always 1.
// Lifetime as for CMessageBox.
template <class Callback>
class COptionDialog : public CMessageBox<Callback> {
    using Box = CMessageBox<Callback>;

public:
    COptionDialog(plat::Node* parentNode, Callback owner)
        : Box("optiondialog", "Ok", nullptr, parentNode, owner) {
        const float h = this->backgroundRect.size.height;
        if (this->button1)
            this->button1->setPosition(plat::Point(0, float(this->marginY) - h * 0.5f));
        musicMark = this->AddSprite("option_choose", PointByEnv(242, 150));
        soundMark = this->AddSprite("option_choose", PointByEnv(242, 105));
        CGOptions* options = CGOptions::Instance();
        if (musicMark) musicMark->setVisible(options->GetMusic());
        if (soundMark) soundMark->setVisible(options->GetSoundFx());
    }

    void OnHide() override { CGOptions::Instance()->Save(); }

    // A touch on a mark (shown or not) switches its option and is taken; any other touch
    // follows the box's rules.
    bool touchBegan(plat::Touch* touch) override {
        const plat::Point p = Box::ToBoxPoint(touch);
        CGOptions* options = CGOptions::Instance();
        if (IsOnMark(musicMark, p)) {
            CAudio::Instance()->ButtonClick();
            options->ToggleMusic();
            musicMark->setVisible(options->GetMusic());
            return true;
        }
        if (IsOnMark(soundMark, p)) {
            CAudio::Instance()->ButtonClick();
            options->ToggleSoundFx();
            soundMark->setVisible(options->GetSoundFx());
            return true;
        }
        return Box::touchBegan(touch);
    }

protected:
    // Children of the box; null when the frame is missing.
    plat::Sprite* soundMark = nullptr;
    plat::Sprite* musicMark = nullptr;

private:
    // The mark's size centred on its position, edges included.
    static bool IsOnMark(const plat::Sprite* mark, const plat::Point& p) {
        if (!mark) return false;
        const plat::Point& centre = mark->getPosition();
        const plat::Size& size = mark->getContentSize();
        return std::fabs(p.x - centre.x) <= size.width / 2 &&
               std::fabs(p.y - centre.y) <= size.height / 2;
    }
};
