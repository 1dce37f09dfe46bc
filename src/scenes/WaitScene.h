#pragma once

#include <array>
#include <functional>

#include "plat/graph/Scene.h"

namespace plat {
class ColorLayer;
}

// Shown instead of a scene whose files the host is still fetching (a page that fetches most
// of its resources after the main menu): the main menu's background with a spinner, until
// the host reports the files in place; then `show` runs once, and builds the scene that waited.
class CWaitScene : public plat::Scene {
public:
    // Autoreleased.
    static CWaitScene* create(std::function<void()> show);

    void update(float dt) override;

    // The spinner's dark dots over the sky: the boldest moves on clockwise every kStepSeconds.
    static constexpr int kDots = 8;
    static constexpr float kStepSeconds = 1.0f / 12;

private:
    explicit CWaitScene(std::function<void()> show);
    void addSpinner();
    void light(int boldest);

    std::function<void()> show;
    std::array<plat::ColorLayer*, kDots> dots{};
    int boldest = 0;
    float sinceStep = 0;
    bool shown = false;
};
