#include "ui/Confetti.h"

#include <algorithm>
#include <random>

#include "plat/graph/Actions.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Node.h"
#include "ui/Tween.h"

namespace Confetti {

namespace {

constexpr int kFlakes = 48;

struct Colour {
    std::uint8_t r, g, b;
};
constexpr Colour kColours[] = {{242, 80, 86},  {255, 196, 58},  {80, 200, 120},
                               {64, 160, 240}, {190, 110, 230}, {255, 255, 255}};

float Between(std::minstd_rand& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

// One flake: out from the middle and up a little, then down past where it started, turning
// and fading out over its last part.
void AddFlake(plat::Node* burst, const plat::Rect& area, std::minstd_rand& random, int index) {
    const float unit = std::max(area.size.width, area.size.height) / 100;
    const Colour& colour = kColours[index % (sizeof kColours / sizeof kColours[0])];
    auto* flake = plat::ColorLayer::create(colour.r, colour.g, colour.b, 255, unit * 2.4f,
                                           unit * Between(random, 1.0f, 1.6f));
    flake->setAnchorPoint(plat::Point(0.5f, 0.5f));
    const plat::Point middle((area.minX() + area.maxX()) / 2,
                             (area.minY() + area.maxY()) / 2 + area.size.height / 8);
    flake->setPosition(middle);
    flake->setRotation(Between(random, 0, 360));
    burst->addChild(flake);

    // Every point of the path keeps the whole flake, however it is turned, over the area: on a
    // board as wide as the screen a flake past its edge would be cut off there.
    const float reach = unit * 1.5f;
    const auto inside = [&](float x, float y) {
        return plat::Point(std::clamp(x, area.minX() + reach, area.maxX() - reach),
                           std::clamp(y, area.minY() + reach, area.maxY() - reach));
    };
    const float spread = std::max(0.0f, area.size.width / 2 - reach) * 0.9f;
    const plat::Point out = inside(middle.x + Between(random, -1.0f, 1.0f) * spread,
                                   middle.y + Between(random, 0.0f, 0.35f) * area.size.height);
    const plat::Point down = inside(out.x + Between(random, -0.1f, 0.1f) * area.size.width,
                                    out.y - Between(random, 0.45f, 0.8f) * area.size.height);
    const float flight = Between(random, 0.35f, 0.5f);
    const float fall = kSeconds - flight;
    flake->runAction(
        plat::Sequence::create(plat::EaseOut::create(plat::MoveTo::create(flight, out)),
                               plat::MoveTo::create(fall, down)));
    flake->runAction(
        plat::RotateTo::create(kSeconds, flake->getRotation() + Between(random, -170, 170)));
    flake->runAction(plat::Sequence::create(plat::DelayTime::create(kSeconds * 0.55f),
                                            plat::FadeTo::create(kSeconds * 0.45f, 0)));
}

}  // namespace

void Burst(plat::Node* parent, const plat::Rect& area, int zOrder) {
    if (!parent || !Tween::Enabled()) return;
    plat::Node* burst = plat::Node::create();
    parent->addChild(burst, zOrder);
    std::minstd_rand random(19);
    for (int k = 0; k < kFlakes; ++k) AddFlake(burst, area, random, k);
    burst->runAction(
        plat::Sequence::create(plat::DelayTime::create(kSeconds),
                               plat::CallFunc::create([burst] { burst->removeFromParent(); })));
}

}  // namespace Confetti
