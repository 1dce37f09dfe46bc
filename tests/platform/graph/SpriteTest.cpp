/*
 * Draws sprites and reads pixels back, so that texture rectangles, atlas frames, transforms, tint
 * and opacity are judged by what reaches the screen. The usual picture has a red, a green, a blue
 * and a white quarter, which makes a wrong turn or mirror show as colours in the wrong places. The
 * fixture runs an empty scene; a test adds sprites to it, calls frame() and then probes. The
 * renderer's counts tell whether a sprite went out as a copy or as geometry. Screen points have y
 * going up, whereas pictures and texture rectangles count down from the top left.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "GraphFixture.h"
#include "plat/graph/FrameCache.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/SpriteFrame.h"
#include "plat/render/Texture.h"
#include "plat/system/FileUtils.h"

using namespace graphtest;
using plat::Point;
using plat::Rect;
using plat::RefPtr;
using plat::Sprite;

namespace {

// kBlack is what a probe finds where no sprite lies, so it stands for "nothing drawn here".
const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// The four quarters of a quadrant picture in screen terms, as seen in a probe.
struct Quarters {
    Pixel topLeft, topRight, bottomLeft, bottomRight;
};

const Quarters kUpright{kRed, kGreen, kBlue, kWhite};

// Upright w x h picture turned a quarter clockwise, as an atlas stores a rotated frame.
std::vector<unsigned char> turnedClockwise(const std::vector<unsigned char>& upright, int w,
                                           int h) {
    // Pixel (u, v) moves to column h - 1 - v of row u, in a picture that is now h wide and w high.
    // For 40 x 20 the top left pixel (0, 0) lands in column 19 of row 0, the top right, and the
    // bottom left one (0, 19) in column 0 of row 0, the top left.
    std::vector<unsigned char> out(upright.size());
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u)
            for (int k = 0; k < 4; ++k)
                out[(std::size_t(u) * std::size_t(h) + std::size_t(h - 1 - v)) * 4 +
                    std::size_t(k)] =
                    upright[(std::size_t(v) * std::size_t(w) + std::size_t(u)) * 4 +
                            std::size_t(k)];
    return out;
}

// Copies a w x h picture into a bigger RGBA canvas at x, y.
void blit(std::vector<unsigned char>& canvas, int canvasWidth,
          const std::vector<unsigned char>& picture, int w, int h, int x, int y) {
    // Nothing is clipped, so the picture must fit inside the canvas. With a canvas 100 wide and
    // the picture at x 50, y 0, its row 1 starts at pixel 150, byte 600.
    for (int row = 0; row < h; ++row)
        std::copy_n(
            &picture[std::size_t(row) * std::size_t(w) * 4], std::size_t(w) * 4,
            &canvas[((std::size_t(y + row)) * std::size_t(canvasWidth) + std::size_t(x)) * 4]);
}

// The rotated frame gives its upright size, 40 x 20, though it takes up 20 x 40 in the atlas. The
// trimmed one keeps the 20 x 20 at (20, 20) of a 40 x 40 picture: the centre of that part, (30,
// 30), is 10 right of and 10 below the picture's centre, and as offsets count y upwards this reads
// {10,-10}.
const char kAtlasPlist[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>progressmark1.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{40,40}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{40,40}}</string>
      <key>sourceSize</key><string>{40,40}</string>
    </dict>
    <key>turned.png</key>
    <dict>
      <key>frame</key><string>{{50,0},{40,20}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{0,0},{40,20}}</string>
      <key>sourceSize</key><string>{40,20}</string>
    </dict>
    <key>trimmed.png</key>
    <dict>
      <key>frame</key><string>{{0,40},{20,20}}</string>
      <key>offset</key><string>{10,-10}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{20,20},{20,20}}</string>
      <key>sourceSize</key><string>{40,40}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>atlas.png</string>
  </dict>
</dict>
</plist>
)";

}  // namespace

class SpriteTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        scene_ = plat::Scene::create();
        plat::Director::instance().runWithScene(scene_);
    }

    // The caller gets a plain pointer and no reference of its own. A test that draws the texture
    // over several frames, with its sprites removed in between, wraps it in a RefPtr.
    plat::Texture* quadrantTexture(int w, int h) {
        plat::Texture* texture = plat::Texture::create();
        const std::vector<unsigned char> rgba = quadrants(w, h);
        EXPECT_TRUE(texture->initWithData(rgba.data(), 4, w, h));
        return texture;
    }

    // Probes the four quarters of a sprite shown at design point centre, each at
    // distance d from it along the screen's axes.
    void expectQuarters(Point centre, float d, const Quarters& q) {
        // y grows upwards here, so adding d goes to the top. d has to be smaller than half the
        // shorter side: a 40 x 20 frame ends 10 above its centre, so it is probed at 5.
        EXPECT_TRUE(near(at(centre.x - d, centre.y + d), q.topLeft)) << "top left";
        EXPECT_TRUE(near(at(centre.x + d, centre.y + d), q.topRight)) << "top right";
        EXPECT_TRUE(near(at(centre.x - d, centre.y - d), q.bottomLeft)) << "bottom left";
        EXPECT_TRUE(near(at(centre.x + d, centre.y - d), q.bottomRight)) << "bottom right";
    }

    // Writes the atlas picture and description into folder(); returns the plist path.
    std::string writeAtlas() {
        // The pictures placed here must match the frame rectangles in kAtlasPlist. The gaps
        // between them stay fully transparent.
        std::vector<unsigned char> canvas(100 * 60 * 4, 0);
        blit(canvas, 100, quadrants(40, 40), 40, 40, 0, 0);
        // Turning swaps the sides, so the 40 x 20 picture is copied as 20 wide and 40 high.
        blit(canvas, 100, turnedClockwise(quadrants(40, 20), 40, 20), 20, 40, 50, 0);
        blit(canvas, 100, std::vector<unsigned char>(20 * 20 * 4, 255), 20, 20, 0, 40);
        // The file name has to be the textureFileName of the plist, and the plist goes into the
        // same folder.
        writePng("atlas.png", 100, 60, canvas);
        const std::string plist = folder() + "atlas.plist";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(plist) << kAtlasPlist;
        return plist;
    }

    // The counts are for the latest frame: the loops below draw one sprite per frame and expect 1
    // each time, not a growing total.
    const plat::Renderer& renderer() const { return plat::Director::instance().getRenderer(); }

    // Borrowed: the scene is run by the director, and the tests only add to it and remove from it.
    plat::Scene* scene_ = nullptr;
};

TEST_F(SpriteTest, WholeTextureAndTextureRectanglesWithTheOriginAtTheTopLeft) {
    plat::Texture* texture = quadrantTexture(40, 40);
    Sprite* whole = Sprite::createWithTexture(texture);
    ASSERT_NE(whole, nullptr);
    whole->setPosition(60, 100);
    EXPECT_EQ(whole->getContentSize(), plat::Size(40, 40));
    EXPECT_EQ(whole->getAnchorPoint(), Point(0.5f, 0.5f));
    scene_->addChild(whole);

    // Rectangles are in texture pixels with y going down, so (20, 0) picks the top right quarter,
    // green, and (0, 20) the bottom left, blue. If y were read upwards, blue and red would change
    // places.
    const struct {
        Rect rect;
        Pixel colour;
    } parts[] = {
        {Rect(20, 0, 20, 20), kGreen}, {Rect(0, 20, 20, 20), kBlue}, {Rect(0, 0, 20, 20), kRed}};
    std::vector<Sprite*> sprites;
    for (std::size_t i = 0; i < 3; ++i) {
        Sprite* part = Sprite::createWithTexture(texture, parts[i].rect);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->getContentSize(), plat::Size(20, 20));
        part->setPosition(150 + 50 * float(i), 100);
        scene_->addChild(part);
        sprites.push_back(part);
    }
    frame();
    expectQuarters(Point(60, 100), 10, kUpright);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(near(at(150 + 50 * float(i), 100), parts[i].colour)) << i;
        // A part 20 wide ends 10 from its centre, so 12 is just outside it, and well short of the
        // neighbour that begins at 40.
        EXPECT_TRUE(near(at(150 + 50 * float(i) + 12, 100), kBlack))
            << "sprite " << i << " is 20 wide";
    }

    // This strip lies in the white quarter, so both the colour and the size must change on a
    // sprite that has already been drawn.
    sprites[0]->setTextureRect(Rect(20, 20, 20, 10));
    EXPECT_EQ(sprites[0]->getContentSize(), plat::Size(20, 10));
    frame();
    EXPECT_TRUE(near(at(150, 100), kWhite));
    // 7 above the centre was inside the sprite while it was 20 high, but is outside now that it
    // reaches up only 5.
    EXPECT_TRUE(near(at(150, 107), kBlack));
}

TEST_F(SpriteTest, RotationScaleAndMirrorOfTheCopyPath) {
    // seen lists what each corner of the screen shows. After a quarter turn clockwise the old
    // bottom left is at the top left, hence blue first, then red, white and green. Scaling comes
    // before the turn, so "wide and turned" is 40 wide and 80 high on screen with its colours
    // placed as in the plain quarter turn.
    const struct {
        const char* what;
        float rotation, scaleX, scaleY;
        Quarters seen;
    } cases[] = {
        {"upright", 0, 1, 1, kUpright},
        {"quarter turn clockwise", 90, 1, 1, {kBlue, kRed, kWhite, kGreen}},
        {"half turn", 180, 1, 1, {kWhite, kBlue, kGreen, kRed}},
        {"three quarters", 270, 1, 1, {kGreen, kWhite, kRed, kBlue}},
        {"mirrored left to right", 0, -1, 1, {kGreen, kRed, kWhite, kBlue}},
        {"mirrored top to bottom", 0, 1, -1, {kBlue, kWhite, kRed, kGreen}},
        {"wide and turned", 90, 2, 1, {kBlue, kRed, kWhite, kGreen}},
        {"doubled", 0, 2, 2, kUpright},
    };
    // Each case removes its sprite, so without this reference nothing would hold the texture
    // between one case and the next.
    const RefPtr<plat::Texture> texture(quadrantTexture(40, 40));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        sprite->setPosition(160, 240);
        sprite->setRotation(c.rotation);
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(c.scaleY);
        scene_->addChild(sprite);
        frame();
        expectQuarters(Point(160, 240), 8, c.seen);
        // Quarter turns, mirrors and scales keep the edges along the screen's axes, so one copy is
        // enough and no geometry may be used.
        EXPECT_EQ(renderer().copyCount(), 1u);
        EXPECT_EQ(renderer().geometryCount(), 0u);
        // Left in the scene, the sprite would raise the next case's count to 2 and could show
        // through in its probes.
        sprite->removeFromParent();
    }
}

TEST_F(SpriteTest, SkewFromAnUnevenlyScaledParentUsesGeometry) {
    plat::Node* parent = plat::Node::create();
    // The parent stretches x after the sprite has turned by 30 degrees, which makes the square a
    // slanted parallelogram. No mix of turn, mirror and scale on a rectangle gives that shape, so
    // it cannot go out as a copy.
    parent->setScaleX(2);
    scene_->addChild(parent);
    Sprite* sprite = Sprite::createWithTexture(quadrantTexture(40, 40));
    // The parent doubles x, so 80 puts the sprite at 160 on screen.
    sprite->setPosition(80, 240);
    sprite->setRotation(30);
    parent->addChild(sprite);
    frame();
    EXPECT_EQ(renderer().geometryCount(), 1u);
    EXPECT_EQ(renderer().copyCount(), 0u);
    // Quarter centres of the picture (node space) wherever the transform takes them.
    const struct {
        // Node space starts at the bottom left with y going up, so (10, 30) in the 40 x 40 picture
        // is in the top left quarter, red.
        Point local;
        Pixel colour;
    } probes[] = {{Point(10, 30), kRed},
                  {Point(30, 30), kGreen},
                  {Point(10, 10), kBlue},
                  {Point(30, 10), kWhite}};
    for (const auto& p : probes) {
        const Point world = sprite->convertToWorldSpace(p.local);
        EXPECT_TRUE(near(at(world.x, world.y), p.colour)) << p.local.x << ", " << p.local.y;
    }
}

TEST_F(SpriteTest, SpriteFromAPictureFile) {
    const std::string path = writePng("picture.png", 40, 40, quadrants(40, 40));
    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(100, 100);
    scene_->addChild(sprite);
    frame();
    expectQuarters(Point(100, 100), 10, kUpright);
    // A missing file gives a null sprite and not an empty one, so callers have to check.
    EXPECT_EQ(Sprite::create(folder() + "missing.png"), nullptr);
}

TEST_F(SpriteTest, AtlasFramesByFullNameIncludingRotatedAndTrimmedOnes) {
    ASSERT_TRUE(plat::FrameCache::instance().addSpriteFramesWithFile(writeAtlas()));
    plat::FrameCache& cache = plat::FrameCache::instance();
    // Names match only in full: without ".png" the frame is not found, although
    // "progressmark1.png" is in the atlas.
    EXPECT_EQ(cache.getSpriteFrame("progressmark1"), nullptr);
    EXPECT_EQ(cache.getSpriteFrame("nothing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    ASSERT_NE(cache.getSpriteFrame("progressmark1.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrame("progressmark1.png")->getRect(), Rect(0, 0, 40, 40));

    Sprite* plain = Sprite::createWithSpriteFrameName("progressmark1.png");
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    Sprite* turnedAgain = Sprite::createWithSpriteFrameName("turned.png");
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_TRUE(plain && turned && turnedAgain && trimmed);
    // The size is that of the upright picture, not the 20 x 40 stored in the atlas. The trimmed
    // frame likewise reports its full 40 x 40, so trimming does not shift a sprite's layout.
    EXPECT_EQ(turned->getContentSize(), plat::Size(40, 20));
    EXPECT_EQ(trimmed->getContentSize(), plat::Size(40, 40));
    plain->setPosition(50, 100);
    turned->setPosition(150, 100);
    turnedAgain->setPosition(250, 100);
    turnedAgain->setRotation(90);
    // The part that was kept should be centred at (50 + 10, 300 - 10) = (60, 290); the probes at
    // (40, 310) and (40, 290) fall into trimmed quarters and find the background.
    trimmed->setPosition(50, 300);
    for (Sprite* s : {plain, turned, turnedAgain, trimmed}) scene_->addChild(s);
    frame();
    expectQuarters(Point(50, 100), 10, kUpright);
    expectQuarters(Point(150, 100), 5, kUpright);  // stored turned, shown upright
    // The sprite's own turn comes on top of undoing the stored one, and the colours must end up as
    // for an ordinary picture turned by 90.
    expectQuarters(Point(250, 100), 5, {kBlue, kRed, kWhite, kGreen});
    // The trimmed frame keeps only its bottom right quarter, moved there by the offset.
    EXPECT_TRUE(near(at(60, 290), kWhite));
    EXPECT_TRUE(near(at(40, 310), kBlack));
    EXPECT_TRUE(near(at(40, 290), kBlack));

    // Geometry draws the rotated frame the same way.
    plat::Node* skewing = plat::Node::create();
    // Stretching y over a child turned by 20 degrees slants it, which forces geometry as in the
    // skew test. It also lifts the child from y 200 to 300.
    skewing->setScaleY(1.5f);
    scene_->addChild(skewing);
    // The scene was what held this sprite, so the old pointer is not used again and a new sprite
    // is made for the same frame.
    turned->removeFromParent();
    turned = Sprite::createWithSpriteFrameName("turned.png");
    turned->setRotation(20);
    turned->setPosition(150, 200);
    skewing->addChild(turned);
    frame();
    // The other three sprites are still in the scene, but they go out as copies and do not count
    // here.
    EXPECT_EQ(renderer().geometryCount(), 1u);
    const struct {
        // The frame is 40 x 20 in node space, so its quarter centres are at x 10 and 30 and y 5
        // and 15, counted as if it had been stored upright.
        Point local;
        Pixel colour;
    } probes[] = {{Point(10, 15), kRed},
                  {Point(30, 15), kGreen},
                  {Point(10, 5), kBlue},
                  {Point(30, 5), kWhite}};
    for (const auto& p : probes) {
        const Point world = turned->convertToWorldSpace(p.local);
        EXPECT_TRUE(near(at(world.x, world.y), p.colour)) << p.local.x << ", " << p.local.y;
    }
}

TEST_F(SpriteTest, ChangingTheDisplayFrame) {
    ASSERT_TRUE(plat::FrameCache::instance().addSpriteFramesWithFile(writeAtlas()));
    plat::SpriteFrame* square = plat::FrameCache::instance().getSpriteFrame("progressmark1.png");
    plat::SpriteFrame* turned = plat::FrameCache::instance().getSpriteFrame("turned.png");
    Sprite* sprite = Sprite::createWithSpriteFrame(square);
    sprite->setPosition(100, 100);
    scene_->addChild(sprite);
    EXPECT_TRUE(sprite->isFrameDisplayed(square));
    sprite->setDisplayFrame(turned);
    EXPECT_TRUE(sprite->isFrameDisplayed(turned));
    EXPECT_FALSE(sprite->isFrameDisplayed(square));
    // The size follows the new frame while the position stays, so the sprite remains centred on
    // (100, 100).
    EXPECT_EQ(sprite->getContentSize(), plat::Size(40, 20));
    frame();
    expectQuarters(Point(100, 100), 5, kUpright);
    // 15 above the centre lies within the old square, which reached 20 up, but outside the new
    // frame, which reaches 10.
    EXPECT_TRUE(near(at(100, 115), kBlack));  // only 20 high now
}

TEST_F(SpriteTest, OpacityAndTintReachThePixels) {
    plat::Texture* texture = quadrantTexture(40, 40);
    // White over black makes the result easy to read: opacity 128 leaves 255 * 128 / 255 = 128 in
    // each channel, and a red tint takes away green and blue and leaves pure red.
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(20, 20, 20, 20));  // white
    sprite->setPosition(100, 100);
    sprite->setOpacity(128);
    scene_->addChild(sprite);
    Sprite* tinted = Sprite::createWithTexture(texture, Rect(20, 20, 20, 20));
    tinted->setPosition(200, 100);
    tinted->setColor(plat::Color3B(255, 0, 0));
    scene_->addChild(tinted);
    frame();
    EXPECT_TRUE(near(at(100, 100), {128, 128, 128, 255}, 2));
    EXPECT_TRUE(near(at(200, 100), kRed));
}

TEST_F(SpriteTest, NeighbouringTilesMeetWithoutSeamsAtAFractionalScale) {
    // Turned tiles too: a turn computed in floats lands a hair off its quarter.
    for (const float turn : {0.0f, 90.0f, 180.0f, 270.0f, -90.0f}) {
        // A tile of 20 points is 22.5 pixels wide, so the shared edges cannot all fall on whole
        // pixels. Rounding each tile by itself could leave a gap or a blended line there.
        useSurface(720, 1280, 640, 960);  // 1.125 pixels a point
        const RefPtr<plat::Texture> texture(quadrantTexture(40, 40));
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 2; ++row) {
                // The tiles show just the white quarter, so a pixel that is not white in the
                // middle of the block can only be a seam.
                Sprite* tile = Sprite::createWithTexture(texture.get(), Rect(20, 20, 20, 20));
                // Centres at x 110 to 170 and y 210 to 230, 20 apart, make one block from (100,
                // 200) to (180, 240), the corners used for the scan below.
                tile->setPosition(110 + 20 * float(column), 210 + 20 * float(row));
                tile->setRotation(turn);
                scene_->addChild(tile);
            }
        frame();
        // Every pixel between the first tile's left edge and the last one's right edge.
        const Point topLeft = view_.convertToView(Point(100, 240));
        const Point bottomRight = view_.convertToView(Point(180, 200));
        // View pixels count y downwards, so the scan starts from the corner with the larger design
        // y. A margin is left at each side because the outer edges may fall within a pixel, and
        // only the joins inside matter.
        for (int y = int(topLeft.y) + 1; y < int(bottomRight.y) - 1; ++y)
            for (int x = int(topLeft.x) + 1; x < int(bottomRight.x) - 1; ++x)
                ASSERT_TRUE(near(pixel(x, y), kWhite)) << turn << ": " << x << ", " << y;
        // The next turn has to start with an empty scene, or these tiles would lie beneath the new
        // ones and hide their seams.
        scene_->removeAllChildren();
    }
}

TEST_F(SpriteTest, RotatedFramesTurnAndMirrorLikeUprightOnes) {
    ASSERT_TRUE(plat::FrameCache::instance().addSpriteFramesWithFile(writeAtlas()));
    // The frame is stored turned, so the drawing has to combine that turn with the sprite's own.
    // For "mirrored and turned" the mirror comes first and gives green, red over white, blue; the
    // quarter turn then brings the bottom left, white, to the top left, followed by green, blue
    // and red.
    const struct {
        const char* what;
        float rotation, scaleX, scaleY;
        Quarters seen;
    } cases[] = {
        {"half turn", 180, 1, 1, {kWhite, kBlue, kGreen, kRed}},
        {"mirrored left to right", 0, -1, 1, {kGreen, kRed, kWhite, kBlue}},
        {"mirrored top to bottom", 0, 1, -1, {kBlue, kWhite, kRed, kGreen}},
        {"mirrored and turned", 90, -1, 1, {kWhite, kGreen, kBlue, kRed}},
        {"stretched", 0, 2, 3, kUpright},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(160, 240);
        sprite->setRotation(c.rotation);
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(c.scaleY);
        scene_->addChild(sprite);
        frame();
        // A stored turn is a quarter turn like any other, so these cases too must go out as a
        // single copy.
        EXPECT_EQ(renderer().copyCount(), 1u);
        // On screen the frame is 20 high, or 20 wide after a quarter turn, so 4 from the centre is
        // inside in each case.
        expectQuarters(Point(160, 240), 4, c.seen);
        sprite->removeFromParent();
    }
}
