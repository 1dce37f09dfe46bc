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
    void OnModeChanged(int v) override { add("mode", v); }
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
    void TearDown() override {
        data->Leave(&a);
        data->Leave(&b);
    }
    CGData* data = CGData::Instance();
    std::vector<std::string> log;
    Recorder a{"a", &log};
    Recorder b{"b", &log};
};

TEST_F(GData, SettersKeepTheirRangesAndNotifyTheStoredValue) {
    struct Case {
        void (CGData::*set)(int);
        int given;
        int CGData::*field;
        int stored;
        const char* name;
    };
    const Case cases[] = {
        {&CGData::SetLevel, 0, &CGData::level, 1, "level"},
        {&CGData::SetLevel, 200, &CGData::level, 128, "level"},
        {&CGData::SetLevel, 128, &CGData::level, 128, "level"},
        {&CGData::SetLevel, -5, &CGData::level, 1, "level"},
        {&CGData::SetPieceCount, 1, &CGData::pieceCount, 2, "pieces"},
        {&CGData::SetPieceCount, 6, &CGData::pieceCount, 6, "pieces"},
        {&CGData::SetMaxLevel, 300, &CGData::maxLevel, 256, "max"},
        {&CGData::SetMaxLevel, -1, &CGData::maxLevel, 0, "max"},
        {&CGData::SetMaxLevel, 200, &CGData::maxLevel, 200, "max"},
        {&CGData::SetMode, 7, &CGData::mode, 7, "mode"},
        {&CGData::SetParamEx, 1, &CGData::paramEx, 1, "param"},
        {&CGData::SetFirstPlay, 1, &CGData::firstPlay, 1, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.given));
        log.clear();
        (data->*c.set)(c.given);
        EXPECT_EQ(data->*c.field, c.stored);
        const std::string value = std::to_string(c.stored);
        EXPECT_EQ(log, (std::vector<std::string>{std::string("a ") + c.name + " " + value,
                                                 std::string("b ") + c.name + " " + value}));
    }
}

TEST_F(GData, SameValueStillNotifies) {
    data->SetMode(2);
    log.clear();
    data->SetMode(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a mode 2", "b mode 2"}));
}

TEST_F(GData, JoinTwiceRegistersOnceAndLeaveKeepsOrder) {
    Recorder c{"c", &log};
    data->Join(&a);
    data->Join(&c);
    data->Leave(&c);
    Recorder never{"never", &log};
    data->Leave(&never);
    data->Join(&c);
    data->Leave(&a);
    log.clear();
    data->SetEnterBackGround(true);
    EXPECT_EQ(log, (std::vector<std::string>{"b background 1", "c background 1"}));
    data->Leave(&c);
}

TEST_F(GData, GlRestoreAlternates) {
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
        if (v > 10) CGData::Instance()->SetLevel(10);
    }
};

TEST_F(GData, LaterObserversReadTheFieldAgain) {
    Clamper clamp;
    data->Leave(&a);
    data->Leave(&b);
    data->Join(&clamp);
    data->Join(&a);
    data->SetLevel(50);
    EXPECT_EQ(data->level, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"a level 10", "a level 10"}));
    data->Leave(&clamp);
}

}  // namespace
