#pragma once

#include <SDL.h>

#include <functional>
#include <utility>

#include "CoreDriver.h"

namespace driver {

// The left mouse button as touch 0 of the game: pressing begins it, moving while pressed
// moves it, releasing ends it, and cancel() ends a held one when the game goes away. The
// wheel goes to the game at the pointer.
class MouseTouch {
public:
    // Window points to the drawable's pixels, which differ on high-density displays.
    using ToPixels = std::function<void(float x, float y, float& px, float& py)>;

    explicit MouseTouch(ToPixels toPixels) : toPixels_(std::move(toPixels)) {}

    // Whether the event was a mouse button or motion event, handled or not.
    bool handle(const SDL_Event& e, CoreDriver& core) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT || down_) return true;
                down_ = true;
                return report(core, &CoreDriver::touchBegan, e.button.x, e.button.y);
            case SDL_MOUSEMOTION:
                if (!down_) return true;
                return report(core, &CoreDriver::touchMoved, e.motion.x, e.motion.y);
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || !down_) return true;
                down_ = false;
                return report(core, &CoreDriver::touchEnded, e.button.x, e.button.y);
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                float px = 0, py = 0;
                toPixels_(float(x), float(y), px, py);
                const float steps =
                    float(e.wheel.y) * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
                core.wheel(px, py, steps);
                return true;
            }
            default:
                return false;
        }
    }

    void cancel(CoreDriver& core) {
        if (!down_) return;
        down_ = false;
        report(core, &CoreDriver::touchCancelled, lastX_, lastY_);
    }

private:
    bool report(CoreDriver& core, void (CoreDriver::*touch)(int, float, float), float x, float y) {
        lastX_ = x, lastY_ = y;
        float px = 0, py = 0;
        toPixels_(x, y, px, py);
        (core.*touch)(0, px, py);
        return true;
    }

    ToPixels toPixels_;
    bool down_ = false;
    float lastX_ = 0, lastY_ = 0;
};

}  // namespace driver
