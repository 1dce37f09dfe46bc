#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "JigsawFixture.h"
#include "plat/core/AutoreleasePool.h"
#include "plat/core/Ref.h"
#include "plat/graph/Node.h"
#include "plat/render/Texture.h"
#include "play/jigsaw/JigsawHelper.h"
#include "play/jigsaw/JigsawSprite.h"

// In a program of its own: an extra-large screen, once set, stays set for the process.

using Jigsaw::JigsawHelper;
using Jigsaw::JigsawSprite;

namespace {

class JigsawHelperTest : public jigsawtest::JigsawTest {};

}  // namespace

TEST_F(JigsawHelperTest, ExtraLargeScreensCutDoubledLayersShownAtHalfScale) {
    Screen(1280, 1920);
    WriteMask(4, 300, true);
    JigsawHelper jigsaw(4);
    ASSERT_TRUE(jigsaw.Create(Picture(600, 600).c_str()));
    EXPECT_EQ(jigsaw.GetTexture()->pixelsWide(), 600);
    EXPECT_EQ(jigsaw.GetLayer(2).getWidth(), 1200);
    jigsawtest::ExpectComplementaryStrips(jigsaw, 300);

    JigsawSprite* leader = jigsaw.At(1, 1);
    JigsawSprite* member = jigsaw.At(2, 1);
    ASSERT_TRUE(leader && member);
    EXPECT_EQ(leader->GetWidth(), 150);
    EXPECT_FLOAT_EQ(leader->getScale(), 0.5f);
    EXPECT_EQ(leader->getTextureRect().size.width, 598);
    // Joined, the member is drawn one cell of board points to the right, at the leader's scale.
    plat::RefPtr<plat::Node> board(plat::Node::create());
    board->addChild(leader);
    board->addChild(member);
    leader->setPosition(300, 300);
    leader->ConnectOne(member);
    const plat::Point drawn = member->convertToWorldSpace(member->getAnchorPointInPoints());
    EXPECT_NEAR(drawn.x, 450, 0.01);
    EXPECT_NEAR(drawn.y, 300, 0.01);
    EXPECT_NEAR(member->GetRealPos().x, 450, 0.01);
    EXPECT_FLOAT_EQ(member->getScale(), 1.0f);
}

// The enlarged layer and its copies are written over the memory of the last jigsaw's layers,
// and the cut equals one into fresh memory.
TEST_F(JigsawHelperTest, ExtraLargeCutsWriteOverTheLastJigsawsLayers) {
    Screen(1280, 1920);
    WriteMask(4, 300, true);
    const std::string path = Picture(600, 600);
    std::vector<const unsigned char*> firstPixels;
    {
        srand48(1);
        JigsawHelper first(4);
        ASSERT_TRUE(first.Create(path.c_str()));
        for (int k = 0; k < 4; ++k) firstPixels.push_back(first.GetLayer(k).getData());
    }
    plat::AutoreleasePool::instance().drain();
    srand48(2);
    JigsawHelper again(4);
    ASSERT_TRUE(again.Create(path.c_str()));
    srand48(2);
    JigsawHelper fresh(4);
    ASSERT_TRUE(fresh.Create(path.c_str()));
    for (int k = 0; k < 4; ++k) {
        const CImage& reused = again.GetLayer(k);
        const CImage& made = fresh.GetLayer(k);
        EXPECT_EQ(reused.getData(), firstPixels[k]) << "layer " << k;
        ASSERT_EQ(reused.getDataLen(), made.getDataLen()) << "layer " << k;
        EXPECT_TRUE(
            std::equal(made.getData(), made.getData() + made.getDataLen(), reused.getData()))
            << "layer " << k;
    }
}
