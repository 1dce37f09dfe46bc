// One drawn frame of a 6 x 6 tile-swap game at 640 x 960 against raw SDL calls drawing the same
// quads, in the same run, at rest and with two tiles gliding. The quads are taken from the game's
// scene once and must draw the very same pixels; the reference then only clears and draws them.
// The figures that matter are the ratios printed at the end. On a busy machine interleave the
// runs:
//   bench_play --benchmark_enable_random_interleaving=true --benchmark_repetitions=12
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GameChoice.h"
#include "RatioReporter.h"
#include "SceneQuads.h"
#include "TempDir.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/View.h"
#include "plat/media/AudioPlayer.h"
#include "plat/media/Image.h"
#include "plat/media/RecordingAudioBackend.h"
#include "plat/render/RenderDevice.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Runtime.h"
#include "play/mode1/PlayScene.h"
#include "shell/Enviroment.h"
#include "shell/GameWorld.h"
#include "shell/SceneMgr.h"
#include "state/GData.h"
#include "ui/Tween.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;

struct NoScenes : CSceneCallBack {
    void OnSceneEnd(plat::Scene*, SceneCode, int) override {}
};

// A running 6 x 6 game on a 640 x 960 offscreen software renderer, one frame drawn, with a
// platform and a game world of its own for each benchmark; both end with it.
struct Game {
    plat::Runtime platform;
    CGameWorld world;
    TempDir storage;
    NoScenes scenes;

    Game() {
        if (!plat::RenderDevice::createOffscreen(kWidth, kHeight)) std::abort();
        plat::AudioPlayer::instance().setBackend(std::make_unique<plat::RecordingAudioBackend>());
        plat::FileUtils::setResourceRoot(TESSARION_RESOURCE_DIR);
        CEnviroment::Instance()->Init(storage.path().c_str(), "com.tessarion.bench", "bench");
        CEnviroment::Instance()->SetScreenSize(kWidth, kHeight);
        platform.view().setFrameSize(kWidth, kHeight);
        platform.view().setDesignResolutionSize(kWidth, kHeight);
        plat::Director::instance().setView(&platform.view());
        playtest::ChooseGame(PlayMode::TileSwap, 6, 1);
        auto* scene = new Mode1::CPlayScene(&scenes);
        if (scene->GetPieceMgr().GetCount() != 36) std::abort();
        plat::Director::instance().runWithScene(scene);
        scene->release();
        plat::Director::instance().mainLoop(0);
    }
};

void TileSwapFrame(benchmark::State& state) {
    Game game;
    plat::Director& director = plat::Director::instance();
    director.setDrawEveryFrame(true);
    for (auto _ : state) director.mainLoop(0);
    state.counters["quads"] = director.getRenderer().copyCount();
}

// Frames of 1/60 s in which two far tiles glide to each other's cells and back, a new glide
// starting as soon as one ends: the cost of the motion on top of the frame.
void TileSwapGlideFrame(benchmark::State& state) {
    Game game;
    plat::Director& director = plat::Director::instance();
    director.setDrawEveryFrame(true);
    const auto* scene = dynamic_cast<const Mode1::CPlayScene*>(director.getRunningScene());
    plat::Sprite* a = scene->GetPieceMgr().GetCell(0)->sprite;
    plat::Sprite* b = scene->GetPieceMgr().GetCell(35)->sprite;
    plat::Point towardsA = a->getPosition(), towardsB = b->getPosition();
    int glides = 0;
    for (auto _ : state) {
        if (a->numberOfRunningActions() == 0) {
            std::swap(towardsA, towardsB);
            Tween::Glide(a, towardsA);
            Tween::Glide(b, towardsB);
            ++glides;
        }
        director.mainLoop(1 / 60.0f);
    }
    state.counters["quads"] = director.getRenderer().copyCount();
    state.counters["glides"] = glides;
}

void RawSdlQuads(benchmark::State& state) {
    Game game;
    plat::Director& director = plat::Director::instance();
    std::vector<benchkit::Quad> quads;
    benchkit::Collect(*director.getRunningScene(), kHeight, quads);
    SDL_Renderer* renderer = plat::RenderDevice::renderer();
    // The same picture from the same quads, or the comparison says nothing.
    plat::Image drawn, raw;
    director.mainLoop(0);
    if (benchkit::CopiesOf(quads) != director.getRenderer().copyCount() ||
        !plat::RenderDevice::readPixels(drawn)) {
        std::abort();
    }
    benchkit::DrawRaw(renderer, quads, kWidth, kHeight);
    if (!plat::RenderDevice::readPixels(raw) || benchkit::Differences(drawn, raw) != 0) {
        state.SkipWithError("the raw quads do not draw the game's frame");
        return;
    }
    for (auto _ : state) benchkit::DrawRaw(renderer, quads, kWidth, kHeight);
    state.counters["quads"] = double(quads.size());
}

BENCHMARK(RawSdlQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(TileSwapFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(TileSwapGlideFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchkit::RatioReporter reporter;
    if (!benchkit::RunAll(argc, argv, reporter)) return 1;
    const double raw = reporter.time("RawSdlQuads");
    const double game = reporter.time("TileSwapFrame");
    const double gliding = reporter.time("TileSwapGlideFrame");
    if (raw > 0 && game > 0) {
        std::printf("tile-swap frame / raw SDL quads: %.3f (goal: at most 1.15)\n", game / raw);
    }
    if (raw > 0 && gliding > 0) {
        std::printf("tile-swap frame with a glide / raw SDL quads: %.3f (goal: at most 1.15)\n",
                    gliding / raw);
    }
    benchmark::Shutdown();
    return 0;
}
