/*
 * Checks that CFrameMgr is one shared instance that finds atlas frames by their name without the
 * suffix.
 */
#include "foundation/FrameMgr.h"

#include <gtest/gtest.h>

#include "plat/graph/FrameCache.h"
#include "plat/graph/SpriteFrame.h"
#include "plat/system/FileUtils.h"

namespace {

TEST(FrameMgr, FindsAtlasFramesByBaseName) {
    // Both paths must be set before the first Instance(), which loads the atlas.
    plat::FileUtils::setResourceRoot(TESSARION_RESOURCE_DIR);
    plat::FileUtils::setResourceDirectory("normal/");
    CFrameMgr* frames = CFrameMgr::Instance();
    EXPECT_EQ(CFrameMgr::Instance(), frames);

    plat::SpriteFrame* mark = frames->GetFrame("progressmark1");
    ASSERT_NE(mark, nullptr) << "the atlas is loaded by the first Instance()";
    EXPECT_EQ(mark, plat::FrameCache::instance().getSpriteFrame("progressmark1.png"));
    EXPECT_NE(frames->GetFrame("progressmark2"), mark);
    // The lookup adds ".png" itself, so this asks for "progressmark1.png.png".
    EXPECT_EQ(frames->GetFrame("progressmark1.png"), nullptr) << "the suffix is added, not kept";
    EXPECT_EQ(frames->GetFrame("no_such_frame"), nullptr);
    EXPECT_EQ(frames->GetFrame(""), nullptr);
}

}  // namespace
