// The level settings played through the headless host: the carousel, the size slider, the
// best record, the options, "Start", closing, and the review prompt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "CoreDriver.h"
#include "FileBytes.h"
#include "SceneGame.h"
#include "foundation/LittleEndian.h"
#include "plat/graph/Director.h"
#include "plat/graph/FrameCache.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/SpriteFrame.h"
#include "plat/input/KeyDispatcher.h"
// The sprites' texture handles are destroyed inline.
#include "plat/render/Texture.h"
#include "play/jigsaw/PlayScene.h"
#include "scenes/LevelScene.h"
#include "shell/Enviroment.h"
#include "shell/SceneMgr.h"
#include "state/GData.h"
#include "state/GPuzzlesData.h"
#include "state/GStorageData.h"
#include "state/PuzzleData.h"
#include "ui/Label.h"
#include "ui/SliderBar.h"

namespace {

using plat::Point;
using namespace scenetest;

const Point kCarousel(160, 350), kStart(160, 85), kOption(160, 145);
constexpr int kPictures = 24;  // in the built-in package

CLevelScene* Levels() {
    return dynamic_cast<CLevelScene*>(plat::Director::instance().getRunningScene());
}

std::string SelfDir() { return CEnviroment::Instance()->GetSelfStorageDir(); }

// Leaves a storage file for the game to load when it starts: the defaults, then change.
std::function<void(const std::string&)> StorageWith(std::function<void(CGStorageData&)> change) {
    return [change](const std::string& root) {
        CEnviroment::Instance()->Init(root.c_str(), driver::GameSettings().packageName.c_str(),
                                      headless::Options().user.c_str());
        std::filesystem::create_directories(SelfDir());
        CGStorageData* storage = CGStorageData::Instance();
        storage->SetFileName((SelfDir() + "save.dat").c_str());
        storage->Reset();
        change(*storage);
        ASSERT_TRUE((storage->SetDirty(true), !storage->IsDirty())) << "storage not written";
    };
}

// The storage file as the game last wrote it.
struct StoredFile {
    std::vector<unsigned char> bytes = ReadBytes(SelfDir() + "save.dat");

    // The mode blocks follow the header and the user-id record.
    std::size_t GameData() const { return 10 + fund::LoadLe16(bytes.data() + 8); }
    int SizeIndex(PlayMode mode) const { return bytes.at(GameData() + 32 * ModeNumber(mode)); }
    int Option(PlayMode mode) const { return bytes.at(GameData() + 32 * ModeNumber(mode) + 1); }
    int ReviewCount() const {
        return static_cast<std::int32_t>(fund::LoadLe32(&bytes.at(GameData() + 256)));
    }
};

// Records a won game the way the play scenes do, in the built-in package's record file.
void RecordWin(PlayMode mode, int picture, int pieces, int seconds, int moves) {
    PackageInfo builtin;
    builtin.name = "builtin";
    // The package's folder may not be made yet when the test writes the record first.
    std::filesystem::create_directories(
        std::filesystem::path(builtin.GetRecordFile()).parent_path());
    CGPuzzlesData records(builtin.GetRecordFile().c_str());
    (void)records.Load();  // a missing file is a first win
    records.GetData(mode)->RecordWin(picture, pieces, seconds, moves);
    ASSERT_TRUE(records.Save());
}

// A swipe, then the frames the pictures take to glide to rest.
void Swipe(Game& game, float dx, float y = kCarousel.y) {
    game.host.drag(Point(kCarousel.x, y), Point(kCarousel.x + dx, y), 2);
    game.host.stepFrames(15);
}

std::string BestText() { return Levels()->GetBestLabel()->getString(); }
int Pieces() { return Levels()->GetPiecesLabel()->GetVal(); }

// The centre of size step `index` on the slider's track, in design units.
float StepX(int index, int highest) {
    const plat::SpriteFrame* track =
        plat::FrameCache::instance().getSpriteFrame("progressbar1.png");
    const float width =
        track->getOriginalSize().width / static_cast<float>(CEnviroment::Instance()->GetScale());
    return 160 - width / 2 + width * static_cast<float>(index) / static_cast<float>(highest);
}
constexpr float kSliderY = 165;

// Stands in for the play scene of a mode and notes what it was started with.
struct PlayProbe : plat::Scene {
    static inline int pieceCount = 0, paramEx = -1, built = 0;
    PlayProbe() {
        pieceCount = CGData::Instance()->pieceCount;
        paramEx = CGData::Instance()->paramEx;
        ++built;
    }
};
plat::Scene* MakeProbe(CSceneCallBack*) { return new PlayProbe(); }
// The probe stands in for the play scene of kind in the running game, nothing noted yet.
void UseProbe(CSceneMgr::SceneKind kind) {
    PlayProbe::pieceCount = 0;
    PlayProbe::paramEx = -1;
    PlayProbe::built = 0;
    CSceneMgr::SetSceneFactory(kind, &MakeProbe);
}

// Whether a dialog (z 1001) lies over the scene.
bool DialogOpen() {
    for (plat::Node* child : Levels()->getChildren())
        if (child->getZOrder() == 1001) return true;
    return false;
}

struct Opening {
    int won;    // the last picture won in mode 1, 0 for none
    int shown;  // the picture the level settings open on
};

void PrintTo(const Opening& o, std::ostream* out) {
    *out << "won " << o.won << ", shown " << o.shown;
}

class LevelsOpen : public ::testing::TestWithParam<Opening> {};

TEST_P(LevelsOpen, OnThePictureAfterTheLastWin) {
    Game game;
    if (GetParam().won) RecordWin(PlayMode::TileSwap, GetParam().won, 4, 65, 23);
    game.pages();
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    EXPECT_EQ(game.pages(), (std::vector<std::string>{"mode", "level"}));
    const int shown = GetParam().shown;
    EXPECT_EQ(Levels()->GetLevel(), shown);
    EXPECT_EQ(CGData::Instance()->level, shown);
    EXPECT_EQ(CGData::Instance()->maxLevel, kPictures);
    EXPECT_EQ(Levels()->GetCarousel(0) != nullptr, shown > 1) << "no picture before the first";
    EXPECT_NE(Levels()->GetCarousel(1), nullptr);
    EXPECT_EQ(Levels()->GetCarousel(2) != nullptr, shown < kPictures) << "none after the last";
    EXPECT_EQ(Levels()->GetOptionMark(), nullptr) << "tile swap has no option";
    EXPECT_EQ(Levels()->GetRotationHint(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LevelScene, LevelsOpen,
                         ::testing::Values(Opening{0, 1}, Opening{7, 8}, Opening{24, 24}),
                         [](const ::testing::TestParamInfo<Opening>& test) {
                             return "Won" + std::to_string(test.param.won) + "Shows" +
                                    std::to_string(test.param.shown);
                         });

TEST(LevelScene, SwipesOfMoreThanTenPointsPageAndTheCarouselSnapsBack) {
    Game game;
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    const float rest = static_cast<float>(ScaleByEnv(160));
    const struct {
        float dx;
        int picture;
    } first[] = {{11, 1}, {-10, 1}, {-11, 2}, {10, 2}, {11, 1}, {-11, 2}};
    for (const auto& s : first) {
        const int slides = game.count("effect play", "slide.wav");
        Swipe(game, s.dx);
        EXPECT_EQ(Levels()->GetLevel(), s.picture) << "after " << s.dx;
        EXPECT_EQ(game.count("effect play", "slide.wav"), slides + 1);
        EXPECT_EQ(Levels()->GetCarousel(1)->getPosition().x, rest) << "after " << s.dx;
    }
    for (int picture = 3; picture <= kPictures; ++picture) Swipe(game, -40);
    EXPECT_EQ(Levels()->GetLevel(), kPictures);
    EXPECT_LE(Levels()->GetCache().size(), 10u);
    Swipe(game, -11);
    EXPECT_EQ(Levels()->GetLevel(), kPictures) << "nothing after the last picture";
    EXPECT_EQ(Levels()->GetCarousel(1)->getPosition().x, rest);
    EXPECT_EQ(Levels()->GetCarousel(2), nullptr);
    Swipe(game, 11);
    EXPECT_EQ(Levels()->GetLevel(), kPictures - 1);
    EXPECT_EQ(CGData::Instance()->level, kPictures - 1);

    // The pictures follow the finger; a cancelled touch puts them back and keeps the picture.
    game.host.touchBegan(0, kCarousel);
    game.host.touchMoved(0, kCarousel + Point(-30, 5));
    game.host.stepFrames(1);
    EXPECT_EQ(Levels()->GetCarousel(1)->getPosition().x, rest - 30);
    EXPECT_EQ(Levels()->GetCarousel(0)->getPosition().x, rest - 30 - 213);
    game.host.touchCancelled(0, kCarousel + Point(-30, 5));
    game.host.stepFrames(15);
    EXPECT_EQ(Levels()->GetCarousel(1)->getPosition().x, rest);
    EXPECT_EQ(Levels()->GetLevel(), kPictures - 1);
}

TEST(LevelScene, TheChosenPictureGlidesInFromWhereTheFingerLeftIt) {
    Game game;
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    const float rest = static_cast<float>(ScaleByEnv(160));
    // Let go 40 points left: picture 2, which stood right of the centre, is now the centre one
    // and comes on from 213 - 40 points right of its place.
    game.host.touchBegan(0, kCarousel);
    game.host.touchMoved(0, kCarousel + Point(-40, 0));
    game.host.touchEnded(0, kCarousel + Point(-40, 0));
    ASSERT_EQ(Levels()->GetLevel(), 2);
    EXPECT_EQ(Levels()->GetCarousel(1)->getPosition().x, rest + 213 - 40);
    game.host.stepFrames(3);
    const float gliding = Levels()->GetCarousel(1)->getPosition().x;
    EXPECT_LT(gliding, rest + 213 - 40);
    EXPECT_GT(gliding, rest);
    // A finger that comes down mid-glide finds the pictures at rest.
    game.host.touchBegan(0, kCarousel);
    EXPECT_EQ(Levels()->GetCarousel(1)->getPosition().x, rest);
    game.host.touchCancelled(0, kCarousel);
    game.host.stepFrames(15);
    EXPECT_EQ(Levels()->GetCarousel(1)->getPosition().x, rest);
    EXPECT_EQ(Levels()->GetCarousel(0)->getPosition().x, rest - 213);
}

TEST(LevelScene, OnlyTouchesInTheCarouselBandPage) {
    Game game;
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    // The band is two thirds of the frame's 316 units high around y 350: 245 up to 455.
    const struct {
        float y;
        bool pages;
    } cases[] = {{244, false}, {245, true}, {454, true}, {455, false}};
    for (const auto& c : cases) {
        const int before = Levels()->GetLevel();
        const int slides = game.count("effect play", "slide.wav");
        Swipe(game, -40, c.y);
        EXPECT_EQ(Levels()->GetLevel(), c.pages ? before + 1 : before) << "at y " << c.y;
        EXPECT_EQ(game.count("effect play", "slide.wav"), slides + (c.pages ? 1 : 0));
    }
}

// Closes the level settings and opens them again for mode 1, of package when one is given.
void Reopen(Game& game, const PackageInfo* package = nullptr) {
    game.host.tap(kClose);
    game.host.stepFrames(1);
    if (package) CGData::Instance()->SetPackage(*package);
    game.host.tap(kModeButtons[ModeNumber(PlayMode::TileSwap)]);
    game.host.stepFrames(1);
}

TEST(LevelScene, SetLevelKeepsThePictureWithinThePackage) {
    Game game;
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    const struct {
        int asked, kept;
    } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {24, 24}, {25, 24}, {1000, 24}};
    for (const auto& c : cases) {
        Levels()->SetLevel(c.asked);
        EXPECT_EQ(Levels()->GetLevel(), c.kept) << c.asked;
        EXPECT_EQ(CGData::Instance()->level, c.kept) << c.asked;
    }

    // A package of 200 pictures (none of them present) and one without pictures.
    PackageInfo large;
    large.name = "large";
    large.location = "";
    large.count = 200;
    Reopen(game, &large);
    ASSERT_EQ(game.scene(), "CLevelScene");
    EXPECT_EQ(CGData::Instance()->maxLevel, 200);
    Levels()->SetLevel(150);
    EXPECT_EQ(Levels()->GetLevel(), 150);
    EXPECT_EQ(CGData::Instance()->level, 128) << "the selection keeps at most 128";
    Levels()->ShowSelect();
    EXPECT_EQ(Levels()->GetCarousel(1), nullptr) << "a missing picture leaves its place empty";
    EXPECT_TRUE(Levels()->GetCache().empty());

    PackageInfo empty = large;
    empty.name = "empty";
    empty.count = 0;
    Reopen(game, &empty);
    ASSERT_EQ(game.scene(), "CLevelScene");
    EXPECT_EQ(Levels()->GetLevel(), 0);
    EXPECT_EQ(CGData::Instance()->level, 1);
    Swipe(game, -40);
    Swipe(game, 40);
    EXPECT_EQ(Levels()->GetLevel(), 0);
    for (int place = 0; place < 3; ++place) EXPECT_EQ(Levels()->GetCarousel(place), nullptr);
}

TEST(LevelScene, TheSliderSetsTheSizeAndTheLabelsFollowIt) {
    Game game;
    RecordWin(PlayMode::TileSwap, 2, 4, 65, 23);
    RecordWin(PlayMode::TileSwap, 2, 5, 3725, 40);
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    ASSERT_EQ(Levels()->GetLevel(), 3);
    // Mode 1 starts at size index 1: 4 x 4.
    EXPECT_EQ(Levels()->GetSlider()->GetVal(), 1);
    EXPECT_EQ(Pieces(), 16);
    EXPECT_EQ(BestText(), "") << "picture 3 has no record";
    Swipe(game, 40);
    EXPECT_EQ(BestText(), " 0.01.05/23");

    // Dragged from 4 to 5 pieces a side, the knob snaps to the nearest step.
    const float step = StepX(1, 3) - StepX(0, 3);
    game.host.drag(Point(StepX(1, 3), kSliderY), Point(StepX(2, 3) - 0.4f * step, kSliderY), 3);
    EXPECT_EQ(Levels()->GetSlider()->GetVal(), 2);
    EXPECT_EQ(Pieces(), 25);
    EXPECT_EQ(CGData::Instance()->pieceCount, 5);
    EXPECT_EQ(BestText(), " 1.02.05/40");
    EXPECT_EQ(Levels()->GetLevel(), 2) << "a slider touch does not page";

    // A tap on the track jumps to the step beneath it; 3 x 3 has no record.
    game.host.tap(Point(StepX(0, 3) + 0.3f * step, kSliderY));
    EXPECT_EQ(Levels()->GetSlider()->GetVal(), 0);
    EXPECT_EQ(Pieces(), 9);
    EXPECT_EQ(CGData::Instance()->pieceCount, 3);
    EXPECT_EQ(BestText(), "");

    // Beyond the right end is the largest size.
    game.host.drag(Point(StepX(0, 3), kSliderY), Point(StepX(3, 3) + 40, kSliderY), 4);
    EXPECT_EQ(Pieces(), 36);
}

// The jigsaw's slider runs over the whole size list; each stop shows its piece count and its
// own record, and the tile modes keep their shorter ranges.
TEST(LevelScene, TheJigsawSliderStopsAtEverySizeOfTheList) {
    Game game;
    RecordWin(PlayMode::Jigsaw, 2, 12, 100, 30);
    RecordWin(PlayMode::Jigsaw, 2, 24, 3725, 700);
    game.openLevels(PlayMode::Jigsaw);
    ASSERT_EQ(game.scene(), "CLevelScene");
    Swipe(game, 40);
    ASSERT_EQ(Levels()->GetLevel(), 2);
    const int highest = CPuzzleData::kSizes - 1;
    ASSERT_EQ(highest, 15);
    struct Stop {
        int index, side;
        const char* best;
    };
    const Stop stops[] = {{0, 3, ""},   {3, 6, ""},
                          {4, 7, ""},   {9, 12, " 0.01.40/30"},
                          {10, 14, ""}, {15, 24, " 1.02.05/700"}};
    for (const Stop& stop : stops) {
        game.host.tap(Point(StepX(stop.index, highest), kSliderY));
        EXPECT_EQ(Levels()->GetSlider()->GetVal(), stop.index);
        EXPECT_EQ(Pieces(), stop.side * stop.side) << "stop " << stop.index;
        EXPECT_EQ(CGData::Instance()->pieceCount, stop.side);
        EXPECT_EQ(BestText(), stop.best) << "stop " << stop.index;
    }
    // Beyond the right end is 24 x 24.
    game.host.drag(Point(StepX(0, highest), kSliderY),
                   Point(StepX(highest, highest) + 40, kSliderY), 4);
    EXPECT_EQ(Pieces(), 576);
}

TEST(LevelScene, StartStoresAChangedSizeAndEndsForPlay) {
    Game game;
    UseProbe(CSceneMgr::kPlayMode1);
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    game.host.tap(Point(StepX(3, 3), kSliderY));
    ASSERT_EQ(Pieces(), 36);
    game.pages();
    game.host.tap(kStart);
    game.host.stepFrames(1);
    EXPECT_EQ(game.pages(), std::vector<std::string>{"play1"}) << "code 2 in mode 1";
    EXPECT_EQ(game.scene(), "PlayProbe");
    EXPECT_EQ(PlayProbe::pieceCount, 6);
    EXPECT_EQ(CGStorageData::Instance()->gameData.config.Of(PlayMode::TileSwap).sizeIndex, 3);
    EXPECT_EQ(StoredFile().SizeIndex(PlayMode::TileSwap), 3);
}

TEST(LevelScene, ADamagedStoredSizeIsTakenAsTheLargestTheModeOffers) {
    Game game(StorageWith(
        [](CGStorageData& s) { s.gameData.config.Of(PlayMode::TileSwap).sizeIndex = 200; }));
    UseProbe(CSceneMgr::kPlayMode1);
    ASSERT_EQ(CGStorageData::Instance()->gameData.config.Of(PlayMode::TileSwap).sizeIndex, 200)
        << "loaded";
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    EXPECT_EQ(Levels()->GetSlider()->GetVal(), 3);
    EXPECT_EQ(Pieces(), 36);
    EXPECT_EQ(CGData::Instance()->pieceCount, 6);
    game.host.tap(kStart);
    game.host.stepFrames(1);
    EXPECT_EQ(PlayProbe::pieceCount, 6);
    EXPECT_EQ(StoredFile().SizeIndex(PlayMode::TileSwap), 3)
        << "the size started with replaces the damaged one";
}

TEST(LevelScene, TheCloseButtonAndTheBackKeyLeadToTheModeSelection) {
    Game game;
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    game.pages();
    game.host.tap(kClose);
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CModeScene");
    EXPECT_EQ(game.pages(), std::vector<std::string>{"mode"});

    game.host.tap(kModeButtons[ModeNumber(PlayMode::Rotation)]);
    game.host.stepFrames(1);
    ASSERT_EQ(game.scene(), "CLevelScene");
    EXPECT_EQ(Levels()->GetSlider()->GetVal(), 2) << "mode 3 starts at 5 x 5";
    game.pages();
    EXPECT_TRUE(game.host.key(plat::kKeyBack));
    game.host.stepFrames(1);
    EXPECT_EQ(game.scene(), "CModeScene");
    EXPECT_EQ(game.pages(), std::vector<std::string>{"mode"});
}

TEST(LevelScene, SnSwitchesTheTileNumbersOfMode2) {
    Game game;
    UseProbe(CSceneMgr::kPlayMode2);
    game.openLevels(PlayMode::Sliding);
    ASSERT_EQ(game.scene(), "CLevelScene");
    ASSERT_NE(Levels()->GetOptionMark(), nullptr);
    EXPECT_FALSE(Levels()->GetOptionMark()->isVisible());
    for (const int on : {1, 0, 1}) {
        game.host.tap(kOption);
        EXPECT_EQ(Levels()->GetOptionMark()->isVisible(), on != 0);
        EXPECT_EQ(CGData::Instance()->paramEx, on);
        EXPECT_EQ(StoredFile().Option(PlayMode::Sliding), on) << "written at once";
    }
    CGData::Instance()->SetParamEx(0);
    game.host.tap(kStart);
    game.host.stepFrames(1);
    EXPECT_EQ(PlayProbe::built, 1);
    EXPECT_EQ(PlayProbe::paramEx, 1) << "play starts with the stored flag";
}

// The switch sits where the sliding game's "sn" does, labelled, and stores the flag at once;
// the jigsaw then starts with the stored flag, whatever the stored flag was before.
TEST(LevelScene, TheJigsawRotationSwitchTurnsPieceRotationOnAndOffForPlay) {
    struct Case {
        int stored;
        int taps;
        int expected;
    };
    const Case cases[] = {{0, 1, 1}, {1, 1, 0}, {0, 2, 0}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", " + std::to_string(c.taps) +
                     " taps");
        Game game(StorageWith([&c](CGStorageData& s) {
            s.gameData.config.Of(PlayMode::Jigsaw).option = std::uint8_t(c.stored);
        }));
        game.openLevels(PlayMode::Jigsaw);
        ASSERT_EQ(game.scene(), "CLevelScene");
        ASSERT_NE(Levels()->GetOptionMark(), nullptr);
        ASSERT_NE(Levels()->GetRotationHint(), nullptr);
        EXPECT_EQ(Levels()->GetOptionMark()->isVisible(), c.stored != 0);
        for (int t = 0; t < c.taps; ++t) game.host.tap(kOption);
        EXPECT_EQ(Levels()->GetOptionMark()->isVisible(), c.expected != 0);
        EXPECT_EQ(Levels()->GetRotationHint()->isVisible(), c.expected != 0);
        EXPECT_EQ(StoredFile().Option(PlayMode::Jigsaw), c.expected) << "written at once";
        game.host.tap(kStart);
        game.host.stepFrames(1);
        const auto* play =
            dynamic_cast<const Jigsaw::CPlayScene*>(plat::Director::instance().getRunningScene());
        ASSERT_NE(play, nullptr) << game.scene();
        EXPECT_EQ(play->IsRotationOn(), c.expected != 0);
    }
}

// The review dialog's two buttons, 40 units above its bottom, a third from either side.
Point ReviewButton(const Game& game, int button) {
    const plat::SpriteFrame* frame =
        plat::FrameCache::instance().getSpriteFrame("reviewdialog.png");
    const float w =
        frame->getOriginalSize().width / static_cast<float>(CEnviroment::Instance()->GetScale());
    return button == 1 ? game.dialogPoint("reviewdialog.png", w / 3 - 10, 40)
                       : game.dialogPoint("reviewdialog.png", 2 * w / 3 + 10, 40);
}

TEST(LevelScene, AfterTenMinutesOfPlayTheReviewPromptComesOnceARun) {
    Game game(StorageWith([](CGStorageData& s) { s.statistics.playTime = 1500; }));
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    ASSERT_TRUE(DialogOpen());
    game.wait(0.6);
    game.host.tap(kStart);
    ASSERT_EQ(game.scene(), "CLevelScene") << "the prompt takes the touches";
    game.host.tap(ReviewButton(game, 2));
    game.wait(0.6);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(StoredFile().ReviewCount(), 1) << "\"Cancel\" counts";

    // 25 minutes are more than the 20 after one "Cancel", but the run has had its prompt.
    Reopen(game);
    ASSERT_EQ(game.scene(), "CLevelScene");
    EXPECT_FALSE(DialogOpen());
}

TEST(LevelScene, ReviewOpensTheStorePageAndStoresTheAnswer) {
    Game game(StorageWith([](CGStorageData& s) { s.statistics.playTime = 600; }));
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    ASSERT_TRUE(DialogOpen());
    game.sent();
    game.host.tap(ReviewButton(game, 1));
    game.wait(0.6);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(game.sent(), std::vector<std::string>{"@openurl@|self"});
    EXPECT_EQ(StoredFile().ReviewCount(), 255);
}

TEST(LevelScene, PlayOnTheVirtualClockCountsTowardsThePrompt) {
    Game game(StorageWith([](CGStorageData& s) { s.statistics.playTime = 595; }));
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    EXPECT_FALSE(DialogOpen());
    game.wait(6);
    Reopen(game);
    EXPECT_GE(CGStorageData::Instance()->statistics.playTime, 600);
    ASSERT_EQ(game.scene(), "CLevelScene");
    EXPECT_TRUE(DialogOpen());
}

struct Prompt {
    int declined;  // stored review prompt count
    int playTime;  // stored seconds of play
    bool shown;
};

void PrintTo(const Prompt& p, std::ostream* out) {
    *out << p.declined << " declined, " << p.playTime << " s, "
         << (p.shown ? "shown" : "not shown");
}

class ReviewPrompt : public ::testing::TestWithParam<Prompt> {};

// Each case is a later run that finds the storage file a run before left.
TEST_P(ReviewPrompt, ComesAfterTenMinutesMoreForEachDecline) {
    const Prompt p = GetParam();
    Game game(StorageWith([p](CGStorageData& s) {
        s.statistics.reviewCount = p.declined;
        s.statistics.playTime = p.playTime;
    }));
    game.openLevels(PlayMode::TileSwap);
    ASSERT_EQ(game.scene(), "CLevelScene");
    ASSERT_EQ(DialogOpen(), p.shown);
    if (!p.shown) return;
    // The back key answers the prompt, not the scene.
    EXPECT_TRUE(game.host.key(plat::kKeyBack));
    game.wait(0.6);
    ASSERT_EQ(game.scene(), "CLevelScene");
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(StoredFile().ReviewCount(), p.declined + 1);
}

INSTANTIATE_TEST_SUITE_P(LevelScene, ReviewPrompt,
                         ::testing::Values(Prompt{0, 599, false}, Prompt{0, 600, true},
                                           Prompt{1, 1199, false}, Prompt{1, 1500, true},
                                           Prompt{2, 100000, false}, Prompt{255, 100000, false},
                                           Prompt{-2000000000, 0, true}),
                         [](const ::testing::TestParamInfo<Prompt>& test) {
                             const Prompt& p = test.param;
                             return std::string(p.declined < 0 ? "Minus" : "") + "Declined" +
                                    std::to_string(std::abs(p.declined)) + "After" +
                                    std::to_string(p.playTime) + "s";
                         });

}  // namespace
