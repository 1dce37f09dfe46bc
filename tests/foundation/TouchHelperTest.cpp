/*
 * Checks how a touch is tested against the design screen and how a record follows it from Beg
 * through Record to End. Beg stores the tag and both points, Record moves the current point, and
 * End stops the recording but leaves the points readable. The bounds come from the scale of the
 * shared environment, so a test that changes the scale must restore it for the others.
 */
#include "foundation/TouchHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "plat/input/Touch.h"
#include "plat/system/FileUtils.h"
#include "shell/Enviroment.h"

namespace {

// Sets the environment's scale (1 or 2) through a surface size of that class; the scale 1
// and the resource folder are put back.
class ScreenScale {
public:
    explicit ScreenScale(int scale) : directory(plat::FileUtils::resourceDirectory()) {
        if (scale == 2) {
            CEnviroment::Instance()->SetScreenSize(480, 800);
        } else {
            CEnviroment::Instance()->SetScreenSize(320, 480);
        }
    }
    ~ScreenScale() {
        CEnviroment::Instance()->SetScreenSize(320, 480);
        // Restored after the size, so that a folder chosen by the size change doesn't remain.
        plat::FileUtils::setResourceDirectory(directory);
    }

private:
    std::string directory;
};

TEST(TouchRecord, BeganTouchesAreRecordedOnlyInsideTheDesignScreen) {
    struct Case {
        float x, y;
        bool inside;
    };
    for (int scale : {1, 2}) {
        ScreenScale screen(scale);
        ASSERT_EQ(CEnviroment::Instance()->GetScale(), scale);
        // The bounds are the design size times the scale, not the surface size: at scale 2 they
        // are 640 by 960 although the surface is 480 by 800.
        const float w = 320.0f * float(scale), h = 480.0f * float(scale);
        // The ranges are half open: 0 and w - 0.5 are inside, w and h are already outside.
        const Case cases[] = {
            {0, 0, true},       {w - 1, h - 1, true}, {w, 10, false},       {10, h, false},
            {-0.5f, 10, false}, {10, -0.5f, false},   {w - 0.5f, 10, true}, {319, 479, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("scale " + std::to_string(scale) + " at " + std::to_string(c.x) + ", " +
                         std::to_string(c.y));
            plat::Touch touch(1, plat::Point(c.x, c.y));
            EXPECT_EQ(TouchHelper::GetGlTouchPoint(&touch), plat::Point(c.x, c.y));
            EXPECT_EQ(TouchHelper::TouchIsInMap(&touch), c.inside);
            TouchRecord record;
            // Set beforehand to show that a refused Beg also ends a recording in progress.
            record.inRecord = true;
            EXPECT_EQ(record.Beg(7, &touch), c.inside);
            EXPECT_EQ(record.IsInRecord(), c.inside);
            if (c.inside) {
                EXPECT_EQ(record.tag, 7);
                EXPECT_EQ(record.beganPoint, plat::Point(c.x, c.y));
                EXPECT_EQ(record.currentPoint, plat::Point(c.x, c.y));
            } else {
                EXPECT_EQ(record.tag, 0) << "a refused touch keeps the old tag";
            }
        }
    }
}

TEST(TouchRecord, ADragThatLeavesTheScreenKeepsTheLastPointInside) {
    TouchRecord record;
    EXPECT_EQ(record.tag, 0);
    EXPECT_FALSE(record.IsInRecord());
    plat::Touch finger(3, plat::Point(100, 100));
    ASSERT_TRUE(record.Beg(1, &finger));
    finger.setLocation(plat::Point(300, 120));
    EXPECT_TRUE(record.Record(&finger));
    // At scale 1 the screen is 320 wide, so x = 330 is outside and the point stays at (300, 120).
    finger.setLocation(plat::Point(330, 130));
    EXPECT_TRUE(record.Record(&finger)) << "outside: still recording";
    EXPECT_EQ(record.currentPoint, plat::Point(300, 120));
    EXPECT_TRUE(record.End(&finger));
    EXPECT_EQ(record.beganPoint, plat::Point(100, 100));
    EXPECT_EQ(record.currentPoint, plat::Point(300, 120)) << "the ended touch is not recorded";
    // End returns whether a recording was running, so a second call gives false.
    EXPECT_FALSE(record.End(&finger));
}

TEST(TouchRecord, AnInactiveRecordChangesNothing) {
    TouchRecord record;
    plat::Touch tap(1, plat::Point(50, 60));
    EXPECT_FALSE(record.Record(&tap));
    EXPECT_FALSE(record.End(&tap));
    EXPECT_EQ(record.currentPoint, plat::Point(0, 0));

    ASSERT_TRUE(record.Beg(0, &tap));
    EXPECT_TRUE(record.End(&tap));
    EXPECT_EQ(record.currentPoint, record.beganPoint) << "a tap without a move";
    tap.setLocation(plat::Point(70, 80));
    EXPECT_FALSE(record.Record(&tap));
    EXPECT_EQ(record.currentPoint, plat::Point(50, 60));
}

TEST(TouchRecord, ASecondFingerRestartsTheRecordAndEitherFingerMovesIt) {
    TouchRecord record;
    plat::Touch first(1, plat::Point(10, 10)), second(2, plat::Point(200, 200));
    ASSERT_TRUE(record.Beg(1, &first));
    // A tag other than 0, so that the next Beg visibly overwrites it.
    record.tag = 5;
    ASSERT_TRUE(record.Beg(0, &second));
    EXPECT_EQ(record.tag, 0);
    EXPECT_EQ(record.beganPoint, plat::Point(200, 200));
    // This finger did not start the current record, yet its move counts, as Record doesn't compare
    // touches.
    first.setLocation(plat::Point(20, 30));
    EXPECT_TRUE(record.Record(&first));
    EXPECT_EQ(record.currentPoint, plat::Point(20, 30));
    EXPECT_TRUE(record.End(&second));
    EXPECT_FALSE(record.IsInRecord());
}

}  // namespace
