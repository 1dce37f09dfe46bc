// The game started through the host entries, with a virtual clock, a temporary storage root
// and small test scenes standing in for the real ones; each test starts a game of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "pictures/DownloadMgr.h"
#include "plat/core/Clock.h"
#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"
#include "plat/graph/View.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/input/Touch.h"
#include "plat/input/TouchDispatcher.h"
#include "plat/media/AudioPlayer.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"
#include "plat/system/Runtime.h"
#include "shell/Enviroment.h"
#include "shell/HostEntries.h"
#include "shell/SceneMgr.h"
#include "state/GData.h"
#include "state/GStorageData.h"

namespace {

// A scene that only says which kind of scene it stands for.
class TestScene : public plat::Scene {
public:
    explicit TestScene(std::string kind) : kind_(std::move(kind)) {}
    const std::string& kind() const { return kind_; }

private:
    std::string kind_;
};

// A factory is a plain function pointer and cannot carry data, so the kind is baked in as a
// template argument, one function for each kind.
template <int Kind>
plat::Scene* MakeScene(CSceneCallBack*) {
    // Indexed by the number of the scene kind, so the order must match CSceneMgr::SceneKind, and a
    // new kind needs a name here.
    static const char* const kNames[] = {"company", "main",    "jigsaw", "mode1",
                                         "mode2",   "mode3",   "levels", "more",
                                         "mode",    "package", "shop",   "preview"};
    return new TestScene(kNames[Kind]);
}

// The fold expression registers MakeScene<0>, MakeScene<1> and so on, one call for each number in
// the sequence.
template <int... Kinds>
void InstallScenes(std::integer_sequence<int, Kinds...>) {
    (CSceneMgr::SetSceneFactory(static_cast<CSceneMgr::SceneKind>(Kinds), &MakeScene<Kinds>), ...);
}

class Observer : public CGDataCallBack {
public:
    void OnEnterBackGroundChanged(bool v) override {
        log.push_back(v ? "background" : "foreground");
    }
    void OnGlRestoreChanged(bool v) override { log.push_back(v ? "gl true" : "gl false"); }
    std::vector<std::string> log;
};

// Everything the host saw since the game started in this process.
struct Host {
    std::vector<std::string> messages;
    std::vector<std::string> logLines;
};

// A whole number of seconds, so that advancing by 0.4 stays within the same second and the
// play-time sums come out even.
constexpr double kStart = 1'800'000'000.0;

// A platform of the test's own, and on it a game started and ended through the entries.
struct Game {
    // The platform is the first member and so the last to go. The destructor body ends the game
    // before any member is destroyed, which keeps the clock, the observer and the handlers that
    // capture this valid until the game is over.
    plat::Runtime platform;
    TempDir root;
    plat::VirtualClock clock{kStart};
    Host host;
    Observer observer;
    std::string self;
    std::vector<std::string> launchLog;  // observer calls made while launching

    Game() {
        // SDL reads these when its subsystems start, so they are set first; the dummy drivers need
        // neither a display nor a sound device.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        plat::AudioPlayer::instance().setBackend(std::make_unique<plat::RecordingAudioBackend>());
        // Installed before the first entry, so that no time the game takes at its start comes from
        // the real clock.
        plat::Clock::useVirtual(&clock);
        plat::Host::setMessageHandler([this](const std::string& text, const std::string& title) {
            host.messages.push_back(title + "|" + text);
        });
        plat::Host::setLogHandler([this](const std::string& tag, const std::string& line) {
            host.logLines.push_back(tag + ": " + line);
        });
        plat::FileUtils::setWritablePath(root.path());
        // The game exists from the first entry on; it shows its first scene at the second.
        tessarion_set_environment(root.path().c_str(), "com.brumo.jigsaw", "lifecycle-user");
        // This only works between the two entries: the data to join exists after the first, and
        // the notification sent during the second would be missed if the observer joined later.
        CGData::Instance()->Join(&observer);
        // The second entry already shows a scene, so the factories have to be in place before it.
        InstallScenes(std::make_integer_sequence<int, CSceneMgr::kSceneKindCount>());
        tessarion_renderer_init(720, 1280);
        self = CEnviroment::Instance()->GetSelfStorageDir();
        // A copy, because tests clear the observer's log before they check later calls.
        launchLog = observer.log;
    }
    ~Game() { tessarion_end_game(); }
    // A scene change takes effect in the director's loop, so one pass is run before looking. The
    // answer is "none" when no scene is running or when it is not a TestScene.
    std::string running() {
        plat::Director::instance().mainLoop();
        auto* scene = dynamic_cast<TestScene*>(plat::Director::instance().getRunningScene());
        return scene ? scene->kind() : "none";
    }
    // Swapping with an empty vector also clears the host's list, so each check sees just the
    // messages sent since the previous take.
    std::vector<std::string> take() {
        std::vector<std::string> m;
        m.swap(host.messages);
        return m;
    }
    int playTime() const { return CGStorageData::Instance()->statistics.playTime; }
};

TEST(Lifecycle, StartUpFixesTheScreenAndShowsTheSplash) {
    Game game;
    EXPECT_EQ(CEnviroment::Instance()->GetScale(), 2);
    EXPECT_TRUE(CEnviroment::Instance()->IsXLargeScreen());
    ASSERT_FALSE(game.host.logLines.empty());
    // The first line logged gives the design size, not the 720 x 1280 of the surface.
    EXPECT_EQ(game.host.logLines.front(), "Brumo: 640 * 960");
    plat::View* view = plat::Director::instance().getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDesignSize().width, 640);
    EXPECT_EQ(view->getDesignSize().height, 960);
    // The width decides the factor: 720 / 640 = 1.125. The design height then fills 960 * 1.125 =
    // 1080 of the 1280 pixels, and half of the remaining 200 is the offset of 100 below.
    EXPECT_FLOAT_EQ(view->getScaleFactor(), 1.125f);
    EXPECT_FLOAT_EQ(view->getViewportRect().origin.y, 100);
    EXPECT_DOUBLE_EQ(plat::Director::instance().getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(CGData::Instance()->firstPlay, 1);
    EXPECT_EQ(game.launchLog, std::vector<std::string>{"foreground"});
    EXPECT_EQ(game.running(), "company");
    // The scale is 2 because of the 640-wide design area, and the version is 0 because the new
    // storage root holds no catalogue yet.
    const std::string url = std::string(TESSARION_CATALOGUE_URL) +
                            "a_more.php?app=com.brumo.jigsaw&scale=2&os=android&version=0";
    // The text is the address and the target path joined by a comma. The double slash before More
    // is expected, since self already ends in one. The order counts too: the download is requested
    // before the page is reported.
    EXPECT_EQ(game.take(),
              (std::vector<std::string>{"@download@|" + url + "," + game.self + "/More/more.zip",
                                        "@analytics_page@|company"}));
    for (const char* sub : {"", "/builtin", "/More", "/Images"}) {
        EXPECT_TRUE(std::filesystem::is_directory(game.self + sub)) << sub;
    }
}

TEST(Lifecycle, EndCodesChooseTheNextSceneAndItsPage) {
    Game game;
    // Discards the messages of the launch, so that the first case is compared with its own page
    // alone.
    game.take();
    using S = SceneCode;
    using M = PlayMode;
    // Numbers that are no mode show the main menu instead of a play scene.
    const M seven = static_cast<M>(7), minusOne = static_cast<M>(-1);
    struct Case {
        SceneCode code;
        PlayMode mode;
        const char* page;
        const char* scene;
    };
    // The page name and the scene kind are separate: Level reports "level" and shows "levels", and
    // Play takes the page from the mode number, so Sliding gives "play2" and the mode2 scene.
    const Case cases[] = {
        {S::MainMenu, M::Jigsaw, "main", "main"},      {S::Mode, M::Jigsaw, "mode", "mode"},
        {S::Level, M::Jigsaw, "level", "levels"},      {S::Play, M::Jigsaw, "play0", "jigsaw"},
        {S::Play, M::TileSwap, "play1", "mode1"},      {S::Play, M::Sliding, "play2", "mode2"},
        {S::Play, M::Rotation, "play3", "mode3"},      {S::Play, seven, "main", "main"},
        {S::Play, minusOne, "main", "main"},           {S::More, M::Jigsaw, "more", "more"},
        {S::Package, M::Jigsaw, "package", "package"}, {S::Shop, M::Jigsaw, "shop", "shop"},
        {S::Preview, M::Jigsaw, "preview", "preview"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.code)) + " mode " +
                     std::to_string(ModeNumber(c.mode)));
        CGData::Instance()->SetMode(c.mode);
        CSceneMgr::Instance()->OnSceneEnd(nullptr, c.code, 0);
        // The page is reported during OnSceneEnd itself, whereas the new scene shows up only after
        // the loop pass inside running(). An exact comparison also rules out a second message.
        EXPECT_EQ(game.take(), std::vector<std::string>{std::string("@analytics_page@|") + c.page});
        EXPECT_EQ(game.running(), c.scene);
    }
    CGData::Instance()->SetMode(PlayMode::Jigsaw);
    // Numbers that are no end code change nothing.
    for (int code : {0, 9, -3}) {
        CSceneMgr::Instance()->OnSceneEnd(nullptr, static_cast<SceneCode>(code), 0);
        EXPECT_TRUE(game.take().empty());
        // The scene of the table's last row, still running because none of these codes may replace
        // it.
        EXPECT_EQ(game.running(), "preview");
    }
}

TEST(Lifecycle, SceneWithoutItsClassShowsTheMainMenu) {
    Game game;
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Mode, 0);
    // Clearing a factory stands for a scene kind that has no class to create.
    CSceneMgr::SetSceneFactory(CSceneMgr::kMore, nullptr);
    ASSERT_EQ(game.running(), "mode");
    game.clock.advance(2);
    const int time = game.playTime();
    game.take();
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::More, 0);
    EXPECT_EQ(game.take(), std::vector<std::string>{"@analytics_page@|main"});
    EXPECT_EQ(game.running(), "main");
    // The fallback still settles the play time, so the two seconds spent in the mode scene are
    // counted.
    EXPECT_EQ(game.playTime(), time + 2);

    // Without a main menu either, the running scene stays and nothing is sent.
    CSceneMgr::SetSceneFactory(CSceneMgr::kMainMenu, nullptr);
    // The missing More scene falls back to the main menu, whose factory is gone too. The page must
    // not be reported either, because no scene change follows.
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::More, 0);
    EXPECT_TRUE(game.take().empty());
    EXPECT_EQ(game.running(), "main");
    CSceneMgr::SetSceneFactory(CSceneMgr::kMainMenu, &MakeScene<CSceneMgr::kMainMenu>);
    CSceneMgr::SetSceneFactory(CSceneMgr::kMore, &MakeScene<CSceneMgr::kMore>);
}

TEST(Lifecycle, PlayTimeAccountsForegroundSecondsOnly) {
    Game game;
    const std::string file = game.self + "save.dat";
    // Settles the time since the launch, so that counting starts from the present second. The file
    // is then removed, which makes its existence below proof of a new write.
    CSceneMgr::Instance()->SetPlayTime();
    std::filesystem::remove(file);
    const int start = game.playTime();

    // 0.4 seconds do not reach the next whole second, so nothing is added.
    game.clock.advance(0.4);
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::MainMenu, 0);
    EXPECT_EQ(game.playTime(), start);
    EXPECT_FALSE(std::filesystem::exists(file)) << "same second: nothing to write";

    // The clock now stands 5.4 seconds after the settled time, of which five whole seconds count.
    game.clock.advance(5);
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::MainMenu, 0);
    EXPECT_EQ(game.playTime(), start + 5);
    ASSERT_TRUE(std::filesystem::exists(file));

    game.observer.log.clear();
    game.clock.advance(3);
    std::filesystem::remove(file);
    // Going to the background settles the three seconds since the last scene end, making 5 + 3 =
    // 8, and writes the file before the game is paused for long.
    tessarion_enter_background();
    EXPECT_TRUE(plat::Director::instance().isPaused());
    EXPECT_EQ(game.playTime(), start + 8);
    EXPECT_TRUE(std::filesystem::exists(file));
    game.clock.advance(600);
    // Counting restarts here. Without that, the next settling would add the 600 seconds as well.
    tessarion_enter_foreground();
    EXPECT_FALSE(plat::Director::instance().isPaused());
    game.clock.advance(2);
    // 42 is no end code and changes no scene, but the call still settles the time: 8 + 2 = 10.
    CSceneMgr::Instance()->OnSceneEnd(nullptr, static_cast<SceneCode>(42), 0);
    EXPECT_EQ(game.playTime(), start + 10) << "the ten minutes in the background are not counted";
    EXPECT_EQ(game.observer.log, (std::vector<std::string>{"background", "foreground"}));

    // A pause within the same second still writes the file.
    std::filesystem::remove(file);
    tessarion_enter_background();
    EXPECT_TRUE(std::filesystem::exists(file));
    tessarion_enter_foreground();

    // Loading replaces the values in memory with those of the file, so the check below reads what
    // was really saved.
    CGStorageData::Instance()->Load();
    EXPECT_EQ(CGStorageData::Instance()->statistics.playTime, start + 10);

    // The clock set back changes nothing.
    game.clock.advance(-100);
    CSceneMgr::Instance()->SetPlayTime();
    EXPECT_EQ(game.playTime(), start + 10);
    // Returns the clock to where it stood, so that the game does not end at an earlier time than
    // it has already seen.
    game.clock.advance(100);
}

TEST(Lifecycle, SurfaceRecreationTogglesTheRestoreFlag) {
    Game game;
    game.running();
    game.take();
    game.observer.log.clear();
    // The flag may start either way, so the expected log is derived from its present value instead
    // of being fixed.
    const bool before = CGData::Instance()->glRestore;
    // The first renderer call came from the Game constructor. A further one means that the surface
    // was made again, and it flips the flag, so two calls flip it there and back.
    tessarion_renderer_init(720, 1280);
    tessarion_renderer_init(720, 1280);
    const std::string first = before ? "gl false" : "gl true";
    const std::string second = before ? "gl true" : "gl false";
    EXPECT_EQ(game.observer.log, (std::vector<std::string>{first, second}));
    EXPECT_TRUE(game.take().empty()) << "no second scene manager and no second splash";
    EXPECT_EQ(CEnviroment::Instance()->GetScale(), 2);
}

class Finger : public plat::TargetedTouchDelegate {
public:
    bool touchBegan(plat::Touch* touch) override {
        seen.push_back(touch->getLocation());
        // Claims the touch; a targeted delegate that returns false here would not be told of its
        // end.
        return true;
    }
    void touchEnded(plat::Touch* touch) override { seen.push_back(touch->getLocation()); }
    std::vector<plat::Point> seen;
};

class BackKey : public plat::KeyNotifier {
public:
    bool onKeyDown(int key) override { return key == plat::kKeyBack; }
};

TEST(Lifecycle, TouchesArriveInDesignPointsAndKeysReportConsumption) {
    Game game;
    Finger finger;
    plat::TouchDispatcher::instance().addTargetedDelegate(&finger, 0, true);
    // 720 x 1280 with a 640 x 960 design area: factor 1.125, bars of 100 pixels.
    tessarion_touch_began(1, 0, 100);
    // The middle of the surface: 360 / 1.125 = 320 across and (640 - 100) / 1.125 = 480 down,
    // which is 960 - 480 = 480 measured from the bottom.
    tessarion_touch_ended(1, 360, 640);
    // The dispatcher holds a plain pointer, and finger is destroyed before game, so it has to be
    // taken out first.
    plat::TouchDispatcher::instance().removeDelegate(&finger);
    ASSERT_EQ(finger.seen.size(), 2u);
    // The touch at pixel (0, 100) lies just below the upper bar, at the left edge and top of the
    // design area. The y axis points up, so the top is 960 rather than 0.
    EXPECT_NEAR(finger.seen[0].x, 0, 1e-3);
    EXPECT_NEAR(finger.seen[0].y, 960, 1e-3);
    EXPECT_NEAR(finger.seen[1].x, 320, 1e-3);
    EXPECT_NEAR(finger.seen[1].y, 480, 1e-3);

    BackKey back;
    plat::KeyDispatcher::instance().Reg(&back);
    // The entry returns nonzero when a notifier consumed the key. BackKey takes 4 and declines 82,
    // so the host can go on to handle the latter itself.
    EXPECT_NE(tessarion_key_down(4), 0);
    EXPECT_EQ(tessarion_key_down(82), 0);
    plat::KeyDispatcher::instance().Unreg(&back);
}

class Progress : public DownloadCallback {
public:
    void OnProgress(const std::string& url, int percent) override {
        log.push_back(url + " " + std::to_string(percent));
    }
    void OnComplete(const std::string& url, RESULT result) override {
        log.push_back(url + (result == success ? " ok" : " failed"));
    }
    std::vector<std::string> log;
};

TEST(Lifecycle, DownloadReportsReachTheManager) {
    Game game;
    Progress progress;
    // The callback is tied to this one address, so the report for other.zip at the end does not
    // reach it.
    CDownloadMgr::Instance()->AddCallBack(&progress, "http://x/a.zip");
    tessarion_download_progress("http://x/a.zip", 50);
    // A null address is ignored by both entries.
    tessarion_download_progress(nullptr, 60);
    tessarion_download_complete(nullptr, 1);
    // Any nonzero result, such as 7, counts as success and 0 as failure. Of the six reports, three
    // reach the callback.
    tessarion_download_complete("http://x/a.zip", 7);
    tessarion_download_complete("http://x/a.zip", 0);
    tessarion_download_complete("http://x/other.zip", 1);
    // Removed while both are alive, since progress is destroyed before the game.
    CDownloadMgr::Instance()->DelCallBack(&progress);
    EXPECT_EQ(progress.log, (std::vector<std::string>{"http://x/a.zip 50", "http://x/a.zip ok",
                                                      "http://x/a.zip failed"}));
}

}  // namespace
