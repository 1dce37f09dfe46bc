/*
 * Checks how JigsawHelper turns a picture into pieces: cell sizes, texture rectangles, the four
 * cut layers, their lit rims, and the reuse of masks and layer memory. Tests write a picture, and
 * a tab mask where they want tabs, call Create, and then inspect pieces through At and pixels
 * through GetLayer. Pieces count rows from the bottom while layers and pictures count from the
 * top, so several checks convert between the two. Cells are spread over the layers by the parity
 * of column and row, and the pieces of one parity class share a texture.
 */
#include "play/jigsaw/JigsawHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "JigsawFixture.h"
#include "plat/core/AutoreleasePool.h"
#include "plat/graph/Director.h"
#include "plat/graph/Node.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/render/Texture.h"
#include "play/jigsaw/CMaskHelper.h"
#include "play/jigsaw/JigsawSprite.h"

using Jigsaw::JigsawHelper;
using Jigsaw::JigsawSprite;
using jigsawtest::Alpha;
using jigsawtest::ExpectComplementaryStrips;
using jigsawtest::LayerOf;

namespace {

class JigsawHelperTest : public jigsawtest::JigsawTest {
protected:
    // The frame with the whole texture drawn at the bottom-left corner; the scene lets go of
    // the texture afterwards.
    std::vector<unsigned char> Drawn(plat::Texture* texture) {
        // Reading the drawn frame shows what the texture itself holds, which GetLayer can't tell
        // since it returns the picture in memory.
        plat::Scene* scene = plat::Scene::create();
        plat::Sprite* sprite = plat::Sprite::createWithTexture(texture);
        sprite->setAnchorPoint(plat::Point(0, 0));
        scene->addChild(sprite);
        plat::Director::instance().runWithScene(scene);
        frame();
        // The scene is still the running one and would keep the sprite, and through it the
        // texture, in use. The reuse test needs that hold gone.
        scene->removeAllChildren();
        return pixels_;
    }
};

std::vector<unsigned char> Bytes(const CImage& image) {
    return {image.getData(), image.getData() + image.getDataLen()};
}

// The texture of layer k of a 3 x 3 jigsaw: that of its piece of class k.
plat::Texture* TextureOf(const JigsawHelper& jigsaw, int k) {
    // Bit 0 of k is the column and bit 1 the row from the top, which is flipped for At: class 0 is
    // piece (0, 2), class 1 is (1, 2), class 2 is (0, 1) and class 3 is (1, 1).
    return jigsaw.At(k & 1, 2 - (k >> 1))->getTexture();
}

}  // namespace

TEST_F(JigsawHelperTest, SevenPiecesASideOnA400Picture) {
    JigsawHelper jigsaw(7);
    ASSERT_TRUE(jigsaw.Create(Picture(400, 400).c_str()));  // no mask for 7: square pieces
    ASSERT_NE(jigsaw.GetTexture(), nullptr);
    // The board is 300 pixels at this scale, and 300 / 7 rounds down to 42, so the layers are 7 *
    // 42 = 294 wide and not 300.
    EXPECT_EQ(jigsaw.GetTexture()->pixelsWide(), 294);
    EXPECT_EQ(jigsaw.GetLayer(3).getWidth(), 294);
    std::set<plat::Texture*> textures;
    for (int x = 0; x < 7; ++x)
        for (int row = 0; row < 7; ++row) {
            JigsawSprite* piece = jigsaw.At(x, row);
            ASSERT_NE(piece, nullptr) << x << "," << row;
            EXPECT_EQ(piece->GetX(), x);
            EXPECT_EQ(piece->GetY(), row);
            EXPECT_EQ(piece->GetWidth(), 42);
            const int top = 6 - row;  // the picture's row, counted from the top
            const plat::Rect r = piece->getTextureRect();
            // A piece's rectangle reaches 20 pixels into each neighbour to make room for tabs: 42
            // + 2 * 20 = 82 inside, but 42 + 20 = 62 at the border, where one side has no
            // neighbour. Column 1 therefore starts at 42 - 20 = 22.
            EXPECT_EQ(r.size.width, x == 0 || x == 6 ? 62 : 82) << x << "," << row;
            EXPECT_EQ(r.size.height, top == 0 || top == 6 ? 62 : 82) << x << "," << row;
            EXPECT_EQ(r.origin.x, x == 0 ? 0 : 42 * x - 20) << x << "," << row;
            EXPECT_EQ(r.origin.y, top == 0 ? 0 : 42 * top - 20) << x << "," << row;
            textures.insert(piece->getTexture());
            // One texture per parity class, shared by all its pieces.
            EXPECT_EQ(piece->getTexture(), jigsaw.At(x % 2, 6 - top % 2)->getTexture());
        }
    EXPECT_EQ(textures.size(), 4u);
    // Positions off the board give null, so callers can probe neighbours without checking the
    // range first.
    EXPECT_EQ(jigsaw.At(-1, 0), nullptr);
    EXPECT_EQ(jigsaw.At(7, 0), nullptr);
    EXPECT_EQ(jigsaw.At(0, 7), nullptr);
}

TEST_F(JigsawHelperTest, SmallerAndOblongPicturesGiveSmallerCells) {
    struct Case {
        int w, h, cell, side;
    } cases[] = {{200, 200, 50, 200}, {300, 200, 50, 200}, {200, 500, 50, 200}};
    // The shorter side decides, and a small picture isn't enlarged to 300: 300 x 200 cut in 4
    // gives cells of 200 / 4 = 50 and a layer of 200 x 200.
    for (const Case& k : cases) {
        JigsawHelper jigsaw(4);
        ASSERT_TRUE(jigsaw.Create(Picture(k.w, k.h).c_str())) << k.w << "x" << k.h;
        EXPECT_EQ(jigsaw.GetLayer(0).getWidth(), k.side) << k.w << "x" << k.h;
        EXPECT_EQ(jigsaw.GetLayer(0).getHeight(), k.side) << k.w << "x" << k.h;
        ASSERT_NE(jigsaw.At(3, 3), nullptr);
        EXPECT_EQ(jigsaw.At(3, 3)->GetWidth(), k.cell) << k.w << "x" << k.h;
    }
}

TEST_F(JigsawHelperTest, AMissingPictureMakesNoPieces) {
    JigsawHelper jigsaw(3);
    // After a failed Create, positions on the board must still be readable and give null.
    EXPECT_FALSE(jigsaw.Create((folder() + "absent").c_str()));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(jigsaw.At(x, y), nullptr);
}

TEST_F(JigsawHelperTest, EveryLayerClearsTheOppositeClassAndKeepsItsOwnCentres) {
    for (int n : {3, 4}) {
        // The mask is drawn at exactly the cell's size, 100 pixels for 3 pieces a side and 75 for
        // 4.
        const int c = 300 / n;
        WriteMask(n, c);
        JigsawHelper jigsaw(n);
        ASSERT_TRUE(jigsaw.Create(Picture(300, 300).c_str()));
        for (int k = 0; k < 4; ++k) {
            const CImage& layer = jigsaw.GetLayer(k);
            for (int cx = 0; cx < n; ++cx)
                for (int cy = 0; cy < n; ++cy) {
                    // Class 3 - k holds the diagonal neighbours of class k. They share no side
                    // with its pieces, so nothing of them may remain on the layer. Cells of the
                    // other two classes are skipped, because tabs reach into them.
                    if (LayerOf(cx, cy) == 3 - k) {
                        // The alphas are summed over the whole cell, so a single pixel that isn't
                        // fully clear makes the total differ from 0.
                        int open = 0;
                        for (int y = c * cy; y < c * (cy + 1); ++y)
                            for (int x = c * cx; x < c * (cx + 1); ++x) open += Alpha(layer, x, y);
                        EXPECT_EQ(open, 0)
                            << "n " << n << " layer " << k << " cell " << cx << "," << cy;
                    } else if (LayerOf(cx, cy) == k) {
                        EXPECT_EQ(Alpha(layer, c * cx + c / 2, c * cy + c / 2), 255);
                    }
                }
        }
    }
}

TEST_F(JigsawHelperTest, NeighboursShareComplementaryStrips) {
    // Cells of 100, 75 and 50 pixels; 75 is odd, so its half rounds down and the two stamps must
    // still meet without a gap.
    for (int n : {3, 4, 6}) {
        const int c = 300 / n;
        WriteMask(n, c);
        JigsawHelper jigsaw(n);
        ASSERT_TRUE(jigsaw.Create(Picture(300, 300).c_str()));
        ExpectComplementaryStrips(jigsaw, c);
    }
}

TEST_F(JigsawHelperTest, TheEmbossLightsTheRimOfEveryCutShape) {
    WriteMask(3, 100);
    const std::string path = Picture(300, 300);
    JigsawHelper jigsaw(3);
    ASSERT_TRUE(jigsaw.Create(path.c_str()));
    // The same file decoded at board size but not cut serves as the reference. JPEG loss is then
    // the same on both sides and only the emboss differs.
    CImage plain;
    ASSERT_TRUE(plain.Load(path.c_str(), CImage::kJpegToRgba, 300, 300));
    auto red = [](const CImage& image, int x, int y) {
        return int(image.getData()[(std::size_t(y) * image.getWidth() + x) * 4]);
    };
    // The picture's corner starts a rim on layer 0; a cell's middle is untouched.
    EXPECT_EQ(red(jigsaw.GetLayer(0), 0, 0), std::min(255, red(plain, 0, 0) + 20));
    // One pixel further in, the rim is brighter, by 40 where the outermost pixel gains 20. Sums
    // stop at 255 so that a light pixel doesn't wrap to dark.
    EXPECT_EQ(red(jigsaw.GetLayer(0), 1, 1), std::min(255, red(plain, 1, 1) + 40));
    EXPECT_EQ(red(jigsaw.GetLayer(0), 50, 50), red(plain, 50, 50));
    // Cell (1, 1) is cut out of layer 3 by its top-left neighbour's cleared cell.
    EXPECT_EQ(red(jigsaw.GetLayer(3), 100, 100), std::min(255, red(plain, 100, 100) + 20));
}

TEST_F(JigsawHelperTest, TwoGamesOfOneSizeLoadTheMaskOnce) {
    const std::string mask = WriteMask(3, 100);
    const std::string picture = Picture(300, 300);
    JigsawHelper first(3);
    ASSERT_TRUE(first.Create(picture.c_str()));
    const std::vector<CImage*> cached = Jigsaw::CMaskHelper::Instance()->Get(3);
    ASSERT_EQ(cached.size(), 2u);
    // The cache gives two entries; the first is empty for this mask and the second holds the tab
    // shape in its alpha.
    EXPECT_EQ(cached[0], nullptr);
    ASSERT_TRUE(cached[1]->hasAlpha());

    // Without the file the second game still cuts its tabs, from the cached picture.
    ASSERT_EQ(std::remove(mask.c_str()), 0);
    JigsawHelper second(3);
    ASSERT_TRUE(second.Create(picture.c_str()));
    // Equal pointers mean the second game was served from the cache, which the deleted file alone
    // already demands for its tabs.
    EXPECT_EQ(Jigsaw::CMaskHelper::Instance()->Get(3), cached);
    ExpectComplementaryStrips(second, 100);

    // Another size replaces the mask: without its file its pieces stay square.
    JigsawHelper other(4);
    ASSERT_TRUE(other.Create(picture.c_str()));
    const std::vector<CImage*> replaced = Jigsaw::CMaskHelper::Instance()->Get(4);
    ASSERT_EQ(replaced.size(), 2u);
    // The replacement entry is a picture without alpha, not null, so code that uses it must test
    // hasAlpha to know whether there are tabs to cut.
    EXPECT_FALSE(replaced[1]->hasAlpha());
    EXPECT_EQ(Alpha(other.GetLayer(0), 75 + 37, 10), 255);  // the neighbour's half-cell
}

// A cut writes over the layers the last jigsaw left, its textures too once no piece shows them;
// a texture still shown keeps its pixels. Either way the cut equals one into fresh memory.
TEST_F(JigsawHelperTest, ACutOverTheLastJigsawsLayersEqualsAFreshOne) {
    WriteMask(3, 100);
    const std::string path = Picture(300, 300);
    for (bool piecesStay : {false, true}) {
        SCOPED_TRACE(piecesStay ? "the first pieces stay" : "the first pieces are gone");
        std::vector<plat::Texture*> firstTextures;
        std::vector<std::vector<unsigned char>> firstDrawn;
        plat::RefPtr<JigsawSprite> kept;
        {
            // The first jigsaw gets a seed of its own, while the next two share seed 2 and so must
            // cut the same tabs.
            srand48(1);
            JigsawHelper first(3);
            ASSERT_TRUE(first.Create(path.c_str()));
            for (int k = 0; k < 4; ++k) {
                // These pointers serve only to compare addresses later. The textures may no longer
                // belong to a piece by then, so they must not be drawn through this list.
                firstTextures.push_back(TextureOf(first, k));
                firstDrawn.push_back(Drawn(TextureOf(first, k)));
            }
            // Piece (0, 2) is the top-left cell, from class 0. Holding it keeps the texture of
            // layer 0 in use after the first jigsaw is destroyed.
            if (piecesStay) kept.reset(first.At(0, 2));
        }
        // Objects made by create() can stay referenced by the pool until it is drained. Without
        // this the first textures could still count as shown and would not be reused.
        plat::AutoreleasePool::instance().drain();
        srand48(2);
        JigsawHelper again(3);
        ASSERT_TRUE(again.Create(path.c_str()));
        srand48(2);
        // The previous jigsaw is still alive and holds the layers left over from the first, so
        // this one has to be cut into memory of its own and can serve as the reference.
        JigsawHelper fresh(3);
        ASSERT_TRUE(fresh.Create(path.c_str()));
        std::vector<std::vector<unsigned char>> freshDrawn;
        for (int k = 0; k < 4; ++k) {
            // The layers in memory and the drawn textures are compared separately, since a correct
            // layer could still sit behind a texture that was never updated.
            EXPECT_EQ(Bytes(again.GetLayer(k)), Bytes(fresh.GetLayer(k))) << "layer " << k;
            EXPECT_NE(TextureOf(fresh, k), firstTextures[k]) << "layer " << k;
            freshDrawn.push_back(Drawn(TextureOf(fresh, k)));
            EXPECT_EQ(Drawn(TextureOf(again, k)), freshDrawn[k]) << "layer " << k;
        }
        // Another tab pattern, or an unchanged texture would pass.
        EXPECT_NE(freshDrawn, firstDrawn);
        if (piecesStay) {
            // The texture still on show must be passed over, and below it must draw the first
            // pattern even after two more cuts.
            EXPECT_NE(TextureOf(again, 0), kept->getTexture());
            EXPECT_EQ(Drawn(kept->getTexture()), firstDrawn[0]);
        } else {
            // With no piece left, the same address for each class shows that the old textures were
            // written over and not replaced by new ones.
            for (int k = 0; k < 4; ++k) EXPECT_EQ(TextureOf(again, k), firstTextures[k]);
        }
    }
}
