// Counts heap allocations made through operator new while frames of a busy scene
// run: once everything exists, a frame should allocate nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "GraphFixture.h"
#include "plat/graph/Actions.h"
#include "plat/graph/AtlasLabel.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/TextLabel.h"
#include "plat/render/Texture.h"

namespace {
// The replaced operator new serves the whole test binary, so this flag limits the tally to the
// measured frames. Both values are atomic because other threads may allocate as well.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// malloc(0) may return null, which would look like a failure here, so a request for zero bytes
// asks for one.
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC cannot see that this operator new and these deletes are a pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace graphtest;

namespace {

// Turns 90 degrees per second, so the sprites below it change their place in the world with each
// frame.
struct Spinner : plat::Node {
    void update(float dt) override { setRotation(getRotation() + 90 * dt); }
};

}  // namespace

class SteadyFrameTest : public GraphTest {};

TEST_F(SteadyFrameTest, FramesOfARunningSceneAllocateNothing) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::instance().runWithScene(scene);
    const std::vector<unsigned char> rgba = quadrants(32, 32);
    plat::Texture* texture = plat::Texture::create();
    ASSERT_TRUE(texture->initWithData(rgba.data(), 4, 32, 32));
    scene->addChild(plat::ColorLayer::create(10, 20, 30, 200, 320, 480), -1);
    auto* spinner = new Spinner();
    scene->addChild(spinner);
    // The scene holds the node after addChild, so the reference that came with new is given up.
    spinner->release();
    spinner->scheduleUpdate();
    for (int i = 0; i < 20; ++i) {
        plat::Sprite* sprite = plat::Sprite::createWithTexture(texture, plat::Rect(0, 0, 16, 16));
        sprite->setPosition(20 + 14 * float(i), 100 + 5 * float(i));
        sprite->setRotation(float(i) * 17);
        // i = 0, 3, ... 18 get 1.5, which is 7 of the 20 sprites.
        sprite->setScaleX(i % 3 ? 1.0f : 1.5f);  // some go through geometry
        spinner->addChild(sprite, i % 4);
    }
    const std::string map =
        writePng("digits.png", 40, 60, std::vector<unsigned char>(40 * 60 * 4, 255));
    plat::AtlasLabel* digits = plat::AtlasLabel::create("12:34", map, 10, 20, '.');
    ASSERT_NE(digits, nullptr);
    scene->addChild(digits);
    plat::TextLabel* text = plat::TextLabel::create("steady", "Arial", 16);
    ASSERT_NE(text, nullptr);
    text->setPosition(160, 400);
    scene->addChild(text);
    // The actions last 100 seconds each, far beyond the half second or so that is run, so none
    // finishes while allocations are counted.
    text->runAction(plat::MoveTo::create(100, plat::Point(160, 10)));
    digits->runAction(plat::Sequence::create(plat::FadeOut::create(50), plat::FadeIn::create(50)));
    // Three uncounted frames let buffers and caches that fill on first use reach their size.
    for (int i = 0; i < 3; ++i) plat::Director::instance().mainLoop(1 / 60.0f);

    allocations = 0;
    counting = true;
    for (int i = 0; i < 30; ++i) plat::Director::instance().mainLoop(1 / 60.0f);
    // Counting stops before the checks, whose own allocations would otherwise be added.
    counting = false;
    EXPECT_EQ(allocations, 0);
    // These two show that the counted frames did real work: a scene standing still would also
    // allocate nothing.
    EXPECT_GT(spinner->getRotation(), 0);
    EXPECT_LT(text->getPosition().y, 400);
}
