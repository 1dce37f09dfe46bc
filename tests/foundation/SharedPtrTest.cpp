/*
 * Checks shared ownership by counting destructor runs. The objects increment int counters that
 * belong to the test, and the assertions read them as handles are copied, assigned, released and
 * cleared. The counters are declared before the handles, so they outlive the objects writing to
 * them.
 */
#include "foundation/SharedPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Counts how often objects of this kind are destroyed.
struct Counted {
    explicit Counted(int& counter) : deaths(counter) {}
    virtual ~Counted() { ++deaths; }
    int& deaths;
};

// Destroying one raises both counters, because the base destructor runs after this one.
struct Picture : Counted {
    Picture(int& counter, int& pictureCounter) : Counted(counter), pictureDeaths(pictureCounter) {}
    ~Picture() override { ++pictureDeaths; }
    int& pictureDeaths;
};

using Handle = fund::stshared_ptr<Counted>;

TEST(SharedHandle, CopiesInAVectorKeepTheObjectUntilTheLastGoes) {
    int deaths = 0;
    std::vector<Handle> rows;
    {
        Handle first(new Counted(deaths));
        rows.push_back(first);
        rows.push_back(first);
        EXPECT_EQ(rows[0].get(), first.get());
    }
    EXPECT_EQ(deaths, 0) << "the vector still holds it";
    EXPECT_EQ(&rows[1]->deaths, &deaths);
    EXPECT_EQ(&(*rows[0]).deaths, &deaths);
    rows.clear();
    EXPECT_EQ(deaths, 1);
}

TEST(SharedHandle, AssignmentMovesTheShareAndDeletesEachObjectOnce) {
    int deaths = 0, pictureDeaths = 0;
    {
        Handle a(new Picture(deaths, pictureDeaths));
        Handle b(new Counted(deaths));
        Handle empty;
        EXPECT_EQ(empty.get(), nullptr);
        b = a;  // b's own object goes now
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(pictureDeaths, 0);
        Handle& alsoB = b;
        b = alsoB;
        EXPECT_EQ(deaths, 1) << "assigning a handle to itself keeps its object";
        a = empty;
        EXPECT_EQ(a.get(), nullptr);
        EXPECT_EQ(pictureDeaths, 0) << "b still shares the picture";
        Handle c(b);
        // Handle a was emptied above, so c now holds the last share and keeps the picture until
        // the scope ends.
        b.release();
        EXPECT_EQ(b.get(), nullptr);
        b.release();  // a handle that holds nothing does nothing
        EXPECT_EQ(pictureDeaths, 0);
    }
    EXPECT_EQ(pictureDeaths, 1) << "deleted through the virtual destructor";
    // One death is the object b gave up, the other the picture's base part.
    EXPECT_EQ(deaths, 2);
}

TEST(SharedHandle, ShuffledHandlesStillDeleteEveryObjectOnce) {
    int deaths = 0;
    std::vector<Handle> rows;
    for (int i = 0; i < 6; ++i) rows.emplace_back(new Counted(deaths));
    std::vector<Handle> copy = rows;
    std::reverse(rows.begin(), rows.end());
    // Reordering must only move shares: clearing rows then drops six of them, and copy still holds
    // one for each object.
    std::swap(rows[0], rows[3]);
    rows.clear();
    EXPECT_EQ(deaths, 0);
    copy.clear();
    EXPECT_EQ(deaths, 6);
}

}  // namespace
