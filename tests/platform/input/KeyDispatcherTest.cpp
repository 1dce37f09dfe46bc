#include "plat/input/KeyDispatcher.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using plat::KeyDispatcher;

// Writes its name into a shared log when offered a key and answers as configured.
struct Listener : plat::KeyNotifier {
    Listener(std::string n, std::vector<std::string>& l, bool c = false)
        : name(std::move(n)), log(l), consumes(c) {}
    bool onKeyDown(int key) override {
        log.push_back(name + ":" + std::to_string(key));
        if (onKey) onKey();
        return consumes;
    }
    std::string name;
    std::vector<std::string>& log;
    bool consumes;
    std::function<void()> onKey;
};

class KeyDispatchTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(KeyDispatcher::instance().count(), 0u); }
    KeyDispatcher& keys = KeyDispatcher::instance();
    std::vector<std::string> log;
};

TEST_F(KeyDispatchTest, OffersNewestFirstAndStopsAtTheFirstConsumer) {
    Listener a("a", log), b("b", log, true), c("c", log);
    keys.Reg(&a);
    keys.Reg(&b);
    keys.Reg(&c);
    EXPECT_TRUE(keys.onKeyDown(plat::kKeyBack));
    EXPECT_EQ(log, (std::vector<std::string>{"c:4", "b:4"}));

    log.clear();
    b.consumes = false;
    EXPECT_FALSE(keys.onKeyDown(7));
    EXPECT_EQ(log, (std::vector<std::string>{"c:7", "b:7", "a:7"}));
    keys.Unreg(&a);
    keys.Unreg(&b);
    keys.Unreg(&c);
}

TEST_F(KeyDispatchTest, EmptyListConsumesNothing) { EXPECT_FALSE(keys.onKeyDown(4)); }

TEST_F(KeyDispatchTest, TwiceRegisteredStandsTwiceAndUnregRemovesTheOldest) {
    Listener a("a", log), b("b", log);
    keys.Reg(&a);
    keys.Reg(&b);
    keys.Reg(&a);
    keys.onKeyDown(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a:4", "b:4", "a:4"}));

    // The oldest a goes; the newer one stays above b.
    log.clear();
    keys.Unreg(&a);
    EXPECT_EQ(keys.count(), 2u);
    keys.onKeyDown(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a:4", "b:4"}));

    Listener stranger("x", log);
    keys.Unreg(&stranger);
    EXPECT_EQ(keys.count(), 2u);
    keys.Unreg(&a);
    keys.Unreg(&b);
}

TEST_F(KeyDispatchTest, ChangesDuringAnOfferAreSafe) {
    Listener a("a", log), b("b", log), c("c", log), d("d", log);
    keys.Reg(&a);
    keys.Reg(&b);
    keys.Reg(&c);

    // c removes an older notifier (b) and registers a new one (d): b is not offered,
    // a still is exactly once, d waits for the next key.
    c.onKey = [&] {
        keys.Unreg(&b);
        keys.Reg(&d);
        c.onKey = nullptr;
    };
    keys.onKeyDown(4);
    EXPECT_EQ(log, (std::vector<std::string>{"c:4", "a:4"}));

    // A notifier removing itself: the ones below it are all still offered.
    log.clear();
    d.onKey = [&] { keys.Unreg(&d); };
    keys.onKeyDown(4);
    EXPECT_EQ(log, (std::vector<std::string>{"d:4", "c:4", "a:4"}));

    // Removing a newer one that was already offered shifts nothing still to come.
    log.clear();
    a.onKey = [&] { keys.Unreg(&c); };
    keys.onKeyDown(4);
    EXPECT_EQ(log, (std::vector<std::string>{"c:4", "a:4"}));
    a.onKey = nullptr;
    keys.Unreg(&a);
}

}  // namespace
