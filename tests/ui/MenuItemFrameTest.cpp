/*
 * Checks how a menu item finds its images from a name and how it passes a press on. The fixture
 * puts small frames into the frame cache under names that cover the numbering cases; the tests
 * build items from them and compare the images through Shows. A normal image is required, while
 * the selected and disabled ones may be absent. The last test uses a button of the game's atlas
 * instead and needs that atlas not to be loaded yet.
 */
#include "ui/MenuItemFrame.h"

#include <string>
#include <vector>

#include "UiFixture.h"
#include "plat/graph/FrameCache.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/SpriteFrame.h"
#include "plat/render/Texture.h"
#include "plat/system/FileUtils.h"

namespace {

// A small atlas of its own, each frame a rectangle of a different size so the images tell
// which frame they show.
class MenuItemFrameTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Four bytes for each of the 64 x 64 pixels. Their value does not matter, as the tests
        // compare frames and sizes, not colours.
        const std::vector<unsigned char> pixels(64 * 64 * 4, 200);
        plat::Texture* texture = plat::Texture::create();
        ASSERT_TRUE(texture->initWithData(pixels.data(), 4, 64, 64));
        // Sizes follow the order of the list: Solo is 10 x 5, Gap1 12 x 6, Gap3 14 x 7, and so on
        // up to Pic1 with 34 x 17, still inside the texture. Reordering the names changes the
        // numbers that the touch rectangle test expects.
        float size = 10;
        // The holes in the numbering carry the cases: there is no Gap2, no Solo1 and no Lone1,
        // while Trio has one number more than an item can use.
        for (const char* name : {"Solo.png", "Gap1.png", "Gap3.png", "Trio1.png", "Trio2.png",
                                 "Trio3.png", "Trio4.png", "Both.png", "Both1.png", "Lone2.png",
                                 "Lone3.png", "Shout.PNG.png", "Pic1.png"}) {
            plat::FrameCache::instance().addSpriteFrame(
                plat::SpriteFrame::create(texture, plat::Rect(0, 0, size, size / 2)), name);
            size += 2;
        }
    }
    static plat::SpriteFrame* Frame(const char* name) {
        return name ? plat::FrameCache::instance().getSpriteFrame(name) : nullptr;
    }
    // Whether image shows the named frame, or is absent when name is null.
    static ::testing::AssertionResult Shows(plat::Node* image, const char* name) {
        if (!name) {
            if (!image) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "an image where none was expected";
        }
        // A null image or a node that is not a sprite gives null here and so ends in the failure
        // below.
        auto* sprite = dynamic_cast<plat::Sprite*>(image);
        if (sprite && sprite->isFrameDisplayed(Frame(name))) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the image does not show " << name;
    }
    // The empty handler is enough for tests that look only at the images. The result is null when
    // no normal image is found.
    static CMenuItemFrame* Make(const char* name, int imageCount) {
        return CMenuItemFrame::itemFromNormalFrame(
            name, [](plat::Ref*) {}, imageCount);
    }
};

TEST_F(MenuItemFrameTest, ImagesFollowTheNamingRule) {
    struct Case {
        const char* what;
        const char* name;
        int imageCount;
        const char *normal, *selected, *disabled;
    };
    // The normal image is name1.png or, failing that, name.png; selected is name2.png and disabled
    // name3.png. The image count limits how many numbers are used, and three is the most. Gap
    // shows that a missing second image does not stop the third from being found.
    const Case cases[] = {
        {"only the frame without a number", "Solo", 3, "Solo.png", nullptr, nullptr},
        {"numbered normal and disabled", "Gap", 3, "Gap1.png", nullptr, "Gap3.png"},
        {"at most three of five", "Trio", 5, "Trio1.png", "Trio2.png", "Trio3.png"},
        {"one image asked", "Trio", 1, "Trio1.png", nullptr, nullptr},
        {"two images asked", "Trio", 2, "Trio1.png", "Trio2.png", nullptr},
        {"the numbered frame comes first", "Both", 3, "Both1.png", nullptr, nullptr},
        {"an upper-case suffix names a frame", "Shout.PNG", 3, "Shout.PNG.png", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMenuItemFrame* item = Make(c.name, c.imageCount);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(Shows(item->getNormalImage(), c.normal));
        EXPECT_TRUE(Shows(item->getSelectedImage(), c.selected));
        EXPECT_TRUE(Shows(item->getDisabledImage(), c.disabled));
        EXPECT_EQ(item->GetSprite(), item->getNormalImage());
        // The size is that of the normal image, even where the disabled one is larger, as with
        // Gap: 12 x 6 against 14 x 7.
        EXPECT_EQ(item->getContentSize(), Frame(c.normal)->getOriginalSize());
    }
}

TEST_F(MenuItemFrameTest, WithoutANormalImageThereIsNoItem) {
    struct Case {
        const char* what;
        const char* name;
        int imageCount;
    };
    // Each row lacks a normal image for a different reason. Solo with -1 shows that the fallback
    // to the unnumbered frame needs a positive count, and Lone that images 2 and 3 never stand in
    // for the normal one. "Pic1.png" ends like a picture file, so the cached frame of that name is
    // not used.
    const Case cases[] = {
        {"image count 0", "Trio", 0},
        {"negative image count", "Solo", -1},
        {"selected and disabled frames only", "Lone", 3},
        {"no frame at all", "Nowhere", 3},
        {"a picture name that is only a frame", "Pic1.png", 3},
        {"a missing picture file", "no_such_picture.jpg", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Make(c.name, c.imageCount), nullptr);
    }
}

TEST_F(MenuItemFrameTest, APictureFileIsTheOnlyImage) {
    CMenuItemFrame* item = Make("choose_background.jpg", 3);
    ASSERT_NE(item, nullptr);
    auto* normal = dynamic_cast<plat::Sprite*>(item->getNormalImage());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(normal->getTexture(), nullptr);
    EXPECT_EQ(normal->getTexture()->filePath(),
              plat::FileUtils::fullPathForFilename("choose_background.jpg"));
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    item->setPosition(plat::Point(160, 240));
    // A 320 x 480 picture centred on (160, 240) starts at 160 - 160 = 0 and 240 - 240 = 0.
    EXPECT_EQ(item->GetRect(), plat::Rect(0, 0, 320, 480));
}

TEST_F(MenuItemFrameTest, TheTouchRectangleIsTheNormalImageCentredOnThePosition) {
    CMenuItemFrame* item = Make("Gap", 3);  // normal 12 x 6, disabled 14 x 7
    ASSERT_NE(item, nullptr);
    item->setPosition(plat::Point(100, 200));
    // Disabling brings the larger disabled image into play, which must not change the rectangle.
    // The normal image gives 100 - 12 / 2 = 94 and 200 - 6 / 2 = 197; the disabled one would give
    // 93 and 196.5.
    item->setEnabled(false);
    EXPECT_EQ(item->GetRect(), plat::Rect(94, 197, 12, 6));
}

// A target whose handler is overridden, as scenes override their base's handlers.
struct Screen {
    virtual ~Screen() = default;
    virtual void Pressed(plat::Ref* sender) { senders.push_back(sender); }
    std::vector<plat::Ref*> senders;
};
// Counts the calls that arrive through the override and leaves recording the sender to the base.
struct MenuScreen : Screen {
    void Pressed(plat::Ref* sender) override {
        Screen::Pressed(sender);
        ++overrides;
    }
    int overrides = 0;
};

TEST_F(MenuItemFrameTest, TheHandlerGetsTheItemAsSender) {
    MenuScreen screen;
    // Both the target and the member pointer are typed as the base Screen. A call through a
    // pointer to a virtual member still reaches the override, which the count of 1 confirms.
    CMenuItemFrame* item = CMenuItemFrame::itemFromNormalFrame(
        "Solo", static_cast<Screen*>(&screen), &Screen::Pressed, 3);
    ASSERT_NE(item, nullptr);
    item->activate();
    EXPECT_EQ(screen.senders, std::vector<plat::Ref*>{item});
    EXPECT_EQ(screen.overrides, 1);
}

// The test's game is new: nothing has loaded the atlas yet.
TEST_F(MenuItemFrameTest, TheFirstButtonLoadsTheAtlasItself) {
    // With the frame already cached the test would prove nothing, so it stops here in that case.
    ASSERT_EQ(plat::FrameCache::instance().getSpriteFrame("exit1.png"), nullptr);
    CMenuItemFrame* item = Make("exit", 3);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(Shows(item->getNormalImage(), "exit1.png"));
    EXPECT_TRUE(Shows(item->getDisabledImage(), "exit3.png"));
}

}  // namespace
