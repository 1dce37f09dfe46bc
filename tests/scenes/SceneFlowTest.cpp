// The splash, the main menu, the options dialog and the mode selection, played through the
// headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "SceneGame.h"
#include "plat/graph/Director.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/media/Image.h"
#include "state/GData.h"
#include "state/GOptions.h"
#include "ui/Tween.h"

namespace {

using headless::HeadlessHost;
using plat::Point;

using namespace scenetest;

// The dialog's "Ok" button: 40 units above the bottom of its picture, centred.
Point OkButton(const Game& game) { return game.dialogPoint("optiondialog.png", 130, 40); }

// Starting the game already steps two frames and waits for the scene change, so the menu is up
// before the first check.
TEST(SceneFlow, TheSplashHandsOverToTheMainMenuOnItsFirstFrame) {
    Game game;
    EXPECT_EQ(game.scene(), "CMainScene");
    // Nothing has read the messages yet, so this call returns the pages from the very start, in
    // the order they were entered.
    EXPECT_EQ(game.pages(), (std::vector<std::string>{"company", "main"}));
    EXPECT_EQ(game.count("music play", "background1.mp3"), 1) << "the splash starts it";
}

TEST(SceneFlow, PlayLeadsToTheModeSelectionAndItsCloseButtonBack) {
    Game game;
    // Drops the pages of the start, so that the next call returns the mode selection's alone.
    game.pages();
    game.host.tap(kPlay);
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CModeScene");
    EXPECT_EQ(game.pages(), std::vector<std::string>{"mode"});
    // Entering the mode selection is enough to make the built-in package current; no mode has been
    // chosen yet.
    EXPECT_EQ(CGData::Instance()->package.name, "builtin");
    EXPECT_GT(CGData::Instance()->package.count, 0) << "the built-in pictures are counted";

    game.host.tap(kClose);
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CMainScene");
    EXPECT_EQ(game.pages(), std::vector<std::string>{"main"});

    // A second visit, because the close button has already left the first one and the back key
    // needs the scene open.
    game.host.tap(kPlay);
    game.host.stepFrames(1);
    EXPECT_TRUE(game.host.key(plat::kKeyBack));
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CMainScene") << "the back key closes the mode selection too";
}

TEST(SceneFlow, EveryModeButtonStoresItsModeAndLeadsOn) {
    Game game;
    // Two different points for each mode, so that a press counts over more of a button than its
    // centre.
    const struct {
        Point at;
        PlayMode mode;
    } buttons[] = {{{150, 390}, PlayMode::Jigsaw},   {{80, 380}, PlayMode::Jigsaw},
                   {{170, 285}, PlayMode::TileSwap}, {{240, 290}, PlayMode::TileSwap},
                   {{140, 200}, PlayMode::Sliding},  {{70, 200}, PlayMode::Sliding},
                   {{170, 100}, PlayMode::Rotation}, {{230, 110}, PlayMode::Rotation}};
    game.host.tap(kPlay);
    game.host.stepFrames(1);
    for (const auto& b : buttons) {
        SCOPED_TRACE(std::to_string(b.at.x) + "," + std::to_string(b.at.y));
        // A value that belongs to no mode. Without it the second point of a mode would pass on the
        // value the first had left behind.
        CGData::Instance()->SetMode(static_cast<PlayMode>(-1));
        ASSERT_EQ(game.scene(), "CModeScene");
        // Emptied in each round, so that the "level" page found below comes from this round's
        // press.
        game.pages();
        game.host.tap(b.at);
        game.host.stepFrames(1);
        EXPECT_EQ(CGData::Instance()->mode, b.mode);
        EXPECT_EQ(game.pages(), std::vector<std::string>{"level"});
        EXPECT_EQ(game.scene(), "CLevelScene");
        // The level settings close back to the mode selection.
        game.host.tap(kClose);
        // Lets the change back happen, as the next round asserts that the mode selection is
        // running.
        game.host.stepFrames(1);
    }
}

TEST(SceneFlow, TwoButtonsInOneFrameEndTheSceneOnceWithTheFirst) {
    Game game;
    game.pages();
    // Two fingers go down and up with no frame between them, so both buttons are pressed before
    // the scene can change. The separate touch calls are used since tap() would wait for the
    // change after the first press.
    game.host.touchBegan(1, kPlay);
    game.host.touchEnded(1, kPlay);
    game.host.touchBegan(2, kMore);
    game.host.touchEnded(2, kMore);
    // The second frame gives a wrongly queued second change the chance to show itself.
    game.host.stepFrames(2);
    EXPECT_EQ(game.scene(), "CModeScene");
    EXPECT_EQ(game.pages(), std::vector<std::string>{"mode"});
}

TEST(SceneFlow, TheBackKeyOnTheMainMenuAsksTheHostToExit) {
    Game game;
    // Discards the messages of the start, so that the exact comparison below holds the exit
    // request and nothing else.
    game.sent();
    EXPECT_TRUE(game.host.key(plat::kKeyBack));
    EXPECT_EQ(game.sent(), std::vector<std::string>{"@cmd@|exit"});
}

TEST(SceneFlow, TheStoreButtonOpensTheStorePageAndCountsTheVisit) {
    Game game;
    game.sent();
    game.host.tap(kAd);
    const std::string store = "market://details?id=com.tessarion.jigsaw";
    // The order matters in this comparison: the page is opened first and the visit is counted
    // after it. The scene stays, as the menu does not end for it.
    EXPECT_EQ(game.sent(), (std::vector<std::string>{"@openurl@|" + store,
                                                     "@analytics_event@|main,jigsaw," + store}));
    EXPECT_EQ(game.scene(), "CMainScene");
}

TEST(SceneFlow, TheOptionsDialogSwitchesMusicAndSoundAndClosesWithTheBackKey) {
    Game game;
    game.host.tap(kOptions);
    // 0.6 seconds are 36 frames at 60 a second, which gives the dialog time to appear before it is
    // touched.
    game.wait(0.6);
    // Taken after the options button was pressed, so its click is already in the number.
    const int clicks = game.count("effect play", "click.wav");

    // Taps on the dimmed area reach nothing beneath, not even the buttons there.
    game.pages();
    // These points belong to menu buttons. A touch that got through would click, report a page or
    // change the scene, and the checks below look for all three.
    for (const Point beneath : {kOptions, kMore, kAd}) game.host.tap(beneath);
    game.host.stepFrames(2);
    EXPECT_EQ(game.scene(), "CMainScene");
    EXPECT_EQ(game.count("effect play", "click.wav"), clicks);
    EXPECT_TRUE(game.pages().empty());

    // The music mark: the dialog is centred, its picture's (242, 150) is the mark.
    const Point music = game.dialogPoint("optiondialog.png", 242, 150);
    // The sound mark sits 45 units below the music mark in the same column of the picture.
    const Point sound = game.dialogPoint("optiondialog.png", 242, 105);
    game.host.tap(music);
    EXPECT_FALSE(CGOptions::Instance()->GetMusic());
    // With no file given, count() matches the kind alone, as an empty name is found in any event.
    EXPECT_EQ(game.count("music stop"), 1);
    game.host.tap(music);
    EXPECT_TRUE(CGOptions::Instance()->GetMusic());
    // The splash made the first of the two starts; switching the music on again makes the second.
    EXPECT_EQ(game.count("music play", "background1.mp3"), 2) << "restarted from the start";
    game.host.tap(sound);
    EXPECT_FALSE(CGOptions::Instance()->GetSoundFx());

    // The back key closes only the dialog; the options are written once it has faded out.
    game.sent();
    // The same key would end the game on the bare menu. Here the dialog takes it, which the empty
    // message list proves.
    EXPECT_TRUE(game.host.key(plat::kKeyBack));
    EXPECT_TRUE(game.sent().empty()) << "no exit while the dialog is open";
    // Checked before any frame is stepped: the file must not exist until the dialog has faded out.
    EXPECT_FALSE(std::filesystem::exists(game.optionsFile()));
    game.wait(0.6);
    EXPECT_EQ(game.scene(), "CMainScene");
    // One byte for each option: music was switched off and on again, so 1, and sound was switched
    // off, so 0.
    EXPECT_EQ(ReadBytes(game.optionsFile()), (std::vector<unsigned char>{1, 0}));
    // With the dialog gone the key reaches the main menu again and asks for the exit.
    EXPECT_TRUE(game.host.key(plat::kKeyBack));
    EXPECT_EQ(game.sent(), std::vector<std::string>{"@cmd@|exit"});
}

TEST(SceneFlow, OkClosesTheOptionsDialogWithoutReachingThePlayButtonBeneath) {
    Game game;
    game.host.tap(kOptions);
    game.wait(0.6);
    game.pages();
    game.host.tap(OkButton(game));
    // Long enough for the dialog to fade out and for a menu press that slipped through to change
    // the scene.
    game.wait(0.6);
    EXPECT_EQ(game.scene(), "CMainScene");
    EXPECT_TRUE(game.pages().empty()) << "\"Ok\" lies over \"main_Play\"; only the dialog reacts";
    // The options are as they were at the start, so closing has nothing to save and creates no
    // file.
    EXPECT_FALSE(std::filesystem::exists(game.optionsFile())) << "nothing changed, nothing written";

    // The dialog is gone: the play button works again.
    game.host.tap(kPlay);
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CModeScene");
}

struct Rgb {
    int r, g, b;
};

// Reads one pixel of a capture at a point in design units. The point must lie inside the picture
// and the picture must have four bytes a pixel, as the offset is computed from that: at width 320
// the pixel x = 10, y = 2 starts at byte (2 * 320 + 10) * 4 = 2600. Alpha is left out.
Rgb PixelAt(HeadlessHost& host, const plat::Image& image, Point design) {
    const Point p = host.designToView(design);
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const unsigned char* px =
        image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {px[0], px[1], px[2]};
}

// Leaves room for rounding in the drawing: a channel may be off by up to 3.
bool Near(int a, int b) { return std::abs(a - b) <= 3; }

TEST(SceneFlow, TheMenuIsDrawnWhereItIsPlacedAndTheDialogDimsIt) {
    Game game;
    plat::Image menu, dialog;
    ASSERT_TRUE(game.host.capture(menu));
    // PixelAt() steps through the data by four bytes, so any other format would give wrong
    // colours.
    ASSERT_EQ(menu.bytesPerPixel(), 4);
    // The play button differs from the background around it.
    const Rgb button = PixelAt(game.host, menu, kPlay);
    // A point at the height of the play button but to the left of it, taken as the background.
    const Rgb beside = PixelAt(game.host, menu, Point(30, 170));
    EXPECT_GT(std::abs(button.r - beside.r) + std::abs(button.g - beside.g) +
                  std::abs(button.b - beside.b),
              60);

    game.host.tap(kOptions);
    game.wait(0.6);
    ASSERT_TRUE(game.host.capture(dialog));
    // Outside the dialog the grey layer (64, 64, 64 at a quarter) lies over the menu.
    for (const Point at : {Point(20, 300), Point(300, 40), Point(160, 440)}) {
        // The same design point in both captures, so that the difference comes from the layer
        // alone.
        const Rgb before = PixelAt(game.host, menu, at), after = PixelAt(game.host, dialog, at);
        // Blends 191 parts of the old colour with 64 parts of grey 64, out of 255, and adds 127 to
        // round. A channel of 200 becomes (38200 + 4096 + 127) / 255 = 166, one of 0 becomes 16,
        // and one of 64 stays 64.
        auto dimmed = [](int c) { return (c * 191 + 64 * 64 + 127) / 255; };
        EXPECT_TRUE(Near(after.r, dimmed(before.r)) && Near(after.g, dimmed(before.g)) &&
                    Near(after.b, dimmed(before.b)))
            << at.x << "," << at.y << ": " << before.r << "," << before.g << "," << before.b
            << " became " << after.r << "," << after.g << "," << after.b;
    }
}

// A finger down and up at once, without the headless host's wait for a scene change.
void TouchNow(Game& game, Point at) {
    // The single frame is enough to make the new scene the running one while the fade still goes
    // on.
    game.host.touchBegan(3, at);
    game.host.touchEnded(3, at);
    game.host.stepFrames(1);
}

TEST(SceneFlow, ScenesCrossFadeAndTakeTouchesOnlyOnceShown) {
    Game game;
    plat::Image menu, middle, shown;
    ASSERT_TRUE(game.host.capture(menu));
    TouchNow(game, kPlay);
    ASSERT_EQ(game.scene(), "CModeScene");
    // Emptied here, so that a page reported by the press during the fade would be seen.
    game.pages();
    // Some frames into the fade, so that the capture catches both scenes.
    game.host.stepFrames(6);
    ASSERT_TRUE(game.host.capture(middle));
    // A mode button pressed during the fade does nothing, then or later.
    TouchNow(game, kModeButtons[1]);
    game.host.waitForSceneChange();
    // More frames after the fade, in case the early press was kept and acted on late.
    game.host.stepFrames(2);
    EXPECT_EQ(game.scene(), "CModeScene");
    EXPECT_TRUE(game.pages().empty());
    ASSERT_TRUE(game.host.capture(shown));
    // Midway both scenes show: the point differs from the menu and from the mode selection.
    const Point at = game.host.designToView(Point(20, 300));
    // PixelAt() converts from design units itself, so it gets the design point and not the
    // converted one, which serves the message below.
    const Rgb was = PixelAt(game.host, menu, Point(20, 300)),
              mid = PixelAt(game.host, middle, Point(20, 300)),
              now = PixelAt(game.host, shown, Point(20, 300));
    // The sum of the differences in the three channels, from 0 for equal colours to 765 for black
    // against white.
    const auto apart = [](const Rgb& a, const Rgb& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    // The condition for the two checks after it: if both scenes had nearly the same colour here,
    // no mixture could be told from either.
    ASSERT_GT(apart(was, now), 60) << "the two scenes differ at " << at.x << "," << at.y;
    EXPECT_GT(apart(mid, was), 20);
    EXPECT_GT(apart(mid, now), 20);
    // Once shown, the same press leads on.
    TouchNow(game, kModeButtons[1]);
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CLevelScene");
}

TEST(SceneFlow, WithAnimationsOffScenesChangeAtOnceAndTakeTheNextTouch) {
    Game game;
    // Switched off after the start, so the splash and the first menu still came up with animations
    // on.
    Tween::SetEnabled(false);
    TouchNow(game, kPlay);
    game.host.stepFrames(1);
    ASSERT_EQ(game.scene(), "CModeScene");
    // No fade may be under way although nothing waited for one; this is what lets the next touch
    // count.
    EXPECT_FALSE(plat::Director::instance().isChangingScene());
    TouchNow(game, kModeButtons[1]);
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CLevelScene");
}

}  // namespace
