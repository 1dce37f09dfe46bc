// A sprite that did not change hands the renderer the call it worked out the frame before,
// nodes that did not move keep their world transform, and a node with many children drawn
// hands over the calls of its unchanged subtree at once. Whatever change reaches a sprite, from
// itself, an ancestor, a sibling, its texture or the view, the next frame must show what a
// scene built already changed shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GraphFixture.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/render/Texture.h"

using namespace graphtest;

namespace {

// outer (a bare node) holds inner, which holds the sprite and a colour layer; holder is a bare
// node that starts empty and extra a sprite not yet in the scene (held here until it joins). The
// scene, outer and inner each draw a row of small grey fillers too, enough for each to keep its
// subtree's calls; outer's first filler lies on the sprite, drawn above it.
struct Tree {
    plat::Node* outer;
    plat::Node* inner;
    plat::Sprite* sprite;
    plat::Node* holder;
    plat::RefPtr<plat::Sprite> extra;
    plat::ColorLayer* layer;
    std::vector<plat::Sprite*> outerFillers, innerFillers;
};

constexpr int kFillers = 9;

class KeptDrawTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        texture_ = plat::RefPtr<plat::Texture>(plat::Texture::create());
        other_ = plat::RefPtr<plat::Texture>(plat::Texture::create());
    }

    // A new surface, with both textures filled on its device.
    void useFreshSurface() {
        useSurface(120, 120, 120, 120);
        ASSERT_TRUE(texture_->initWithData(quadrants(16, 16).data(), 4, 16, 16));
        const std::vector<unsigned char> grey(16 * 16 * 4, 160);
        ASSERT_TRUE(other_->initWithData(grey.data(), 4, 16, 16));
    }

    Tree build() {
        plat::Scene* scene = plat::Scene::create();
        Tree t{plat::Node::create(),
               plat::Node::create(),
               plat::Sprite::createWithTexture(texture_.get()),
               plat::Node::create(),
               plat::RefPtr<plat::Sprite>(plat::Sprite::createWithTexture(texture_.get())),
               plat::ColorLayer::create(200, 40, 40, 255, 6, 6),
               {},
               {}};
        t.outer->setPosition(40, 50);
        t.inner->setPosition(10, 5);
        t.sprite->setScale(2);
        t.inner->addChild(t.sprite);
        t.layer->setPosition(-6, -6);
        t.inner->addChild(t.layer);
        t.outer->addChild(t.inner);
        scene->addChild(t.outer);
        scene->addChild(t.holder);
        // Rows in world points: outer's along the top, inner's along the bottom, the scene's
        // up the right side.
        for (int i = 0; i < kFillers; ++i) {
            t.outerFillers.push_back(filler(t.outer, -32 + 12 * float(i), 58));
            t.innerFillers.push_back(filler(t.inner, -42 + 12 * float(i), -47));
            filler(scene, 112, 8 + 12 * float(i));
        }
        t.outerFillers.front()->setPosition(10, 5);
        t.outerFillers.front()->setScale(1);
        t.extra->setPosition(90, 90);
        plat::Director::instance().runWithScene(scene);
        return t;
    }

    plat::Sprite* filler(plat::Node* parent, float x, float y) {
        plat::Sprite* filler = plat::Sprite::createWithTexture(other_.get());
        filler->setPosition(x, y);
        filler->setScale(0.5f);
        parent->addChild(filler);
        return filler;
    }

    plat::RefPtr<plat::Texture> texture_, other_;
};

}  // namespace

TEST_F(KeptDrawTest, EveryChangeThatReachesASpriteShowsInTheNextFrame) {
    using Frame = std::function<void()>;
    const struct Case {
        std::string what;
        // Makes the change; frame draws a frame in between where the case needs one.
        std::function<void(Tree&, const Frame& frame)> change;
    } cases[] = {
        {"the outer node moves", [](Tree& t, const Frame&) { t.outer->setPosition(60, 40); }},
        {"the inner node turns", [](Tree& t, const Frame&) { t.inner->setRotation(90); }},
        {"the outer node fades", [](Tree& t, const Frame&) { t.outer->setOpacity(100); }},
        {"the sprite is tinted",
         [](Tree& t, const Frame&) { t.sprite->setColor(plat::Color3B(255, 0, 0)); }},
        {"the sprite shows another rectangle",
         [](Tree& t, const Frame&) { t.sprite->setTextureRect(plat::Rect(8, 0, 8, 16)); }},
        {"the sprite shows another texture",
         [this](Tree& t, const Frame&) { t.sprite->setTexture(other_.get()); }},
        // A read clears the node's own cached transform before any frame sees the move.
        {"the sprite moves and its box is read at once",
         [](Tree& t, const Frame&) {
             t.sprite->setPosition(20, 20);
             (void)t.sprite->boundingBox();
         }},
        {"the outer node moves while the inner one is hidden",
         [](Tree& t, const Frame& frame) {
             t.inner->setVisible(false);
             frame();
             t.outer->setPosition(70, 30);
             frame();
             t.inner->setVisible(true);
         }},
        {"the sprite moves while faded out",
         [](Tree& t, const Frame& frame) {
             t.sprite->setOpacity(0);
             frame();
             t.sprite->setPosition(-20, 30);
             frame();
             t.sprite->setOpacity(255);
         }},
        {"the texture is refilled in place",
         [this](Tree&, const Frame&) {
             const std::vector<unsigned char> light(16 * 16 * 4, 220);
             ASSERT_TRUE(texture_->initWithData(light.data(), 4, 16, 16));
         }},
        {"the view shows a smaller design area",
         [this](Tree&, const Frame&) { view_.setDesignResolutionSize(100, 100); }},
        {"a sprite joins an empty node drawn before",
         [](Tree& t, const Frame&) { t.holder->addChild(t.extra.get()); }},
        {"a sprite joins the outer node",
         [](Tree& t, const Frame&) {
             t.extra->setPosition(20, 20);
             t.outer->addChild(t.extra.get());
         }},
        {"the inner node is raised above outer's fillers",
         [](Tree& t, const Frame&) { t.inner->setZOrder(1); }},
        {"outer's filler on the sprite is drawn below the others",
         [](Tree& t, const Frame&) { t.outerFillers.front()->setZOrder(-1); }},
        {"a filler of the inner node is taken away",
         [](Tree& t, const Frame&) { t.innerFillers[4]->removeFromParent(); }},
        {"a filler of the inner node is hidden",
         [](Tree& t, const Frame&) { t.innerFillers[2]->setVisible(false); }},
        {"a filler deep below moves after a frame in which another did",
         [](Tree& t, const Frame& frame) {
             t.innerFillers[1]->setPosition(-30, -40);
             frame();
             t.innerFillers[7]->setPosition(-20, -30);
         }},
        {"the colour layer deep below changes colour",
         [](Tree& t, const Frame&) { t.layer->setColor(plat::Color3B(40, 200, 40)); }},
        {"the inner node moves into the holder",
         [](Tree& t, const Frame&) {
             plat::RefPtr<plat::Node> keep(t.inner);
             t.inner->removeFromParent(false);
             t.holder->addChild(t.inner);
         }},
        {"the inner node is hidden and the sprite turns, then it shows again",
         [](Tree& t, const Frame& frame) {
             t.inner->setVisible(false);
             frame();
             t.sprite->setRotation(90);
             frame();
             t.inner->setVisible(true);
         }},
    };
    plat::Director::instance().setDrawEveryFrame(true);
    for (const Case& c : cases) {
        useFreshSurface();
        Tree kept = build();
        frame();
        frame();
        EXPECT_GT(plat::Director::instance().getRenderer().takenOverCount(), 0u)
            << c.what << ": no subtree handed over its calls";
        const std::vector<unsigned char> before = pixels_;
        c.change(kept, [this] { frame(); });
        frame();
        const std::vector<unsigned char> changed = pixels_;

        useFreshSurface();
        Tree fresh = build();
        c.change(fresh, [] {});
        frame();
        EXPECT_FALSE(changed == before) << c.what << ": the change does not show";
        EXPECT_TRUE(changed == pixels_) << c.what << ": the frame differs from a fresh scene's";
    }
    plat::Director::instance().setDrawEveryFrame(false);
}
