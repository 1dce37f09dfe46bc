// From the "Start" press on the level settings of the tile-swap mode (picture 1, 6 x 6, at
// 640 x 960 on the headless host's offscreen software renderer) to the first drawn frame of the
// play scene, against the bare work that frame cannot do without, in the same run: reading,
// deciphering and decoding the same picture file, then one frame of the same quads drawn with
// raw SDL calls. The figure that matters is the ratio printed at the end. On a busy machine
// interleave the runs:
//   bench_start --benchmark_enable_random_interleaving=true --benchmark_repetitions=12
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "RatioReporter.h"
#include "SceneQuads.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "plat/media/Image.h"
#include "plat/render/RenderDevice.h"
#include "plat/system/FileUtils.h"
#include "play/mode1/PlayScene.h"
#include "state/GData.h"
#include "state/GStorageData.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;
constexpr int kSide = 6;
constexpr int kSixBySixIndex = 3;  // the size slider's place of 6 x 6
constexpr int kBackKey = 4;
// Design units: the main menu's "Play", the mode selection's tile swap, the level settings'
// "Start".
const plat::Point kPlay(160, 170), kTileSwap(170, 285), kStart(160, 85);

// A game of its own for each benchmark, brought to the level settings of the tile swap.
struct Game : BenchGame {
    Game() : BenchGame(kWidth, kHeight) {
        // The level settings read the mode's size when they open.
        CGStorageData::Instance()->gameData.config.Of(PlayMode::TileSwap).sizeIndex =
            kSixBySixIndex;
        host.tap(kPlay);
        settle();
        host.tap(kTileSwap);
        settle();
        if (host.runningSceneName() != "CLevelScene") Fail("the level settings did not open");
    }
};

Mode1::CPlayScene* PlayScene() {
    return dynamic_cast<Mode1::CPlayScene*>(plat::Director::instance().getRunningScene());
}

// Everything of the tap but the lift, which is where the menu fires "Start".
void PressStart(headless::HeadlessHost& host) {
    host.touchBegan(0, kStart);
    host.stepFrames(1);
}

// The lift and the frame that puts the play scene on screen.
void ReleaseStart(headless::HeadlessHost& host) {
    host.touchEnded(0, kStart);
    host.stepFrames(1);
}

// Back to the level settings; the save that leaving writes is removed, so the next start
// shuffles anew instead of reading it.
bool Leave(Game& game) {
    const std::string save = PlayScene() ? PlayScene()->GetSaveFileName() : std::string();
    (void)game.host.key(kBackKey);
    game.settle();
    if (!save.empty()) std::remove(save.c_str());
    return game.host.runningSceneName() == "CLevelScene";
}

// Whether rgb is the picture's pixel at (u, v) or a neighbour of it: nearest sampling may round
// a centre that falls between two texels either way.
bool ShowsNear(const plat::Image& picture, int u, int v, const unsigned char* rgb) {
    const int bpp = picture.bytesPerPixel();
    for (int dv = -1; dv <= 1; ++dv) {
        for (int du = -1; du <= 1; ++du) {
            const int pu = u + du, pv = v + dv;
            if (pu < 0 || pv < 0 || pu >= picture.getWidth() || pv >= picture.getHeight()) continue;
            const unsigned char* p =
                picture.getData() + (std::size_t(pv) * picture.getWidth() + pu) * std::size_t(bpp);
            if (std::memcmp(p, rgb, 3) == 0) return true;
        }
    }
    return false;
}

// Empty when the running scene is the 6 x 6 tile swap of picture 1 and every tile's centre in
// the drawn frame shows the picture's pixel under it; otherwise what is wrong.
std::string CheckDrawn(const plat::Image& picture) {
    const Mode1::CPlayScene* scene = PlayScene();
    if (!scene) return "the play scene is not running";
    if (CGData::Instance()->level != 1 || scene->GetRows() != kSide) return "not the chosen game";
    const Mode1::CPieceMgr& pieces = scene->GetPieceMgr();
    if (pieces.GetCount() != kSide * kSide) return "the board has no tiles";
    plat::Image frame;
    if (!plat::RenderDevice::readPixels(frame)) return "the frame cannot be read";
    for (int k = 0; k < pieces.GetCount(); ++k) {
        const plat::Sprite& tile = *pieces.GetCell(k)->sprite;
        const plat::Rect& rect = tile.getTextureRect();
        const plat::Size size = tile.getContentSize();
        if (rect.size.width != size.width || rect.size.height != size.height) return "scaled tile";
        const plat::Point centre =
            tile.convertToWorldSpace(plat::Point(size.width / 2, size.height / 2));
        const int x = int(centre.x), y = kHeight - 1 - int(centre.y);
        const int u = int(rect.origin.x + rect.size.width / 2);
        const int v = int(rect.origin.y + rect.size.height / 2);
        const unsigned char* drawn = frame.getData() + (std::size_t(y) * kWidth + x) * 4;
        if (!ShowsNear(picture, u, v, drawn)) return "a tile does not show the picture";
    }
    return {};
}

// The picture file the play scene reads, and its decoded pixels.
struct Picture {
    std::string path;
    plat::Image pixels;
};

bool Decode(const std::string& path, plat::Image& out) {
    std::vector<unsigned char> bytes = plat::FileUtils::getFileData(path);
    return Crypt::OpenContainer(bytes, Crypt::ContainerKey()) &&
           out.initWithImageData(bytes.data(), bytes.size(), plat::Image::kJpeg);
}

// The picture of game's play scene, found by starting it once.
Picture ThePicture(Game& game) {
    PressStart(game.host);
    ReleaseStart(game.host);
    game.settle();
    if (!PlayScene()) Fail("the play scene did not start");
    Picture p;
    p.path = plat::FileUtils::fullPathForFilename(PlayScene()->GetPicName() + ".cpt");
    if (!Decode(p.path, p.pixels)) Fail("the protected picture does not decode");
    if (!Leave(game)) Fail("the play scene did not go back");
    return p;
}

void StartToFirstFrame(benchmark::State& state) {
    Game game;
    const Picture picture = ThePicture(game);
    for (auto _ : state) {
        state.PauseTiming();
        PressStart(game.host);
        state.ResumeTiming();
        ReleaseStart(game.host);
        state.PauseTiming();
        // The first frame is mostly the level settings fading out: the scene is checked once
        // it shows alone.
        game.settle();
        const std::string wrong = CheckDrawn(picture.pixels);
        if (!wrong.empty()) {
            state.SkipWithError(wrong.c_str());
            break;
        }
        if (!Leave(game)) {
            state.SkipWithError("the play scene did not go back");
            break;
        }
        state.ResumeTiming();
    }
}

void DecodeAndRawFrame(benchmark::State& state) {
    Game game;
    const Picture picture = ThePicture(game);
    // The quads of a first frame, while its scene keeps their textures alive.
    PressStart(game.host);
    ReleaseStart(game.host);
    game.settle();
    plat::Image drawn, raw;
    if (!PlayScene() || !plat::RenderDevice::readPixels(drawn)) {
        state.SkipWithError("the play scene did not start");
        return;
    }
    const unsigned copies = plat::Director::instance().getRenderer().copyCount();
    std::vector<benchkit::Quad> quads;
    benchkit::Collect(*plat::Director::instance().getRunningScene(), kHeight, quads);
    SDL_Renderer* renderer = plat::RenderDevice::renderer();
    benchkit::DrawRaw(renderer, quads, kWidth, kHeight);
    if (benchkit::CopiesOf(quads) != copies || !plat::RenderDevice::readPixels(raw) ||
        benchkit::Differences(drawn, raw) != 0) {
        state.SkipWithError("the raw quads do not draw the game's first frame");
    } else {
        for (auto _ : state) {
            plat::Image pixels;
            if (!Decode(picture.path, pixels)) {
                state.SkipWithError("the protected picture does not decode");
                break;
            }
            benchmark::DoNotOptimize(pixels.getData());
            benchkit::DrawRaw(renderer, quads, kWidth, kHeight);
        }
        state.counters["quads"] = double(quads.size());
    }
    if (!Leave(game)) Fail("the play scene did not go back");
}

BENCHMARK(DecodeAndRawFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchkit::RatioReporter reporter;
    if (!benchkit::RunAll(argc, argv, reporter)) return 1;
    const double reference = reporter.time("DecodeAndRawFrame");
    const double start = reporter.time("StartToFirstFrame");
    if (reference > 0 && start > 0) {
        std::printf("start to first frame / decode + raw frame: %.3f (goal: at most 1.5)\n",
                    start / reference);
    }
    benchmark::Shutdown();
    return 0;
}
