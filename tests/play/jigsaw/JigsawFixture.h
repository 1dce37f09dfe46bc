#pragma once

#include <optional>
#include <string>
#include <vector>

#include "GraphFixture.h"
#include "pictures/Image.h"
#include "play/jigsaw/JigsawHelper.h"
#include "shell/GameWorld.h"

namespace jigsawtest {

// An offscreen device at scale 1 whose resource root is the test's own folder, so a test draws
// the masks it needs. Each test has a game world of its own, and with it its own mask cache.
class JigsawTest : public graphtest::GraphTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Scale 1 (320 x 480), scale 2 (640 x 960) or extra large (1280 x 1920).
    static void Screen(int width, int height);
    // A w x h JPEG in the test folder whose colour changes with every pixel; its path.
    std::string Picture(int w, int h);
    // Writes a cell x cell tab mask as "masko<n>" for the current resource sub-directory,
    // under "xlarge/" when asked; returns its path.
    std::string WriteMask(int n, int cell, bool xlarge = false);

private:
    std::optional<CGameWorld> world_;
};

// The alpha of pixel (x, y) of an RGBA picture.
int Alpha(const CImage& image, int x, int y);
// The layer of the cell at column x, row y from the top: its parity class.
int LayerOf(int x, int y);
// Checks that in every strip two neighbouring cells share (c pixels a cell) the two layers'
// alphas add up to 255, and that tab outlines, smooth and cut, show there.
void ExpectComplementaryStrips(const Jigsaw::JigsawHelper& jigsaw, int c);

// A tab mask of one cell: the lower half opaque, a round, anti-aliased knob on a neck in the
// upper half, clear of row 0.
std::vector<unsigned char> TabMask(int cell);

}  // namespace jigsawtest
