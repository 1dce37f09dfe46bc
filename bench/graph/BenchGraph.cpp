// Our scene-graph draw path against the same quads drawn with raw SDL calls, in the
// same run: 36 rotated, alpha-blended 200 x 200 sprites on a 640 x 960 offscreen
// software renderer. The figure that matters is the ratio printed at the end; beside it, what
// a scene cross-fade adds to each of its frames (its picture laid over the whole window).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/View.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/Texture.h"
#include "plat/system/Runtime.h"

namespace {

constexpr int kWidth = 640, kHeight = 960, kSide = 200, kSprites = 36;

std::vector<unsigned char> translucentPicture() {
    std::vector<unsigned char> rgba(std::size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            unsigned char* p = &rgba[(std::size_t(y) * kSide + std::size_t(x)) * 4];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = 128;
            p[3] = static_cast<unsigned char>(64 + (x + y) % 192);
        }
    return rgba;
}

float angleOf(int i) { return float(i * 10 + 5); }
float xOf(int i) { return float(80 + (i % 6) * 96); }
float yOf(int i) { return float(120 + (i / 6) * 144); }

// A platform of its own with an offscreen device, a view and one texture; all end with it.
struct Setup {
    plat::Runtime platform;
    plat::RefPtr<plat::Texture> texture;

    Setup() {
        if (!plat::RenderDevice::createOffscreen(kWidth, kHeight)) std::abort();
        platform.view().setFrameSize(kWidth, kHeight);
        platform.view().setDesignResolutionSize(kWidth, kHeight);
        plat::Director::instance().setView(&platform.view());
        const std::vector<unsigned char> pixels = translucentPicture();
        texture.reset(plat::Texture::create());
        if (!texture->initWithData(pixels.data(), 4, kSide, kSide)) std::abort();
    }
};

// The 36 sprites in a scene of their own.
plat::Scene* spriteScene(plat::Texture* texture) {
    plat::Scene* scene = plat::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        plat::Sprite* sprite = plat::Sprite::createWithTexture(texture);
        sprite->setPosition(xOf(i), yOf(i));
        sprite->setRotation(angleOf(i));
        scene->addChild(sprite);
    }
    return scene;
}

void GraphDrawPath(benchmark::State& state) {
    Setup setup;
    plat::Director& director = plat::Director::instance();
    plat::Scene* scene = plat::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        plat::Sprite* sprite = plat::Sprite::createWithTexture(setup.texture.get());
        sprite->setPosition(xOf(i), yOf(i));
        sprite->setRotation(angleOf(i));
        scene->addChild(sprite);
    }
    director.runWithScene(scene);
    director.setDrawEveryFrame(true);
    director.mainLoop(0);
    for (auto _ : state) director.mainLoop(0);
}

// Frames of 1/60 s of the same sprites while one such scene cross-fades into the next over
// 0.25 s, a new fade starting as one ends: each frame draws the scene and lays the picture of
// the old one over the window; one frame in each fade also takes that picture.
void GraphCrossFadeFrame(benchmark::State& state) {
    Setup setup;
    plat::Director& director = plat::Director::instance();
    director.runWithScene(spriteScene(setup.texture.get()));
    director.setDrawEveryFrame(true);
    director.mainLoop(0);
    int fades = 0;
    double reused = 0;
    for (auto _ : state) {
        if (!director.isChangingScene()) {
            state.PauseTiming();
            director.replaceScene(spriteScene(setup.texture.get()), 0.25f);
            ++fades;
            state.ResumeTiming();
        }
        director.mainLoop(1 / 60.0f);
        reused += director.getRenderer().reusedCount();
    }
    state.counters["fades"] = fades;
    // Sprites a frame took from the snapshot, on average.
    state.counters["reused"] = benchmark::Counter(reused, benchmark::Counter::kAvgIterations);
}

// The same sprites under an unevenly scaled parent: every quad is skewed and goes
// through SDL_RenderGeometry. Shows what the copy path saves.
void GraphSkewedPath(benchmark::State& state) {
    Setup setup;
    plat::Director& director = plat::Director::instance();
    plat::Scene* scene = plat::Scene::create();
    plat::Node* skew = plat::Node::create();
    skew->setScaleX(1.01f);
    scene->addChild(skew);
    for (int i = 0; i < kSprites; ++i) {
        plat::Sprite* sprite = plat::Sprite::createWithTexture(setup.texture.get());
        sprite->setPosition(xOf(i), yOf(i));
        sprite->setRotation(angleOf(i));
        skew->addChild(sprite);
    }
    director.runWithScene(scene);
    director.setDrawEveryFrame(true);
    director.mainLoop(0);
    for (auto _ : state) director.mainLoop(0);
}

void RawSdlCopies(benchmark::State& state) {
    Setup setup;
    SDL_Renderer* renderer = plat::RenderDevice::renderer();
    SDL_Texture* texture = setup.texture->deviceTexture();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i) {
            // Same placement as the scene: centre at (x, y) with y up from the bottom.
            const SDL_FRect dst{xOf(i) - kSide / 2.0f, float(kHeight) - yOf(i) - kSide / 2.0f,
                                float(kSide), float(kSide)};
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, angleOf(i), nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
    }
}

BENCHMARK(RawSdlCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(GraphDrawPath)->Unit(benchmark::kMillisecond);
BENCHMARK(GraphSkewedPath)->Unit(benchmark::kMillisecond);
BENCHMARK(GraphCrossFadeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    benchkit::RatioReporter reporter;
    if (!benchkit::RunAll(argc, argv, reporter)) return 1;
    const double raw = reporter.time("RawSdlCopies");
    const double graph = reporter.time("GraphDrawPath");
    const double skewed = reporter.time("GraphSkewedPath");
    const double fading = reporter.time("GraphCrossFadeFrame");
    if (raw > 0 && graph > 0)
        std::printf("graph draw path / raw SDL_RenderCopyExF: %.3f\n", graph / raw);
    if (raw > 0 && skewed > 0)
        std::printf("skewed graph path (SDL_RenderGeometry) / raw SDL_RenderCopyExF: %.3f\n",
                    skewed / raw);
    if (graph > 0 && fading > 0)
        std::printf("frame during a cross-fade / the same frame without: %.3f\n", fading / graph);
    benchmark::Shutdown();
    return 0;
}
