/*
 * Prepares the ground for jigsaw tests and measures the layers they cut. The fixture sets up a
 * game world and a resource folder, into which tests write generated pictures and tab masks before
 * they create a jigsaw. The strip check then compares the alphas of neighbouring cells' layers,
 * pixel by pixel, along the sides they share.
 */
#include "JigsawFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "ImageFixtures.h"
#include "plat/media/Image.h"
#include "plat/system/FileUtils.h"
#include "shell/Enviroment.h"

namespace jigsawtest {

namespace {

// Tests a point against three shapes: the lower half, the neck and the round knob. For a cell of
// 100 the half starts at y 50, the neck is 16 wide around x 50, and the knob has its centre at
// (50, 34) and radius 17, so it ends near y 17. The half uses integer division: a cell of 75
// starts it at 37.
bool InTab(double x, double y, int cell) {
    const double h = cell / 2, cx = cell / 2.0, r = 0.17 * cell, cy = h - 0.16 * cell;
    if (y >= h) return true;
    if (std::fabs(x - cx) < 0.08 * cell && y > cy) return true;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
}

struct Strip {
    int x, y, w, h;
    int first, second;  // the layers of the two cells that share it
};

// The strips that neighbouring cells share: half a cell each side of the common side, along
// its middle third. The tabs of the cells' other sides reach a third of a cell into them, so
// only this part is cut by the two stamps alone.
std::vector<Strip> SharedStrips(int n, int c) {
    std::vector<Strip> strips;
    // With 100 pixels a cell, the strip between cells (0, 0) and (1, 0) starts at (50, 35) and is
    // 100 wide and 30 high.
    const int h = c / 2, from = c * 35 / 100, to = c * 65 / 100;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            if (x + 1 < n)
                strips.push_back({c * (x + 1) - h, c * y + from, c, to - from, LayerOf(x, y),
                                  LayerOf(x + 1, y)});
            if (y + 1 < n)
                strips.push_back({c * x + from, c * (y + 1) - h, to - from, c, LayerOf(x, y),
                                  LayerOf(x, y + 1)});
        }
    return strips;
}

}  // namespace

int Alpha(const CImage& image, int x, int y) {
    return image.getData()[(std::size_t(y) * image.getWidth() + x) * 4 + 3];
}

// Cells that share a side differ in one bit and so lie on different layers; diagonal neighbours
// differ in both, which pairs layer k with 3 - k.
int LayerOf(int x, int y) { return (x & 1) + 2 * (y & 1); }

void ExpectComplementaryStrips(const Jigsaw::JigsawHelper& jigsaw, int c) {
    const int n = jigsaw.GetSize();
    for (const Strip& s : SharedStrips(n, c)) {
        const CImage& a = jigsaw.GetLayer(s.first);
        const CImage& b = jigsaw.GetLayer(s.second);
        int partial = 0, cut = 0, wrong = 0;
        for (int y = s.y; y < s.y + s.h; ++y)
            for (int x = s.x; x < s.x + s.w; ++x) {
                // At 255 the two pieces together cover the pixel exactly once; less would leave a
                // gap and more an overlap.
                const int sum = Alpha(a, x, y) + Alpha(b, x, y);
                wrong += sum != 255;
                partial += Alpha(a, x, y) > 0 && Alpha(a, x, y) < 255;
                cut += Alpha(a, x, y) == 0;
            }
        EXPECT_EQ(wrong, 0) << "strip at " << s.x << "," << s.y;
        // The sum alone would also hold for one opaque and one clear layer, so smooth and cut
        // pixels are counted too. For a cell of 100, more than 12 partial pixels and more than 300
        // clear ones are needed.
        EXPECT_GT(partial, c / 8) << "strip at " << s.x << "," << s.y << " has no smooth outline";
        EXPECT_GT(cut, s.w * s.h / 10) << "strip at " << s.x << "," << s.y;
    }
}

std::vector<unsigned char> TabMask(int cell) {
    std::vector<unsigned char> rgba(std::size_t(cell) * cell * 4, 255);
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            // Coverage is sampled at 16 points per pixel, in a 4 x 4 grid, to smooth the outline:
            // 8 points inside give alpha 8 * 255 / 16 = 127.
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    covered += InTab(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4, cell);
            rgba[(std::size_t(y) * cell + x) * 4 + 3] =
                static_cast<unsigned char>(covered * 255 / 16);
        }
    return rgba;
}

void JigsawTest::SetUp() {
    GraphTest::SetUp();
    world_.emplace();
    plat::FileUtils::setPopupNotify(false);
    plat::FileUtils::setResourceRoot(folder());
    Screen(320, 480);
    // A fixed seed gives each test the same tab patterns on every run, unless it seeds again
    // itself.
    srand48(7);
}

void JigsawTest::TearDown() {
    // The world goes before the graphics set up ahead of it, the reverse of SetUp.
    world_.reset();
    GraphTest::TearDown();
}

void JigsawTest::Screen(int width, int height) {
    CEnviroment::Instance()->SetScreenSize(width, height);
}

std::string JigsawTest::Picture(int w, int h) {
    const std::string path = folder() + "picture" + std::to_string(w) + "x" + std::to_string(h);
    // The casts wrap at 256, so column 300 has red 44 before JPEG compression. Tests should
    // compare with the decoded picture, not with this formula.
    const std::vector<unsigned char> jpeg = fixtures::makeJpeg(w, h, [](int x, int y) {
        return fixtures::Rgb{static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                             static_cast<unsigned char>(x + y)};
    });
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    EXPECT_TRUE(out.good()) << path;
    return path;
}

std::string JigsawTest::WriteMask(int n, int cell, bool xlarge) {
    // The name is relative to the resource root and uses the resource directory current at the
    // call, so choose the screen before writing a mask.
    const std::string name = plat::FileUtils::resourceDirectory() + (xlarge ? "xlarge/" : "") +
                             "masko" + std::to_string(n);
    std::filesystem::create_directories(std::filesystem::path(folder() + name).parent_path());
    return writePng(name, cell, cell, TabMask(cell));
}

}  // namespace jigsawtest
