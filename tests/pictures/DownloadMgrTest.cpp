/*
 * Checks how the download manager sends a request to the host and hands progress and completion
 * reports to the observers of a URL. Watchers append a line to a shared log, so comparing the log
 * checks both who was told and in what order. A hook in each watcher runs inside the report, which
 * lets a test change the registrations while they are being walked. The manager is a single shared
 * instance, so registrations must be removed after each test.
 */
#include "pictures/DownloadMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plat/system/Host.h"

namespace {

// The line is logged before the hook runs, so a watcher that removes itself in the hook has
// already left its trace.
class Watcher : public DownloadCallback {
public:
    Watcher(std::string tag, std::vector<std::string>* log) : tag_(std::move(tag)), log_(log) {}
    void OnProgress(const std::string& url, int percent) override {
        log_->push_back(tag_ + " progress " + url + " " + std::to_string(percent));
        if (onReport) onReport();
    }
    void OnComplete(const std::string& url, RESULT result) override {
        log_->push_back(tag_ + (result == success ? " done " : " failed ") + url);
        if (onReport) onReport();
    }
    std::function<void()> onReport;

private:
    std::string tag_;
    // Not owned: the three watchers write to the fixture's one log, which keeps their reports in a
    // common order.
    std::vector<std::string>* log_;
};

class DownloadMgr : public ::testing::Test {
protected:
    // The watchers are members of the fixture and die with it, while the manager lives on. Any
    // registration left behind would point at a destroyed object.
    void TearDown() override {
        forgetAll();
        plat::Host::setMessageHandler(nullptr);
    }
    // Every test registers each watcher at most three times.
    void forgetAll() {
        // One DelCallBack call takes away a single registration per URL, so repeated ones need
        // repeated passes.
        for (int i = 0; i < 3; ++i) {
            for (Watcher* w : {&a, &b, &c}) mgr->DelCallBack(w);
        }
    }
    CDownloadMgr* mgr = CDownloadMgr::Instance();
    std::vector<std::string> log;
    Watcher a{"a", &log}, b{"b", &log}, c{"c", &log};
};

TEST_F(DownloadMgr, DownloadSendsTheHostCommand) {
    std::vector<std::string> sent;
    plat::Host::setMessageHandler([&sent](const std::string& text, const std::string& title) {
        sent.push_back(title + "|" + text);
    });
    EXPECT_TRUE(mgr->Download("http://h/a.zip", "/s/a.zip"));
    EXPECT_EQ(sent, (std::vector<std::string>{"@download@|http://h/a.zip,/s/a.zip"}));
    EXPECT_FALSE(mgr->HasEntry("http://h/a.zip")) << "downloading registers no observer";
}

// Registering a twice for u1 makes it hear each report twice, at its places in the order. A report
// for a URL without observers logs nothing.
TEST_F(DownloadMgr, ReportsReachTheObserversOfTheirUrlInOrder) {
    EXPECT_FALSE(mgr->AddCallBack(&a, ""));
    EXPECT_FALSE(mgr->HasEntry(""));
    ASSERT_TRUE(mgr->AddCallBack(&a, "u1"));
    ASSERT_TRUE(mgr->AddCallBack(&b, "u1"));
    ASSERT_TRUE(mgr->AddCallBack(&a, "u1"));
    ASSERT_TRUE(mgr->AddCallBack(&c, "u2"));

    mgr->OnProgress("u1", 40);
    mgr->OnComplete("u2", false);
    mgr->OnComplete("nobody", true);
    mgr->OnComplete("u1", true);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a progress u1 40", "b progress u1 40", "a progress u1 40",
                                        "c failed u2", "a done u1", "b done u1", "a done u1"}));
    EXPECT_EQ(mgr->CountCallBacks("u1"), 3u) << "observers stay registered after completion";
}

// u1 starts as a, a, b. Removing the unregistered c changes nothing, and removing a leaves a, b
// there while emptying u2 in the same call.
TEST_F(DownloadMgr, DelCallBackSweepsEveryUrlOnce) {
    mgr->AddCallBack(&a, "u1");
    mgr->AddCallBack(&a, "u1");
    mgr->AddCallBack(&a, "u2");
    mgr->AddCallBack(&b, "u1");
    mgr->DelCallBack(&c);
    EXPECT_EQ(mgr->CountCallBacks("u1"), 3u);
    mgr->DelCallBack(&a);
    EXPECT_EQ(mgr->CountCallBacks("u1"), 2u) << "only the first occurrence per URL goes";
    EXPECT_FALSE(mgr->HasEntry("u2")) << "an entry that became empty is dropped";
    mgr->DelCallBack(&a);
    mgr->DelCallBack(&b);
    EXPECT_FALSE(mgr->HasEntry("u1"));
}

TEST_F(DownloadMgr, ObserversMayLeaveDuringDispatch) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a removes itself",
         [&] { a.onReport = [&] { mgr->DelCallBack(&a); }; },
         {"a done u1", "b done u1", "c done u1"}},
        {"a removes the next one",
         [&] { a.onReport = [&] { mgr->DelCallBack(&b); }; },
         {"a done u1", "c done u1"}},
        {"b removes an earlier one and itself",
         [&] {
             // Removing a and b from a, b, c moves c to index 0 while the walk stands at index 1.
             // Simply stepping on would skip c, yet it must still be told.
             b.onReport = [&] {
                 mgr->DelCallBack(&a);
                 mgr->DelCallBack(&b);
             };
         },
         {"a done u1", "b done u1", "c done u1"}},
        {"a removes everyone, emptying the entry",
         [&] {
             // The entry disappears under the running dispatch, which has to end there without
             // telling b or c.
             a.onReport = [&] {
                 for (Watcher* w : {&a, &b, &c}) mgr->DelCallBack(w);
             };
         },
         {"a done u1"}},
        {"a adds a newcomer, told next time",
         [&] {
             a.onReport = [&] {
                 // The list grows to a, b, c, a, but the new last place must stay silent for this
                 // report.
                 mgr->AddCallBack(&a, "u1");
                 a.onReport = nullptr;
             };
         },
         {"a done u1", "b done u1", "c done u1"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Cases leave different registrations behind, such as a twice after the last one, so each
        // starts from an empty list.
        forgetAll();
        for (Watcher* w : {&a, &b, &c}) mgr->AddCallBack(w, "u1");
        log.clear();
        k.setup();
        mgr->OnComplete("u1", true);
        EXPECT_EQ(log, k.expected);
        for (Watcher* w : {&a, &b, &c}) w->onReport = nullptr;
    }
}

}  // namespace
