/*
 * Checks how the shared CGData object stores values and tells its observers about them. Two
 * recorders, a and then b, join before a test and append a line per callback to one log, so
 * comparing that log with a list covers who was told, what value and in what order. The object
 * keeps its state between tests, so a test sets or reads first what it depends on.
 */
#include "state/GData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes every notification it receives as "name value".
class Recorder : public CGDataCallBack {
public:
    Recorder(std::string tag, std::vector<std::string>* log) : tag_(std::move(tag)), log_(log) {}
    void OnLevelChanged(int v) override { add("level", v); }
    void OnFirstPlayChanged(int v) override { add("first", v); }
    void OnModeChanged(PlayMode v) override { add("mode", ModeNumber(v)); }
    void OnPieceCountChanged(int v) override { add("pieces", v); }
    void OnMaxLevelChanged(int v) override { add("max", v); }
    void OnPackageChanged(PackageInfo p) override { log_->push_back(tag_ + " package " + p.name); }
    void OnParamExChanged(int v) override { add("param", v); }
    void OnEnterBackGroundChanged(bool v) override { add("background", v); }
    void OnGlRestoreChanged(bool v) override { add("gl", v); }

private:
    void add(const char* what, int v) {
        log_->push_back(tag_ + " " + what + " " + std::to_string(v));
    }
    std::string tag_;
    std::vector<std::string>* log_;
};

class GData : public ::testing::Test {
protected:
    void SetUp() override {
        data->Join(&a);
        data->Join(&b);
    }
    // The recorders die with the fixture while the shared object lives on, so their pointers must
    // come out here. A test may already have removed them.
    void TearDown() override {
        data->Leave(&a);
        data->Leave(&b);
    }
    CGData* data = CGData::Instance();
    std::vector<std::string> log;
    Recorder a{"a", &log};
    Recorder b{"b", &log};
};

// A number beyond a limit is stored as that limit, and observers get the stored number:
// SetLevel(200) keeps 128 and logs "a level 128", then "b level 128".
TEST_F(GData, SettersKeepTheirRangesAndNotifyTheStoredValue) {
    struct Case {
        const char* name;
        // The lambdas below convert to these plain pointers only because they capture nothing, so
        // they go through Instance() instead of the fixture's data.
        void (*set)(int);
        int (*stored)();
        int given;
        int expected;
    };
    const auto level = [](int v) { CGData::Instance()->SetLevel(v); };
    const auto pieces = [](int v) { CGData::Instance()->SetPieceCount(v); };
    const auto maxLevel = [](int v) { CGData::Instance()->SetMaxLevel(v); };
    // Any number is kept, also one that is no mode.
    const auto mode = [](int v) { CGData::Instance()->SetMode(static_cast<PlayMode>(v)); };
    const auto param = [](int v) { CGData::Instance()->SetParamEx(v); };
    const auto first = [](int v) { CGData::Instance()->SetFirstPlay(v); };
    const auto getLevel = [] { return CGData::Instance()->level; };
    const auto getPieces = [] { return CGData::Instance()->pieceCount; };
    const auto getMax = [] { return CGData::Instance()->maxLevel; };
    const auto getMode = [] { return ModeNumber(CGData::Instance()->mode); };
    const auto getParam = [] { return CGData::Instance()->paramEx; };
    const auto getFirst = [] { return CGData::Instance()->firstPlay; };
    const Case cases[] = {
        {"level", level, getLevel, 0, 1},     {"level", level, getLevel, 200, 128},
        {"level", level, getLevel, 128, 128}, {"level", level, getLevel, -5, 1},
        {"pieces", pieces, getPieces, 1, 2},  {"pieces", pieces, getPieces, 6, 6},
        {"max", maxLevel, getMax, 300, 256},  {"max", maxLevel, getMax, -1, 0},
        {"max", maxLevel, getMax, 200, 200},  {"mode", mode, getMode, 7, 7},
        {"param", param, getParam, 1, 1},     {"first", first, getFirst, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.given));
        log.clear();
        c.set(c.given);
        EXPECT_EQ(c.stored(), c.expected);
        const std::string value = std::to_string(c.expected);
        EXPECT_EQ(log, (std::vector<std::string>{std::string("a ") + c.name + " " + value,
                                                 std::string("b ") + c.name + " " + value}));
    }
}

TEST_F(GData, SameValueStillNotifies) {
    data->SetMode(PlayMode::Sliding);
    // The first call only makes sure the mode is already 2. Its lines are dropped so the log shows
    // the repeated call alone.
    log.clear();
    data->SetMode(PlayMode::Sliding);
    EXPECT_EQ(log, (std::vector<std::string>{"a mode 2", "b mode 2"}));
}

TEST_F(GData, JoinTwiceRegistersOnceAndLeaveKeepsOrder) {
    Recorder c{"c", &log};
    data->Join(&a);
    data->Join(&c);
    data->Leave(&c);
    // Leaving without having joined must not disturb the list, which holds a and b here.
    Recorder never{"never", &log};
    data->Leave(&never);
    data->Join(&c);
    data->Leave(&a);
    log.clear();
    data->SetEnterBackGround(true);
    EXPECT_EQ(log, (std::vector<std::string>{"b background 1", "c background 1"}));
    // c ends with this function, before TearDown runs, so it has to leave here.
    data->Leave(&c);
}

TEST_F(GData, GlRestoreAlternates) {
    // Read, not assumed, because an earlier test may have left either value. From false the two
    // toggles log 1, 1, 0, 0.
    const bool start = data->glRestore;
    data->ToggleGlRestore();
    data->ToggleGlRestore();
    EXPECT_EQ(data->glRestore, start);
    const std::string first = std::to_string(!start), second = std::to_string(start);
    EXPECT_EQ(log, (std::vector<std::string>{"a gl " + first, "b gl " + first, "a gl " + second,
                                             "b gl " + second}));
}

TEST_F(GData, PackageIsCopiedWhole) {
    PackageInfo p;
    p.name = "Animals";
    p.count = 24;
    p.location = "";
    data->SetPackage(p);
    p.name = "changed";
    EXPECT_EQ(data->package.name, "Animals");
    EXPECT_EQ(data->package.count, 24);
    EXPECT_FALSE(data->package.IsBuiltIn());
    EXPECT_EQ(log, (std::vector<std::string>{"a package Animals", "b package Animals"}));
}

// An observer that changes the level while being told: later observers see the new value.
class Clamper : public CGDataCallBack {
public:
    void OnLevelChanged(int v) override {
        // The strict comparison ends the recursion: the nested call arrives with 10 and goes no
        // further.
        if (v > 10) CGData::Instance()->SetLevel(10);
    }
};

TEST_F(GData, LaterObserversReadTheFieldAgain) {
    Clamper clamp;
    data->Leave(&a);
    data->Leave(&b);
    data->Join(&clamp);
    data->Join(&a);
    // The clamper joined first, so its nested SetLevel(10) runs a full round and logs "a level 10"
    // before the outer round reaches a. The outer round then passes the field's present value, 10,
    // not 50, hence the same line twice.
    data->SetLevel(50);
    EXPECT_EQ(data->level, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"a level 10", "a level 10"}));
    data->Leave(&clamp);
}

}  // namespace
