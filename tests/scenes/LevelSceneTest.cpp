// The level settings' time text and picture cache, on their own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scenes/LevelScene.h"

namespace {

// Checks two static helpers of CLevelScene without running a scene: the text for a best time, and
// the cache of pictures around the carousel's position. Each cache test passes its own loader,
// which records or counts requests and reads no file, so the tests see which numbers are asked for
// as well as which stay cached. Numbers and Range turn cache contents and expectations into sets,
// and Step derives the window that LoadWindow receives.
TEST(LevelScene, TheBestTimeReadsHoursMinutesAndSeconds) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, " 0.00.00"},    {59, " 0.00.59"},   {65, " 0.01.05"},
                 {3600, " 1.00.00"}, {3725, " 1.02.05"}, {36000, "10.00.00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(CLevelScene::do_sprintf(c.seconds)), c.text) << c.seconds;
    }
}

std::set<int> Numbers(const CLevelScene::PictureCache& cache) {
    std::set<int> numbers;
    for (const auto& entry : cache) numbers.insert(entry.first);
    return numbers;
}

std::set<int> Range(int first, int last) {
    std::set<int> numbers;
    for (int n = first; n <= last; ++n) numbers.insert(n);
    return numbers;
}

// The window the carousel asks for around picture current of a package of count pictures.
void Step(CLevelScene::PictureCache& cache, int current, int count,
          const CLevelScene::PictureLoader& load) {
    // The clamps keep the window inside 1..count. Of 24 pictures, current 1 asks for 1..2 and
    // current 24 for 23..24.
    CLevelScene::LoadWindow(cache, std::max(current - 1, 1), std::min(current + 1, count), load);
}

TEST(LevelScene, PagingThroughThePackageKeepsTenPicturesAroundTheWindow) {
    std::vector<int> loads;
    const CLevelScene::PictureLoader load = [&](CImage&, int n) {
        loads.push_back(n);
        return true;
    };
    CLevelScene::PictureCache cache;
    Step(cache, 1, 24, load);
    EXPECT_EQ(Numbers(cache), Range(1, 2));
    for (int current = 2; current <= 9; ++current) Step(cache, current, 24, load);
    EXPECT_EQ(Numbers(cache), Range(1, 10)) << "nothing goes while ten are held";
    Step(cache, 10, 24, load);
    EXPECT_EQ(Numbers(cache), Range(2, 11)) << "the lowest, behind the window, goes first";
    for (int current = 11; current <= 24; ++current) Step(cache, current, 24, load);
    EXPECT_EQ(Numbers(cache), Range(15, 24));
    const std::set<int> all = Range(1, 24);
    EXPECT_EQ(loads, std::vector<int>(all.begin(), all.end())) << "each loaded once on the way";

    // Back again: with the lowest inside the window, the highest goes.
    for (int current = 23; current >= 15; --current) Step(cache, current, 24, load);
    EXPECT_EQ(Numbers(cache), Range(14, 23));
    // The window 1..2 adds two pictures to the ten held. The lowest, 1, is now inside the window,
    // so the highest, 23, goes instead. That leaves eleven: 1, 2 and 14..22.
    Step(cache, 1, 24, load);
    std::set<int> afterJump = Range(14, 22);
    afterJump.insert({1, 2});
    EXPECT_EQ(Numbers(cache), afterJump) << "a jump drops only one picture per call";
}

// The first call asks for 2, 3 and 4 but caches only 2 and 4. The second asks for 3 alone, which
// gives the load order 2, 3, 4, 3.
TEST(LevelScene, APictureThatDoesNotLoadIsNotCachedAndIsTriedAgain) {
    bool broken = true;
    std::vector<int> loads;
    const CLevelScene::PictureLoader load = [&](CImage&, int n) {
        loads.push_back(n);
        return !(broken && n == 3);
    };
    CLevelScene::PictureCache cache;
    CLevelScene::LoadWindow(cache, 2, 4, load);
    EXPECT_EQ(Numbers(cache), (std::set<int>{2, 4}));
    broken = false;
    CLevelScene::LoadWindow(cache, 2, 4, load);
    EXPECT_EQ(Numbers(cache), Range(2, 4));
    EXPECT_EQ(loads, (std::vector<int>{2, 3, 4, 3}));
}

TEST(LevelScene, NothingIsDroppedFromInsideTheWindowOrLoadedForAnEmptyOne) {
    const CLevelScene::PictureLoader load = [](CImage&, int) { return true; };
    CLevelScene::PictureCache cache;
    CLevelScene::LoadWindow(cache, 1, 12, load);
    EXPECT_EQ(Numbers(cache), Range(1, 12)) << "both ends lie inside: none goes";

    CLevelScene::PictureCache empty;
    int loads = 0;
    // The comma operator counts the request and still reports success.
    CLevelScene::LoadWindow(empty, 1, 0, [&](CImage&, int) { return ++loads, true; });
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(loads, 0);
}

}  // namespace
