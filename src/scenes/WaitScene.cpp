#include "scenes/WaitScene.h"

#include <cmath>
#include <utility>

#include "plat/graph/ColorLayer.h"
#include "plat/graph/Sprite.h"
#include "shell/Enviroment.h"
#include "shell/GameWorld.h"

CWaitScene* CWaitScene::create(std::function<void()> show) {
    auto* scene = new CWaitScene(std::move(show));
    scene->autorelease();
    return scene;
}

CWaitScene::CWaitScene(std::function<void()> showScene) : show(std::move(showScene)) {
    // The main menu's files are always there when this one shows.
    if (plat::Sprite* background = plat::Sprite::create("main_background.jpg")) {
        background->setPosition(PointByEnv(160, 240));
        // As every scene's background: the whole window, bars included.
        background->setCoversSurface(true);
        addChild(background, 0);
    }
    addSpinner();
    scheduleUpdate();
}

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

void CWaitScene::addSpinner() {
    const float radius = float(ScaleByEnv(18));
    const float side = float(ScaleByEnv(6));
    const plat::Point centre = PointByEnv(160, 240);
    for (int i = 0; i < kDots; ++i) {
        const float angle = kPi / 2 - 2 * kPi * float(i) / kDots;
        plat::ColorLayer* dot = plat::ColorLayer::create(43, 58, 85, 255, side, side);
        dot->setPosition(centre.x + radius * std::cos(angle) - side / 2,
                         centre.y + radius * std::sin(angle) - side / 2);
        addChild(dot, 1);
        dots[i] = dot;
    }
    light(0);
}

// Clockwise: the boldest dot, then ever fainter ones behind it.
void CWaitScene::light(int first) {
    boldest = first;
    for (int i = 0; i < kDots; ++i) {
        const int behind = (first - i + kDots) % kDots;
        dots[i]->setOpacity(static_cast<std::uint8_t>(255 - behind * 200 / (kDots - 1)));
    }
}

void CWaitScene::update(float dt) {
    if (shown) return;
    if (!CGameWorld::Current().resourcesPending) {
        // Once: the scene it builds replaces this one only at the next frame.
        shown = true;
        show();
        return;
    }
    sinceStep += dt;
    if (sinceStep < kStepSeconds) return;
    sinceStep = 0;
    light((boldest + 1) % kDots);
}
