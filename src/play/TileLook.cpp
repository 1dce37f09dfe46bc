#include "play/TileLook.h"

#include <algorithm>

#include "plat/graph/Actions.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Sprite.h"
#include "shell/Enviroment.h"
#include "ui/Tween.h"

namespace TileLook {

namespace {

constexpr int kShadowTag = 0x7e51;
constexpr int kLandingTag = 0x7e52;
constexpr float kLiftSeconds = 0.08f;

plat::ColorLayer* AddLayer(plat::Node* parent, std::uint8_t grey, std::uint8_t alpha,
                           const plat::Rect& rect, int zOrder) {
    auto* layer =
        plat::ColorLayer::create(grey, grey, grey, alpha, rect.size.width, rect.size.height);
    layer->setPosition(rect.origin);
    parent->addChild(layer, zOrder);
    return layer;
}

}  // namespace

void AddBevel(plat::Sprite* tile) {
    if (!tile) return;
    const plat::Size size = tile->getContentSize();
    const float edge = float(std::max(1, ScaleByEnv(1)));
    // Above the picture and anything else the tile carries, such as its number.
    const int z = 1;
    AddLayer(tile, 255, 140, plat::Rect(0, size.height - edge, size.width, edge), z);
    AddLayer(tile, 255, 140, plat::Rect(0, 0, edge, size.height - edge), z);
    AddLayer(tile, 0, 150, plat::Rect(edge, 0, size.width - edge, edge), z);
    AddLayer(tile, 0, 150, plat::Rect(size.width - edge, edge, edge, size.height - 2 * edge), z);
}

void AddBadge(plat::Node* number) {
    if (!number) return;
    const plat::Size size = number->getContentSize();
    const float pad = float(ScaleByEnv(3));
    // Behind the digits: negative z draws before the parent.
    AddLayer(number, 20, 170, plat::Rect(-pad, -pad / 2, size.width + 2 * pad, size.height + pad),
             -1);
}

void Lift(plat::Sprite* tile) {
    if (!tile) return;
    const plat::Size size = tile->getContentSize();
    const float drop = float(ScaleByEnv(4));
    if (!tile->getChildByTag(kShadowTag)) {
        plat::Node* shadow = plat::Node::create();
        // Three growing, faint layers stack into a shadow dark in the middle, soft at the rim.
        for (int k = 0; k < 3; ++k) {
            const float grow = drop * float(k) / 2;
            AddLayer(shadow, 0, 60,
                     plat::Rect(drop - grow, -drop - grow, size.width + 2 * grow,
                                size.height + 2 * grow),
                     0);
        }
        tile->addChild(shadow, -1, kShadowTag);
    }
    Tween::Scale(tile, kLiftScale, kLiftSeconds);
}

void Settle(plat::Sprite* tile, int zOrder) {
    if (!tile) return;
    tile->removeChildByTag(kShadowTag);
    Tween::Scale(tile, 1, kLiftSeconds);
    if (!Tween::Enabled()) {
        tile->setZOrder(zOrder);
        return;
    }
    plat::Action* landing = plat::Sequence::create(
        plat::DelayTime::create(Tween::kGlideSeconds),
        plat::CallFunc::create([tile, zOrder] { tile->setZOrder(zOrder); }));
    landing->setTag(kLandingTag);
    tile->runAction(landing);
}

void Finish(plat::Sprite* tile) {
    if (!tile) return;
    Tween::Finish(tile);
    tile->finishActionsByTag(kLandingTag);
}

void Highlight(plat::Sprite* tile) {
    if (!tile || !Tween::Enabled()) return;
    const plat::Size size = tile->getContentSize();
    plat::ColorLayer* flash =
        AddLayer(tile, 255, 150, plat::Rect(0, 0, size.width, size.height), 2);
    Tween::Fade(flash, 0, 0.35f, [flash] { flash->removeFromParent(); });
    Tween::Pulse(tile, 1.06f, 0.25f);
}

}  // namespace TileLook
