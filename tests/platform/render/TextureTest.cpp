#include <gtest/gtest.h>

#include <functional>

#include "FileBytes.h"
#include "GraphFixture.h"
#include "LogCapture.h"
#include "plat/media/Image.h"
#include "plat/render/Texture.h"
#include "plat/render/TextureCache.h"

using namespace graphtest;

class TextureTest : public GraphTest {};

TEST_F(TextureTest, LoadFailuresLogOneLineNamingTheFileAndTheReason) {
    const std::string missing = folder() + "missing.png";
    const std::string broken = folder() + "broken.jpg";
    WriteBytes(broken, std::vector<unsigned char>(64, 0x33));
    auto fromFile = [](const std::string& path) {
        plat::RefPtr<plat::Texture> texture(plat::Texture::create());
        return texture->initWithFile(path);
    };
    auto fromCache = [](const std::string& path) {
        return plat::TextureCache::instance().addImage(path) != nullptr;
    };
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> load;
        std::string path;
        const char* tag;
        const char* reason;
    };
    const Case cases[] = {
        {"missing file", fromFile, missing, "texture", "missing"},
        {"broken file", fromFile, broken, "image", "Not a JPEG file"},
        {"missing file through the cache", fromCache, missing, "texture", "missing"},
        {"broken file through the cache", fromCache, broken, "image", "Not a JPEG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(c.load(c.path));
        EXPECT_TRUE(log.isOneLine(c.tag, {c.path, c.reason})) << log.all();
    }
}

TEST_F(TextureTest, RawPixelsOverThePixelLimitAreRefused) {
    const std::size_t saved = plat::Image::maxPixels();
    plat::Image::setMaxPixels(64 * 64);
    const std::vector<unsigned char> pixels(65 * 64 * 4, 200);
    plat::RefPtr<plat::Texture> texture(plat::Texture::create());
    {
        LogCapture log;
        EXPECT_TRUE(texture->initWithData(pixels.data(), 4, 64, 64));
        EXPECT_TRUE(log.lines().empty()) << log.all();
    }
    {
        LogCapture log;
        EXPECT_FALSE(texture->initWithData(pixels.data(), 4, 65, 64));
        EXPECT_TRUE(log.isOneLine("texture", {"65 x 64", "over the limit of 4096 pixels"}))
            << log.all();
    }
    // The refused pixels left the texture as it was.
    EXPECT_EQ(texture->pixelsWide(), 64);
    plat::Image::setMaxPixels(saved);
}
