/*
 * Draws the bevel into a picture's pixels and shows a tile's state through child layers, scaling
 * and z-order. Bevel has to run before the picture becomes a texture. Lift and Settle form a pair
 * around a drag, linked by a tagged shadow, and Finish ends what they leave running, so it belongs
 * before the next grab.
 */
#include "play/TileLook.h"

#include <algorithm>

#include "plat/graph/Actions.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Sprite.h"
#include "plat/media/Image.h"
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

// The edge is a 64th of the shorter side, at least 1 pixel: a 200 x 130 tile gets 2. Tiles under 4
// pixels either way stay plain.
void Bevel(plat::Image& picture, int left, int top, int width, int height) {
    unsigned char* pixels = picture.getData();
    if (!pixels || width < 4 || height < 4) return;
    const int stride = picture.getWidth() * picture.bytesPerPixel();
    const int edge = std::max(1, std::min(width, height) / 64);
    for (int y = top; y < top + height && y < picture.getHeight(); ++y) {
        for (int x = left; x < left + width && x < picture.getWidth(); ++x) {
            const int fromLeft = x - left, fromTop = y - top;
            const int fromRight = left + width - 1 - x, fromBottom = top + height - 1 - y;
            // Dark wins where the edges meet, so the top right and bottom left corners are dark.
            const bool dark = fromRight < edge || fromBottom < edge;
            const bool light = !dark && (fromLeft < edge || fromTop < edge);
            if (!dark && !light) continue;
            unsigned char* p = pixels + y * stride + x * picture.bytesPerPixel();
            // Only the first three bytes change, leaving any alpha alone. A value of 200 becomes
            // 120 when dark, 222 when light.
            for (int c = 0; c < 3; ++c) p[c] = dark ? p[c] * 3 / 5 : p[c] + (255 - p[c]) * 2 / 5;
        }
    }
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
    // A tile lifted again before it settles keeps its one shadow instead of stacking a second.
    if (!tile->getChildByTag(kShadowTag)) {
        plat::Node* shadow = plat::Node::create();
        // Three growing, faint layers stack into a shadow dark in the middle, soft at the rim.
        for (int k = 0; k < 3; ++k) {
            // With a drop of 4 the layers grow by 0, 2 and 4 on each side, all around the same
            // centre.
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
    // Without tweens there is no glide to wait for, so the z-order changes at once.
    if (!Tween::Enabled()) {
        tile->setZOrder(zOrder);
        return;
    }
    plat::Action* landing =
        plat::Sequence::create(plat::DelayTime::create(Tween::kGlideSeconds),
                               plat::CallFunc::create([tile, zOrder] { tile->setZOrder(zOrder); }));
    landing->setTag(kLandingTag);
    tile->runAction(landing);
}

void Finish(plat::Sprite* tile) {
    if (!tile) return;
    Tween::Finish(tile);
    // Runs the pending z-order change now; left waiting, it could lower a tile that has been
    // grabbed again.
    tile->finishActionsByTag(kLandingTag);
}

void Highlight(plat::Sprite* tile) {
    if (!tile || !Tween::Enabled()) return;
    const plat::Size size = tile->getContentSize();
    plat::ColorLayer* flash =
        AddLayer(tile, 255, 150, plat::Rect(0, 0, size.width, size.height), 2);
    // The flash removes itself once faded, so repeated highlights leave no layers on the tile.
    Tween::Fade(flash, 0, 0.35f, [flash] { flash->removeFromParent(); });
    Tween::Pulse(tile, 1.06f, 0.25f);
}

}  // namespace TileLook
