/*
 * Checks the option dialog from its two marks down to the options file. A tap on a mark changes
 * CGOptions, the mark's visibility and the sound at once, but the file is written only after the
 * dialog has been closed and has faded out, when the scene also gets the result 1. The file holds
 * one byte for music and then one for sound effects, and the tests read it back to see when it
 * changes.
 */
#include "ui/OptionDialog.h"

#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "UiFixture.h"
#include "shell/Audio.h"
#include "state/GOptions.h"

namespace {

using uitest::TestScene;
using Callback = fund::BindMember0<TestScene, void (TestScene::*)(void*, int)>;
using Dialog = COptionDialog<Callback>;

// Makes the protected parts of the dialog readable for the tests and inherits its constructors; it
// adds no behaviour.
class OpenDialog : public Dialog {
public:
    using Dialog::background;
    using Dialog::button1;
    using Dialog::button2;
    using Dialog::Dialog;
    using Dialog::musicMark;
    using Dialog::soundMark;
};

class OptionDialogTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = show(new TestScene(&log, false, true));
    }
    // Gives up the reference from new, so the pointer is good only while the dialog is open.
    OpenDialog* Open() {
        auto* dialog = new OpenDialog(scene, Callback(scene, &TestScene::OnResult));
        dialog->autorelease();
        return dialog;
    }
    // A mark's place on the screen by the dialog's layout (background points from its
    // bottom left corner), plus an offset.
    static plat::Point MarkOnScreen(OpenDialog* dialog, float y, float dx = 0, float dy = 0) {
        // Both marks share x = 242 on the background and differ only in height, 150 for music and
        // 105 for sound. The background is centred on (160, 240), so half its size is taken off to
        // reach its corner.
        const plat::Size size = dialog->background->getContentSize();
        return plat::Point(160 - size.width / 2 + 242 + dx, 240 - size.height / 2 + y + dy);
    }
    static plat::Point Music(OpenDialog* d, float dx = 0, float dy = 0) {
        return MarkOnScreen(d, 150, dx, dy);
    }
    static plat::Point Sound(OpenDialog* d, float dx = 0, float dy = 0) {
        return MarkOnScreen(d, 105, dx, dy);
    }
    static plat::Point Ok(OpenDialog* d) {
        return plat::Point(160, 240 + 40 - d->background->getContentSize().height / 2);
    }

    TestScene* scene = nullptr;
};

TEST_F(OptionDialogTest, MarksSwitchTheOptionsAndTheDialogStaysOpen) {
    useOptions("marks.dat", {0, 1});
    CAudio::Instance()->StartMusic();  // remembered, not played: the music is off
    // Drops what has been logged so far, so that the next comparison sees only the sounds of the
    // tap.
    clearSounds();
    OpenDialog* dialog = Open();
    ASSERT_NE(dialog->musicMark, nullptr);
    ASSERT_NE(dialog->soundMark, nullptr);
    EXPECT_FALSE(dialog->musicMark->isVisible());
    EXPECT_TRUE(dialog->soundMark->isVisible());
    ASSERT_NE(dialog->button1, nullptr);
    EXPECT_EQ(dialog->button2, nullptr);
    EXPECT_EQ(dialog->button1->getPosition() + plat::Point(160, 240), Ok(dialog));

    tap(Music(dialog));  // the hidden mark still reacts
    EXPECT_TRUE(CGOptions::Instance()->GetMusic());
    EXPECT_TRUE(dialog->musicMark->isVisible());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"effect play click.wav once",
                                                  "music play background1.mp3 loop"}));
    clearSounds();

    const plat::Size mark = dialog->soundMark->getContentSize();
    // Half the mark's width and height from its centre is exactly on the corner, which must still
    // hit; half a unit further right must miss.
    tap(Sound(dialog, mark.width / 2, -mark.height / 2));  // a corner: edges count
    EXPECT_FALSE(CGOptions::Instance()->GetSoundFx());
    EXPECT_FALSE(dialog->soundMark->isVisible());
    EXPECT_EQ(sounds(), std::vector<std::string>{"effect play click.wav once"});
    tap(Sound(dialog, mark.width / 2 + 0.5f));  // just outside
    // Had that tap hit, the effects would be on again here.
    EXPECT_FALSE(CGOptions::Instance()->GetSoundFx());
    tap(Sound(dialog));
    EXPECT_TRUE(CGOptions::Instance()->GetSoundFx());
    EXPECT_TRUE(dialog->soundMark->isVisible());
    // Of the three taps since the log was cleared, only the first clicks: the second misses, and
    // the third comes while the effects are still off.
    EXPECT_EQ(clicks(), 1) << "the click comes before the effects are back on";

    EXPECT_EQ(scene->touches, 0);
    frames(1);
    EXPECT_TRUE(scene->results.empty());
    EXPECT_EQ(ReadBytes(writable() + "marks.dat"), (std::vector<unsigned char>{0, 1}))
        << "toggling alone writes nothing";
}

TEST_F(OptionDialogTest, OkSavesTheOptionsOnceFadedOutAndReportsOne) {
    useOptions("saved.dat", {1, 1});
    OpenDialog* dialog = Open();
    tap(Music(dialog));
    EXPECT_FALSE(CGOptions::Instance()->GetMusic());
    tap(Ok(dialog));
    // At 0.4 the fade-out is still running, so the file keeps its old bytes and no result has
    // come. At 0.6 in total both have happened, and only the music byte differs.
    frames(0.4f);
    EXPECT_EQ(ReadBytes(writable() + "saved.dat"), (std::vector<unsigned char>{1, 1}));
    EXPECT_TRUE(scene->results.empty());
    frames(0.2f);
    EXPECT_EQ(scene->results, std::vector<int>{1});
    EXPECT_EQ(ReadBytes(writable() + "saved.dat"), (std::vector<unsigned char>{0, 1}));

    Open();
    clearSounds();
    // The back key closes the dialog just as Ok does, so a second 1 joins the first result.
    EXPECT_TRUE(backKey());
    EXPECT_EQ(clicks(), 1) << "only the Ok button";
    frames(0.6f);
    EXPECT_EQ(scene->results, (std::vector<int>{1, 1}));
}

// In the test's new game no option has been toggled yet.
TEST_F(OptionDialogTest, ClosingWithoutAToggleWritesNothing) {
    // The test proves its point by the file's absence, so one left by an earlier run must go
    // first.
    std::filesystem::remove(writable() + "untouched.dat");
    CGOptions::Instance()->SetFileName("untouched.dat");
    Open();
    // A tap beside the marks must toggle nothing, or closing would write the file.
    tap(plat::Point(10, 10));
    backKey();
    frames(0.6f);
    EXPECT_EQ(scene->results, std::vector<int>{1});
    EXPECT_FALSE(std::filesystem::exists(writable() + "untouched.dat"));
}

}  // namespace
