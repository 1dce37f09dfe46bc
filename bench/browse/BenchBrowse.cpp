// Opening the picture preview of the built-in 24-picture package at 640 x 960 (600 x 600
// protected pictures, packed at half size into one atlas and shown as sprites) against
// reading, deciphering and decoding the same pictures alone, in the same run; then paging
// through all six pages against decoding all 24 pictures. The ratios printed after the table
// are the figures that matter (goal: at most 1.3). On a busy machine interleave the runs:
//   bench_browse --benchmark_enable_random_interleaving=true --benchmark_repetitions=12
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchGame.h"
#include "RatioReporter.h"
#include "pictures/Image.h"
#include "plat/core/AutoreleasePool.h"
#include "scenes/PreviewScene.h"
#include "shell/SceneMgr.h"
#include "state/GData.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;
constexpr int kPictures = 24;
const plat::Point kPlay(160, 170);

// A game of its own for each benchmark, on the mode selection, which made the built-in
// package current.
struct Game : BenchGame {
    Game() : BenchGame(kWidth, kHeight) {
        host.tap(kPlay);
        host.stepFrames(1);
        if (CGData::Instance()->package.count != kPictures) Fail("the built-in package is missing");
    }
};

// What the director does at the end of every frame: objects let go of during it (cards,
// sprites, the textures they hold) are freed. Each opening and each page is a frame of its own
// in the game, so the benchmarks free them as often.
void EndFrame() { plat::AutoreleasePool::instance().drain(); }

// Decodes pictures first..last of the current package as the preview would, at full size.
bool DecodePictures(int first, int last) {
    const PackageInfo& package = CGData::Instance()->package;
    for (int n = first; n <= last; ++n) {
        CImage image;
        if (!image.Load(package.GetFileName(n).c_str())) return false;
        benchmark::DoNotOptimize(image.getData());
    }
    return true;
}

void BM_OpenPreview(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        auto* scene = new CPreviewScene(CSceneMgr::Instance());
        if (scene->GetPageStart() != 4) {
            state.SkipWithError("the first page did not open");
            break;
        }
        scene->release();
        EndFrame();
    }
}

void BM_DecodeFirstPage(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        if (!DecodePictures(1, 4)) {
            state.SkipWithError("a picture did not decode");
            break;
        }
    }
}

// Where the opening time goes: the same four pictures packed at half size, without and with
// the atlas texture the cards are drawn from.
void PackFirstPage(benchmark::State& state, bool texture) {
    Game game;
    const PackageInfo& package = CGData::Instance()->package;
    CImagePackage thumbs(1024, 1024);
    for (auto _ : state) {
        thumbs.Reset();
        for (int n = 1; n <= 4; ++n) {
            if (!thumbs.AddJpg(package.GetFileName(n).c_str(), 2)) {
                state.SkipWithError("a picture did not pack");
                return;
            }
        }
        if (texture && !thumbs.CreateSprite(package.GetFileName(1).c_str())) {
            state.SkipWithError("no texture");
            return;
        }
        EndFrame();
    }
}

void BM_PackFirstPage(benchmark::State& state) { PackFirstPage(state, false); }
void BM_PackFirstPageWithTexture(benchmark::State& state) { PackFirstPage(state, true); }

void BM_PageThroughPreview(benchmark::State& state) {
    Game game;
    auto* scene = new CPreviewScene(CSceneMgr::Instance());
    for (auto _ : state) {
        // The first page was shown when the scene opened; five more turns and one back to it.
        for (int page = 1; page <= 6; ++page) {
            scene->ShowPage();
            EndFrame();
        }
        if (scene->GetPageStart() != 4) {
            state.SkipWithError("paging did not come back to the first page");
            break;
        }
    }
    scene->release();
}

void BM_DecodeAllPictures(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        if (!DecodePictures(1, kPictures)) {
            state.SkipWithError("a picture did not decode");
            break;
        }
    }
}

BENCHMARK(BM_OpenPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackFirstPageWithTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageThroughPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAllPictures)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchkit::RatioReporter reporter;
    if (!benchkit::RunAll(argc, argv, reporter)) return 1;
    const double open = reporter.time("BM_OpenPreview");
    const double decode = reporter.time("BM_DecodeFirstPage");
    const double pages = reporter.time("BM_PageThroughPreview");
    const double all = reporter.time("BM_DecodeAllPictures");
    if (open > 0 && decode > 0)
        std::printf(
            "opening the preview: %.2fx the time of decoding its four pictures alone "
            "(%.2f ms against %.2f ms)\n",
            open / decode, open, decode);
    const double packed = reporter.time("BM_PackFirstPage");
    const double textured = reporter.time("BM_PackFirstPageWithTexture");
    if (packed > 0 && textured > 0 && decode > 0)
        std::printf(
            "of which packing at half size: %.2fx decoding (%.2f ms), with the atlas "
            "texture %.2fx (%.2f ms)\n",
            packed / decode, packed, textured / decode, textured);
    if (pages > 0 && all > 0)
        std::printf(
            "paging through 24 pictures: %.2fx the time of decoding them alone "
            "(%.2f ms against %.2f ms)\n",
            pages / all, pages, all);
    benchmark::Shutdown();
    return 0;
}
