#include "play/jigsaw/PieceMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "plat/graph/ColorLayer.h"
#include "plat/graph/Node.h"
#include "plat/graph/Sprite.h"
#include "plat/render/Texture.h"
#include "play/jigsaw/JigsawSprite.h"
#include "shell/Enviroment.h"
#include "ui/Confetti.h"
#include "ui/Tween.h"

namespace Jigsaw {

namespace {

constexpr float kLiftSeconds = 0.1f;
constexpr float kSettleSeconds = 0.15f;
constexpr float kGlowSeconds = 0.4f;
constexpr float kSeamFadeSeconds = 0.6f;
constexpr float kDegreesPerRadian = 57.2957795f;

// Two dark copies of each piece, a little apart, make the shadow's edge soft.
struct ShadowLayer {
    float reach;  // of the full drop
    std::uint8_t opacity;
};
constexpr ShadowLayer kShadowLayers[] = {{0.5f, 80}, {1.0f, 60}};

// Where the shadow falls on screen: right and down, in scene points.
plat::Point ShadowDrop() { return plat::Point(float(ScaleByEnv(4)), float(-ScaleByEnv(6))); }

// A dark copy of piece in leader's own space, moved by drop (scene points).
plat::Sprite* ShadowOf(const JigsawSprite& piece, const JigsawSprite& leader,
                       const plat::Point& drop, std::uint8_t opacity) {
    plat::Sprite* copy =
        plat::Sprite::createWithTexture(piece.getTexture(), piece.getTextureRect());
    if (!copy) return nullptr;
    const plat::AffineTransform toLeader = leader.nodeToWorldTransform().inverted();
    const plat::AffineTransform within = toLeader * piece.nodeToWorldTransform();
    const plat::Point centre = piece.nodeToWorldTransform().apply(piece.getAnchorPointInPoints());
    copy->setAnchorPoint(piece.getAnchorPoint());
    copy->setPosition(toLeader.apply(centre + drop));
    copy->setScale(std::sqrt(within.a * within.a + within.b * within.b));
    copy->setRotation(-std::atan2(within.b, within.a) * kDegreesPerRadian);
    copy->setColor(plat::Color3B(0, 0, 0));
    copy->setOpacity(opacity);
    return copy;
}

// A piece's centre in the board's space.
plat::Point CentreOnBoard(const JigsawSprite& piece, const plat::Node& board) {
    return board.convertToNodeSpace(piece.convertToWorldSpace(piece.getAnchorPointInPoints()));
}

// A soft bright line of length along the side shared by two cells centred at a and b.
void AddSeamGlow(plat::Node& glow, const plat::Point& a, const plat::Point& b) {
    const plat::Point d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float degrees = -(std::atan2(d.y, d.x) * kDegreesPerRadian + 90);
    const struct {
        int thickness;
        std::uint8_t alpha;
    } strokes[] = {{9, 90}, {3, 230}};
    for (const auto& stroke : strokes) {
        plat::ColorLayer* line = plat::ColorLayer::create(255, 246, 210, stroke.alpha, length,
                                                          float(ScaleByEnv(stroke.thickness)));
        line->setAnchorPoint(plat::Point(0.5f, 0.5f));
        line->setPosition((a + b) * 0.5f);
        line->setRotation(degrees);
        glow.addChild(line);
    }
}

bool Contains(const std::vector<JigsawSprite*>& pieces, const JigsawSprite* piece) {
    return std::find(pieces.begin(), pieces.end(), piece) != pieces.end();
}

// Fades node out and then takes it off its parent.
void FadeAway(plat::Node* node, float seconds) {
    Tween::Fade(node, 0, seconds, [node] { node->removeFromParent(true); });
}

}  // namespace

void PieceMotion::Lift(JigsawSprite& leader) {
    Land();
    Settle(false);
    lifted = &leader;
    baseScale = leader.getScale();
    leader.GetAllSprites(liftedPieces);
    shadow = plat::Node::create();
    for (const ShadowLayer& layer : kShadowLayers) {
        for (const JigsawSprite* piece : liftedPieces) {
            if (plat::Sprite* copy =
                    ShadowOf(*piece, leader, ShadowDrop() * layer.reach, layer.opacity)) {
                shadow->addChild(copy);
            }
        }
    }
    // Below the leader and its members, above every other group.
    leader.addChild(shadow, -1);
    shadow->setOpacity(0);
    Tween::Fade(shadow, 255, kLiftSeconds);
    Tween::Scale(&leader, baseScale * kLiftScale, kLiftSeconds);
}

void PieceMotion::Land() {
    if (!lifted) return;
    Tween::Finish(lifted);
    lifted->setScale(baseScale);
}

void PieceMotion::Settle(bool joined) {
    if (!lifted) return;
    plat::Node* board = lifted->getParent();
    const JigsawSprite* joinedTo = lifted->GetParent();
    if (joined || !board) {
        shadow->removeFromParent(true);
    } else {
        // Handed to the board where it lies, so restacking the groups cannot stop its fade.
        plat::RefPtr<plat::Node> keep(shadow);
        const plat::Point origin = board->convertToNodeSpace(lifted->convertToWorldSpace({0, 0}));
        shadow->removeFromParent(true);
        shadow->setPosition(origin);
        shadow->setRotation(lifted->getRotation());
        shadow->setScale(lifted->getScale());
        board->addChild(shadow, -1);
        FadeAway(shadow, kSettleSeconds);
    }
    if (joined && joinedTo) Glow(*joinedTo);
    lifted = nullptr;
    shadow = nullptr;
    liftedPieces.clear();
}

void PieceMotion::Glow(const JigsawSprite& leader) {
    plat::Node* board = leader.getParent();
    if (!board) return;
    std::vector<JigsawSprite*> group;
    leader.GetAllSprites(group);
    plat::Node* glow = plat::Node::create();
    for (const JigsawSprite* a : liftedPieces) {
        for (const JigsawSprite* b : group) {
            if (Contains(liftedPieces, b)) continue;
            if (std::abs(a->GetX() - b->GetX()) + std::abs(a->GetY() - b->GetY()) != 1) continue;
            AddSeamGlow(*glow, CentreOnBoard(*a, *board), CentreOnBoard(*b, *board));
        }
    }
    if (glow->getChildrenCount() == 0) return;
    // On the board rather than on the group, so restacking the groups cannot stop its fade.
    board->addChild(glow, 0);
    FadeAway(glow, kGlowSeconds);
}

void PieceMotion::Celebrate(plat::Node& board, plat::Texture* picture, float side,
                            plat::Node& scene) {
    const plat::Point middle(board.getContentSize().width / 2, board.getContentSize().height / 2);
    if (plat::Sprite* whole = picture ? plat::Sprite::createWithTexture(picture) : nullptr) {
        whole->setPosition(middle);
        if (picture->pixelsWide() > 0) whole->setScale(side / float(picture->pixelsWide()));
        board.addChild(whole, 1);
        whole->setOpacity(0);
        Tween::Fade(whole, 255, kSeamFadeSeconds);
    }
    const plat::Point half(side / 2, side / 2);
    const plat::Point low = scene.convertToNodeSpace(board.convertToWorldSpace(middle - half));
    const plat::Point high = scene.convertToNodeSpace(board.convertToWorldSpace(middle + half));
    Confetti::Burst(&scene, plat::Rect(low.x, low.y, high.x - low.x, high.y - low.y), 0);
}

}  // namespace Jigsaw
