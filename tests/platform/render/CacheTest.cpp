/*
 * Checks how the texture cache shares and drops pictures, and how long the application singleton
 * lives. The cache test makes the fixture's folder the resource root, so that a relative name and
 * a full path can meet at one entry. A sprite then holds one of two cached textures, and the purge
 * must spare just that one. The application test follows the instance pointer from null to a
 * scoped object and back.
 */
#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "plat/graph/Sprite.h"
#include "plat/render/Texture.h"
#include "plat/render/TextureCache.h"
#include "plat/system/Application.h"
#include "plat/system/FileUtils.h"

using namespace graphtest;

class CacheTest : public GraphTest {};

TEST_F(CacheTest, PicturesAreSharedByPathAndUnusedOnesCanBeDropped) {
    plat::TextureCache& cache = plat::TextureCache::instance();
    const std::string kept = writePng("kept.png", 4, 4, quadrants(4, 4));
    const std::string dropped = writePng("dropped.png", 4, 4, quadrants(4, 4));
    // Puts the old resource settings back in its destructor, so an ASSERT that returns early
    // cannot leave this test's folder set for later tests.
    struct RootGuard {
        std::string root = plat::FileUtils::resourceRoot();
        std::string directory = plat::FileUtils::resourceDirectory();
        ~RootGuard() {
            plat::FileUtils::setResourceRoot(root);
            plat::FileUtils::setResourceDirectory(directory);
        }
    } guard;
    plat::FileUtils::setResourceRoot(folder());
    plat::FileUtils::setResourceDirectory("");
    plat::Texture* texture = cache.addImage("kept.png");  // relative: resolved in the root
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache.addImage(kept), texture);
    EXPECT_EQ(texture->filePath(), kept);
    ASSERT_NE(cache.addImage(dropped), nullptr);
    EXPECT_EQ(cache.addImage("absent.png"), nullptr);
    // Three successful loads of two files make two entries, and the failed load adds none.
    EXPECT_EQ(cache.size(), 2u);

    // This reference keeps the sprite, and through it the texture, in use after the pool is
    // drained.
    plat::RefPtr<plat::Sprite> user(plat::Sprite::createWithTexture(texture));
    frame();  // drains the pool, so only the cache and the sprite hold textures
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.textureForKey(kept), texture);
    EXPECT_EQ(cache.textureForKey(dropped), nullptr);
}

namespace {

struct Game : plat::Application {
    bool launched = false;
    bool applicationDidFinishLaunching() override { return launched = true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

TEST(ApplicationTest, TheOneApplicationRunsItsLaunch) {
    EXPECT_EQ(plat::Application::instance(), nullptr);
    {
        Game game;
        EXPECT_EQ(plat::Application::instance(), &game);
        EXPECT_TRUE(game.run());
        EXPECT_TRUE(game.launched);
    }
    EXPECT_EQ(plat::Application::instance(), nullptr);
}
