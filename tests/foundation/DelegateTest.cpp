/*
 * Checks that the fund binders call a member function on a bound object, with arguments given at
 * the call or stored beforehand.
 */
#include "foundation/Delegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Screen {
    virtual ~Screen() = default;
    virtual void OnResult(void* box, int result) {
        log.push_back("base " + std::to_string(result));
        lastBox = box;
    }
    int Twice(int v) const { return 2 * v; }
    void Take(std::string text) { log.push_back(text); }
    std::vector<std::string> log;
    void* lastBox = nullptr;
};

struct MenuScreen : Screen {
    void OnResult(void* box, int result) override {
        log.push_back("menu " + std::to_string(result));
        lastBox = box;
    }
};

TEST(Delegate, BindMember0ReachesTheOverrideWithTheArgumentsGiven) {
    MenuScreen menu;
    int box = 0;
    Screen* screen = &menu;
    // The method is named through the base class, yet the call is dispatched virtually and logs
    // "menu 2".
    fund::BindMember0<Screen, void (Screen::*)(void*, int)> report(screen, &Screen::OnResult);
    report(&box, 2);
    EXPECT_EQ(menu.log, std::vector<std::string>{"menu 2"});
    EXPECT_EQ(menu.lastBox, &box);
    EXPECT_EQ(fund::Bind0(&menu, &Screen::Twice)(21), 42);
}

TEST(Delegate, BindMember1CallsWithItsOwnCopyOfTheArgument) {
    Screen screen;
    std::string text = "first";
    auto call = fund::Bind1(&screen, &Screen::Take, text);
    text = "changed";
    call();
    // Take receives its text by value, so the stored copy must still be whole for a second call.
    call();
    EXPECT_EQ(screen.log, (std::vector<std::string>{"first", "first"}));
}

}  // namespace
