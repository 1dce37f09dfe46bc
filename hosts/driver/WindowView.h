#pragma once

#include <SDL.h>

#include <algorithm>

#include "plat/graph/Director.h"
#include "plat/graph/View.h"

// What the hosts that draw into an SDL window share about its size.
namespace driver {

// Window points to the renderer's pixels (they differ on high-density displays).
inline void WindowToPixels(SDL_Window* window, SDL_Renderer* renderer, float x, float y, float& px,
                           float& py) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &dw, &dh);
    px = x * dw / std::max(ww, 1);
    py = y * dh / std::max(wh, 1);
}

// After the window changed size: the game's view takes the renderer's new size.
inline void FitViewToRenderer(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (plat::View* view = plat::Director::instance().getView()) {
        view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    }
}

}  // namespace driver
