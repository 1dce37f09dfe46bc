// Frames drawn through the software renderer's snapshot of their unchanged beginning must be
// the very frames drawn call by call, whatever changes between them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GraphFixture.h"
#include "plat/graph/ColorLayer.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/Texture.h"

using namespace graphtest;

namespace {

constexpr int kSprites = 24;
// The sprites from this one on lie in a group node of their own, which keeps what it draws.
constexpr int kGroupFrom = 16;

// Half-transparent stripes, so overlapping sprites blend and any change of order or of
// composition shows in the pixels.
std::vector<unsigned char> stripes(int side, int shift) {
    std::vector<unsigned char> rgba(std::size_t(side) * std::size_t(side) * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            unsigned char* p = &rgba[(std::size_t(y) * std::size_t(side) + std::size_t(x)) * 4];
            p[0] = static_cast<unsigned char>((x * 9 + shift) % 256);
            p[1] = static_cast<unsigned char>((y * 7 + shift) % 256);
            p[2] = static_cast<unsigned char>(((x + y) * 5) % 256);
            p[3] = static_cast<unsigned char>((x / 4 + y / 4) % 2 ? 255 : 90 + shift % 60);
        }
    return rgba;
}

class FrameSnapshotTest : public GraphTest {
protected:
    // A board under kSprites overlapping sprites of one texture, turned and scaled a little,
    // with a background that reaches the bars beside the design area below them and another
    // such picture halfway up, so the frame changes its clip between its draws. The last
    // sprites are children of a bare group node.
    void build() {
        scene_ = plat::Scene::create();
        plat::Director::instance().runWithScene(scene_);
        plat::Director::instance().setDrawEveryFrame(true);
        texture_ = plat::RefPtr<plat::Texture>(plat::Texture::create());
        ASSERT_TRUE(texture_->initWithData(stripes(32, 0).data(), 4, 32, 32));
        scene_->addChild(coverOfBars(150, 240));
        scene_->addChild(plat::ColorLayer::create(40, 60, 80, 255, 300, 480));
        sprites_.clear();
        for (int i = 0; i < kSprites; ++i) {
            if (i == kSprites / 2) {
                middleCover_ = coverOfBars(120, 200);
                scene_->addChild(middleCover_);
            }
            if (i == kGroupFrom) {
                group_ = plat::Node::create();
                scene_->addChild(group_);
            }
            plat::Sprite* sprite = plat::Sprite::createWithTexture(texture_.get());
            sprite->setPosition(30 + 10 * float(i), 40 + 15 * float(i % 9));
            sprite->setRotation(float(90 * (i % 4)));
            sprite->setScale(i % 3 ? 1.0f : 1.5f);
            (i < kGroupFrom ? static_cast<plat::Node*>(scene_) : group_)->addChild(sprite);
            sprites_.push_back(sprite);
        }
    }

    plat::Sprite* coverOfBars(float x, float y) {
        plat::Sprite* cover = plat::Sprite::createWithTexture(texture_.get());
        cover->setPosition(x, y);
        cover->setCoversSurface(true);
        return cover;
    }

    plat::Renderer& renderer() { return plat::Director::instance().getRenderer(); }

    // The scene drawn into a picture of the output's size, as a cross-fade takes one, read back.
    std::vector<unsigned char> picture() {
        plat::RefPtr<plat::Texture> target =
            plat::RefPtr<plat::Texture>::adopt(new plat::Texture());
        std::vector<unsigned char> rgba(std::size_t(surfaceWidth_) * std::size_t(surfaceHeight_) *
                                        4);
        if (!target->initOpaqueRenderTarget(surfaceWidth_, surfaceHeight_) ||
            !renderer().beginPicture(*target, &view_)) {
            ADD_FAILURE() << "no picture";
            return rgba;
        }
        scene_->visit(renderer(), plat::AffineTransform::identity(), 1.0f);
        renderer().endPicture();
        SDL_Renderer* device = plat::RenderDevice::renderer();
        SDL_SetRenderTarget(device, target->deviceTexture());
        EXPECT_EQ(SDL_RenderReadPixels(device, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                       surfaceWidth_ * 4),
                  0);
        SDL_SetRenderTarget(device, nullptr);
        return rgba;
    }

    plat::Scene* scene_ = nullptr;
    plat::RefPtr<plat::Texture> texture_;
    plat::Sprite* middleCover_ = nullptr;
    plat::Node* group_ = nullptr;
    std::vector<plat::Sprite*> sprites_;
};

}  // namespace

TEST_F(FrameSnapshotTest, FramesMatchTheFramesDrawnCallByCall) {
    // The calls of a frame: the clip of the design area, each cover (its picture between a clip
    // of the whole output and the design area's clip again), the board's fill, every sprite.
    const int all = 1 + 3 + 1 + 3 + kSprites;
    // What comes before the middle cover's picture, which ends on the whole output's clip.
    const int belowMiddleCover = 1 + 3 + 1 + kSprites / 2 + 1;
    const struct Step {
        std::string what;
        std::function<void()> change;
        // Calls the frame must take from the snapshot; -1: any count.
        int reused;
    } steps[] = {
        {"first frame", [] {}, 0},
        {"the same frame again", [] {}, all},
        // Halfway over the bar beside the design area, where its clip must hide it.
        {"the top sprite moves", [this] { sprites_.back()->setPosition(2, 100); }, all - 1},
        {"it moves again", [this] { sprites_.back()->setPosition(5, 98); }, all - 1},
        {"it rests", [] {}, all},
        {"a sprite of the group moves", [this] { sprites_[kSprites - 4]->setPosition(60, 70); },
         all - 4},
        {"the group moves", [this] { group_->setPosition(3, 4); }, all - (kSprites - kGroupFrom)},
        {"the group rests", [] {}, all},
        {"the middle cover moves", [this] { middleCover_->setPosition(130, 210); },
         belowMiddleCover},
        {"it moves again", [this] { middleCover_->setPosition(140, 215); }, belowMiddleCover},
        {"a sprite at the bottom turns", [this] { sprites_.front()->setRotation(45); }, 0},
        {"a sprite in the middle fades", [this] { sprites_[kSprites / 2]->setOpacity(128); }, -1},
        {"the texture is refilled in place",
         [this] { ASSERT_TRUE(texture_->initWithData(stripes(32, 77).data(), 4, 32, 32)); }, 0},
        {"a sprite is taken away", [this] { sprites_[3]->setVisible(false); }, -1},
        {"the textures are lost and refilled",
         [this] {
             plat::RenderDevice::invalidateTextures();
             ASSERT_TRUE(texture_->initWithData(stripes(32, 77).data(), 4, 32, 32));
         },
         0},
        {"a new device with another view",
         [this] {
             useSurface(320, 480, 320, 480);
             ASSERT_TRUE(texture_->initWithData(stripes(32, 77).data(), 4, 32, 32));
         },
         0},
        {"still after all", [] {}, all - 1},
    };
    auto run = [&](bool snapshots) {
        useSurface(320, 480, 300, 480);
        build();
        renderer().setSnapshotsEnabled(snapshots);
        std::vector<std::vector<unsigned char>> frames;
        for (const Step& step : steps) {
            step.change();
            frame();
            const int expected = snapshots ? step.reused : 0;
            if (expected >= 0) {
                EXPECT_EQ(renderer().reusedCount(), unsigned(expected)) << step.what;
            }
            frames.push_back(pixels_);
        }
        plat::Director::instance().setDrawEveryFrame(false);
        return frames;
    };
    const auto reused = run(true);
    const auto direct = run(false);
    ASSERT_EQ(reused.size(), direct.size());
    for (std::size_t i = 0; i < reused.size(); ++i)
        EXPECT_TRUE(reused[i] == direct[i]) << steps[i].what << ": the pixels differ";
}

// Whether two RGBA frames show the same colours; an opaque picture has no alpha of its own.
bool sameColours(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3 && a[i] != b[i]) return false;
    return true;
}

TEST_F(FrameSnapshotTest, APictureOfTheShownFrameMatchesOneDrawnCallByCall) {
    const int all = 1 + 3 + 1 + 3 + kSprites;
    const struct Case {
        std::string what;
        // Between the last two frames, and after them before the picture.
        std::function<void()> between, since;
        // Calls the picture must take from the snapshot.
        int reused;
    } cases[] = {
        {"nothing changed", [] {}, [] {}, all},
        {"the top sprite moved between the frames", [this] { sprites_.back()->setPosition(7, 90); },
         [] {}, all - 1},
        {"the top sprite moved after them", [] {}, [this] { sprites_.back()->setPosition(7, 90); },
         0},
    };
    for (const Case& c : cases) {
        bool changedSince = false;
        auto run = [&](bool snapshots) {
            useSurface(320, 480, 300, 480);
            build();
            renderer().setSnapshotsEnabled(snapshots);
            frame();
            c.between();
            frame();
            const std::vector<unsigned char> shown = pixels_;
            c.since();
            std::vector<unsigned char> drawn = picture();
            EXPECT_EQ(renderer().reusedCount(), unsigned(snapshots ? c.reused : 0)) << c.what;
            changedSince = !sameColours(drawn, shown);
            plat::Director::instance().setDrawEveryFrame(false);
            return drawn;
        };
        const std::vector<unsigned char> reused = run(true);
        EXPECT_EQ(changedSince, c.reused == 0) << c.what;
        EXPECT_TRUE(reused == run(false)) << c.what << ": the pixels differ";
    }
}
