/*
 * Pins down the order and the receivers of touch events, including changes made while an event is
 * being delivered. Recorders write each call into one shared log, so a single comparison covers
 * which delegates were called, in what order and for which touch. Began is offered by priority,
 * and the later events of a touch go only to those that claimed it. Hooks in the recorders add or
 * remove delegates or start and cancel touches from inside a callback. The dispatcher is a shared
 * instance, so the fixture empties it after every test.
 */
#include "plat/input/TouchDispatcher.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using plat::Point;
using plat::Touch;
using plat::TouchDispatcher;

using Log = std::vector<std::string>;

// Logs every event as "name:event:id" and claims began touches as configured.
struct Recorder : plat::TargetedTouchDelegate {
    Recorder(std::string n, Log& l, bool c = true) : name(std::move(n)), log(l), claims(c) {}
    bool touchBegan(Touch* t) override {
        // The entry is written before the hook runs, so events that the hook sets off appear after
        // it in the log.
        write("began", t);
        if (onBegan) onBegan(t);
        return claims;
    }
    void touchMoved(Touch* t) override {
        write("moved", t);
        // Locations are copied out at once, because the touch goes on changing with later events.
        lastMoved = t->getLocation();
        previous = t->getPreviousLocation();
    }
    void touchEnded(Touch* t) override {
        write("ended", t);
        if (onEnded) onEnded(t);
    }
    void touchCancelled(Touch* t) override { write("cancelled", t); }
    void write(const char* what, Touch* t) {
        log.push_back(name + ":" + what + ":" + std::to_string(t->getId()));
    }
    std::string name;
    // Refers to the test's log, which all recorders share; separate logs would lose the order
    // between delegates.
    Log& log;
    bool claims;
    Point lastMoved, previous;
    // Optional hooks: an empty function is skipped.
    std::function<void(Touch*)> onBegan, onEnded;
};

class TouchDispatchTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The recorders are gone by now: forget them before dropping leftover touches.
        touches.removeAllDelegates();
        touches.cancelAllTouches();
    }
    TouchDispatcher& touches = TouchDispatcher::instance();
    Log log;
};

TEST_F(TouchDispatchTest, LowerPriorityFirstAndSwallowStopsTheRest) {
    struct Case {
        bool firstClaims, firstSwallows;
        Log expected;
    };
    const Case cases[] = {
        {true, true, {"dialog:began:1", "dialog:ended:1"}},
        {true, false, {"dialog:began:1", "scene:began:1", "dialog:ended:1", "scene:ended:1"}},
        // A swallowing delegate that does not claim lets the touch pass.
        {false, true, {"dialog:began:1", "scene:began:1", "scene:ended:1"}},
    };
    for (const Case& c : cases) {
        log.clear();
        Recorder scene("scene", log), dialog("dialog", log, c.firstClaims);
        // Added out of order on purpose: the priority decides, not the order of adding.
        touches.addTargetedDelegate(&scene, 0, true);
        touches.addTargetedDelegate(&dialog, -129, c.firstSwallows);
        touches.handleTouchBegan(1, {10, 10});
        touches.handleTouchEnded(1, {10, 10});
        EXPECT_EQ(log, c.expected) << "claims " << c.firstClaims << " swallows " << c.firstSwallows;
        // The recorders die at the end of each pass, so they must be unregistered before that.
        touches.removeAllDelegates();
    }
}

TEST_F(TouchDispatchTest, EqualPrioritiesKeepTheOrderOfAdding) {
    // None of them claims, so every one is asked and the log shows the full order.
    Recorder a("a", log, false), b("b", log, false), c("c", log, false);
    touches.addTargetedDelegate(&a, -128, false);
    touches.addTargetedDelegate(&b, -128, false);
    touches.addTargetedDelegate(&c, -128, false);
    // A second entry for a would show up as another a:began:0.
    touches.addTargetedDelegate(&a, -500, false);  // already there: ignored
    touches.handleTouchBegan(0, {});
    EXPECT_EQ(log, (Log{"a:began:0", "b:began:0", "c:began:0"}));
}

TEST_F(TouchDispatchTest, ClaimerGetsMovedEndedAndCancelledWithLocations) {
    Recorder claimer("c", log), bystander("b", log, false);
    touches.addTargetedDelegate(&claimer, 0, true);
    // Priority -1 puts the bystander ahead of the claimer. It refuses the touch, so it appears in
    // the log for began and for nothing after that.
    touches.addTargetedDelegate(&bystander, -1, false);
    touches.handleTouchBegan(3, {5, 6});
    touches.handleTouchMoved(3, {7, 8});
    EXPECT_EQ(claimer.lastMoved, Point(7, 8));
    EXPECT_EQ(claimer.previous, Point(5, 6));
    touches.handleTouchMoved(3, {9, 1});
    // The previous location is that of the last event, not the place where the touch began.
    EXPECT_EQ(claimer.previous, Point(7, 8));
    touches.handleTouchEnded(3, {9, 1});
    // Events after the end belong to no touch.
    touches.handleTouchMoved(3, {0, 0});
    touches.handleTouchEnded(3, {0, 0});
    EXPECT_EQ(log, (Log{"b:began:3", "c:began:3", "c:moved:3", "c:moved:3", "c:ended:3"}));

    log.clear();
    touches.handleTouchBegan(4, {1, 1});
    touches.handleTouchCancelled(4, {1, 1});
    EXPECT_EQ(log, (Log{"b:began:4", "c:began:4", "c:cancelled:4"}));
    EXPECT_EQ(touches.activeTouchCount(), 0u);
}

TEST_F(TouchDispatchTest, SeveralTouchIdsAreFollowedApart) {
    Recorder low("low", log), high("high", log);
    touches.addTargetedDelegate(&low, -10, true);
    touches.addTargetedDelegate(&high, 10, true);
    // The first touch is claimed by low; make low refuse the second so high gets it.
    low.onBegan = [&](Touch* t) { low.claims = t->getId() == 1; };
    touches.handleTouchBegan(1, {});
    touches.handleTouchBegan(2, {});
    EXPECT_EQ(touches.activeTouchCount(), 2u);
    // The moves come in the opposite order to the begans, so following the touches by position
    // instead of id would reach the wrong delegate.
    touches.handleTouchMoved(2, {1, 1});
    touches.handleTouchMoved(1, {2, 2});
    touches.handleTouchEnded(1, {2, 2});
    touches.handleTouchEnded(2, {1, 1});
    EXPECT_EQ(log, (Log{"low:began:1", "low:began:2", "high:began:2", "high:moved:2", "low:moved:1",
                        "low:ended:1", "high:ended:2"}));
}

// A began with no end before it replaces the old touch. The claimer hears cancelled first and so
// never holds two touches with one id.
TEST_F(TouchDispatchTest, BeganWithAnIdStillDownCancelsTheOldTouch) {
    Recorder r("r", log);
    touches.addTargetedDelegate(&r, 0, true);
    touches.handleTouchBegan(0, {});
    touches.handleTouchBegan(0, {3, 3});
    touches.handleTouchEnded(0, {3, 3});
    EXPECT_EQ(log, (Log{"r:began:0", "r:cancelled:0", "r:began:0", "r:ended:0"}));
}

TEST_F(TouchDispatchTest, RemovedDuringDispatchGetsNoFurtherCalls) {
    Recorder first("first", log, false), second("second", log), third("third", log);
    touches.addTargetedDelegate(&first, 0, false);
    touches.addTargetedDelegate(&second, 1, false);
    // The third delegate shows that taking out the second in mid-pass does not make the pass skip
    // the one behind it.
    touches.addTargetedDelegate(&third, 2, false);
    // first removes second before its turn: second must not be called (it may be gone).
    first.onBegan = [&](Touch*) { touches.removeDelegate(&second); };
    touches.handleTouchBegan(0, {});
    touches.handleTouchEnded(0, {});
    EXPECT_EQ(log, (Log{"first:began:0", "third:began:0", "third:ended:0"}));
    EXPECT_FALSE(touches.isRegistered(&second));
}

TEST_F(TouchDispatchTest, RemovingItselfWhileEndingIsSafeAndOthersStillGetTheEvent) {
    Recorder a("a", log, true), b("b", log, true);
    touches.addTargetedDelegate(&a, 0, false);
    touches.addTargetedDelegate(&b, 1, false);
    // The removal happens while the end is being delivered to both claimers; b comes after a and
    // must still be reached.
    a.onEnded = [&](Touch*) { touches.removeDelegate(&a); };
    touches.handleTouchBegan(0, {});
    touches.handleTouchEnded(0, {});
    EXPECT_EQ(log, (Log{"a:began:0", "b:began:0", "a:ended:0", "b:ended:0"}));
    EXPECT_FALSE(touches.isRegistered(&a));
    EXPECT_TRUE(touches.isRegistered(&b));
}

TEST_F(TouchDispatchTest, AddedDuringDispatchJoinsFromTheNextTouch) {
    Recorder opener("opener", log, false), dialog("dialog", log);
    touches.addTargetedDelegate(&opener, 0, true);
    // A scene opening a dialog during began: the dialog must not see this touch, nor be
    // called twice for it, but it comes first for the next one.
    opener.onBegan = [&](Touch*) { touches.addTargetedDelegate(&dialog, -129, true); };
    touches.handleTouchBegan(0, {});
    EXPECT_TRUE(touches.isRegistered(&dialog));
    opener.onBegan = nullptr;
    touches.handleTouchBegan(1, {});
    // The dialog claims and swallows touch 1, which is why the opener does not appear for it.
    EXPECT_EQ(log, (Log{"opener:began:0", "dialog:began:1"}));
}

TEST_F(TouchDispatchTest, RemoveThenAddAgainDuringDispatchKeepsOneRegistration) {
    Recorder a("a", log, false);
    touches.addTargetedDelegate(&a, 0, false);
    a.onBegan = [&](Touch*) {
        // The removal and the new entry both fall within one dispatch. The first add must count
        // although a was registered when the dispatch began, and the second must be ignored as a
        // duplicate.
        touches.removeDelegate(&a);
        touches.addTargetedDelegate(&a, 5, false);
        touches.addTargetedDelegate(&a, 5, false);
        a.onBegan = nullptr;
    };
    touches.handleTouchBegan(0, {});
    touches.handleTouchBegan(1, {});
    // One entry per touch: a is not offered touch 0 again under its new registration, and it is
    // registered once for touch 1.
    EXPECT_EQ(log, (Log{"a:began:0", "a:began:1"}));
}

TEST_F(TouchDispatchTest, ClaimOfADelegateRemovedWhileBeganIsDropped) {
    Recorder a("a", log, true);
    touches.addTargetedDelegate(&a, 0, true);
    // The recorder still returns true after this, so the dispatcher has to check that the delegate
    // is registered before it records the claim.
    a.onBegan = [&](Touch*) { touches.removeDelegate(&a); };
    touches.handleTouchBegan(0, {});
    touches.handleTouchEnded(0, {});
    EXPECT_EQ(log, (Log{"a:began:0"}));
    // With its only claim dropped, the touch is no longer counted once it has ended.
    EXPECT_EQ(touches.activeTouchCount(), 0u);
}

TEST_F(TouchDispatchTest, CancelAllTouchesCancelsEveryClaim) {
    Recorder a("a", log);
    touches.addTargetedDelegate(&a, 0, true);
    touches.handleTouchBegan(0, {});
    touches.handleTouchBegan(5, {});
    touches.cancelAllTouches();
    // The claims are cancelled in the order in which the touches began.
    EXPECT_EQ(log, (Log{"a:began:0", "a:began:5", "a:cancelled:0", "a:cancelled:5"}));
    EXPECT_EQ(touches.activeTouchCount(), 0u);
}

TEST_F(TouchDispatchTest, TouchEndedByADelegateWhileOfferedIsNotHeldAfterwards) {
    Recorder first("first", log), second("second", log);
    touches.addTargetedDelegate(&first, 0, false);
    touches.addTargetedDelegate(&second, 1, false);
    // first cancels every touch while touch 0 is still being offered: second still gets
    // this began (the touch object stays valid) but holds nothing afterwards.
    first.onBegan = [&](Touch*) { touches.cancelAllTouches(); };
    touches.handleTouchBegan(0, {});
    first.onBegan = nullptr;
    // Both recorders answered true to began, yet neither hears these events, because the touch was
    // dropped while it was being offered.
    touches.handleTouchMoved(0, {1, 1});
    touches.handleTouchEnded(0, {1, 1});
    EXPECT_EQ(log, (Log{"first:began:0", "second:began:0"}));
    EXPECT_EQ(touches.activeTouchCount(), 0u);
}

TEST_F(TouchDispatchTest, NewTouchWithTheSameIdStartedWhileEndingKeepsItsOwnEvents) {
    Recorder first("first", log), second("second", log);
    touches.addTargetedDelegate(&first, 0, false);
    touches.addTargetedDelegate(&second, 1, false);
    touches.handleTouchBegan(7, {});
    first.onEnded = [&](Touch*) {
        first.onEnded = nullptr;
        touches.handleTouchBegan(7, {2, 2});
    };
    touches.handleTouchEnded(7, {1, 1});
    // The one left is the new touch: finishing the delivery of the old end must not remove it just
    // because the ids match.
    EXPECT_EQ(touches.activeTouchCount(), 1u);
    touches.handleTouchEnded(7, {2, 2});
    // The first second:ended:7 belongs to the old touch and arrives after the new touch has been
    // offered to both. The last two entries end the new one.
    EXPECT_EQ(log, (Log{"first:began:7", "second:began:7", "first:ended:7", "first:began:7",
                        "second:began:7", "second:ended:7", "first:ended:7", "second:ended:7"}));
}

}  // namespace
