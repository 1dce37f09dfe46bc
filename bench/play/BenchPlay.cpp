// One drawn frame of a 6 x 6 tile-swap game at 640 x 960 against raw SDL calls drawing the same
// quads, in the same run. The quads are taken from the game's scene once and must draw the very
// same pixels; the reference then only clears and copies them. The figure that matters is the
// ratio printed at the end. On a busy machine interleave the runs:
//   bench_play --benchmark_enable_random_interleaving=true --benchmark_repetitions=12
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "GameChoice.h"
#include "RatioReporter.h"
#include "TempDir.h"
#include "plat/graph/AtlasLabel.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
#include "plat/graph/View.h"
#include "plat/media/AudioPlayer.h"
#include "plat/media/Image.h"
#include "plat/media/RecordingAudioBackend.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/Texture.h"
#include "plat/system/FileUtils.h"
#include "play/mode1/PlayScene.h"
#include "shell/Enviroment.h"
#include "shell/SceneMgr.h"
#include "state/GData.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;

struct NoScenes : CSceneCallBack {
    void OnSceneEnd(plat::Scene*, int, int) override {}
};

// One copy of the reference: what the renderer hands SDL for a quad.
struct Quad {
    SDL_Texture* texture;
    SDL_Rect source;
    SDL_FRect target;
    double angle;
};

// A quad of node space (y up) to whole pixels (y down) for an unskewed, unturned node.
SDL_FRect PixelsOf(const plat::Node& node, const plat::Rect& quad) {
    const plat::Point a = node.convertToWorldSpace(quad.origin);
    const plat::Point b = node.convertToWorldSpace(plat::Point(quad.maxX(), quad.maxY()));
    const float left = std::round(std::min(a.x, b.x)), right = std::round(std::max(a.x, b.x));
    const float top = std::round(float(kHeight) - std::max(a.y, b.y));
    const float bottom = std::round(float(kHeight) - std::min(a.y, b.y));
    return SDL_FRect{left, top, right - left, bottom - top};
}

void AddSprite(const plat::Sprite& sprite, std::vector<Quad>& out) {
    plat::Texture* texture = sprite.getTexture();
    if (!texture || !texture->deviceTexture()) return;
    const plat::Rect& rect = sprite.getTextureRect();
    const plat::Size size = sprite.getContentSize();
    SDL_FRect target = PixelsOf(sprite, plat::Rect(0, 0, size.width, size.height));
    SDL_Rect source{int(rect.origin.x), int(rect.origin.y), int(rect.size.width),
                    int(rect.size.height)};
    double angle = -sprite.getRotation();
    if (sprite.isTextureRectRotated()) {
        // Stored a quarter turn clockwise: copied in its own shape and turned back.
        std::swap(source.w, source.h);
        const float cx = target.x + target.w / 2, cy = target.y + target.h / 2;
        target = SDL_FRect{cx - target.h / 2, cy - target.w / 2, target.h, target.w};
        angle -= 90;
    }
    out.push_back({texture->deviceTexture(), source, target, angle});
}

void AddLabel(const plat::AtlasLabel& label, int cellWidth, int cellHeight, int first,
              std::vector<Quad>& out) {
    plat::Texture* texture = label.getTexture();
    const int columns = texture->pixelsWide() / cellWidth;
    const int cells = columns * (texture->pixelsHigh() / cellHeight);
    const std::string& text = label.getString();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int cell = int(static_cast<unsigned char>(text[i])) - first;
        if (cell < 0 || cell >= cells) continue;
        const SDL_Rect source{cell % columns * cellWidth, cell / columns * cellHeight, cellWidth,
                              cellHeight};
        const plat::Rect quad(float(i) * float(cellWidth), 0, float(cellWidth), float(cellHeight));
        out.push_back({texture->deviceTexture(), source, PixelsOf(label, quad), 0});
    }
}

// The scene's quads in the order the graph draws them: children below z 0, the node, the rest.
void Collect(const plat::Node& node, std::vector<Quad>& out) {
    if (!node.isVisible()) return;
    std::vector<const plat::Node*> children(node.getChildren().begin(), node.getChildren().end());
    std::stable_sort(
        children.begin(), children.end(),
        [](const plat::Node* a, const plat::Node* b) { return a->getZOrder() < b->getZOrder(); });
    auto child = children.begin();
    for (; child != children.end() && (*child)->getZOrder() < 0; ++child) Collect(**child, out);
    if (const auto* label = dynamic_cast<const plat::AtlasLabel*>(&node)) {
        AddLabel(*label, ScaleByEnv(10), ScaleByEnv(20), '.', out);
    } else if (const auto* sprite = dynamic_cast<const plat::Sprite*>(&node)) {
        AddSprite(*sprite, out);
    }
    for (; child != children.end(); ++child) Collect(**child, out);
}

// A running 6 x 6 game on a 640 x 960 offscreen software renderer, one frame drawn.
struct Game {
    TempDir storage;
    plat::View view;
    NoScenes scenes;

    Game() {
        if (!plat::RenderDevice::createOffscreen(kWidth, kHeight)) std::abort();
        plat::AudioPlayer::instance().setBackend(std::make_unique<plat::RecordingAudioBackend>());
        plat::FileUtils::setResourceRoot(TESSARION_RESOURCE_DIR);
        CEnviroment::Instance()->Init(storage.path().c_str(), "com.tessarion.bench", "bench");
        CEnviroment::Instance()->SetScreenSize(kWidth, kHeight);
        view.setFrameSize(kWidth, kHeight);
        view.setDesignResolutionSize(kWidth, kHeight);
        plat::Director::instance().setView(&view);
        playtest::ChooseGame(1, 6, 1);
        auto* scene = new Mode1::CPlayScene(&scenes);
        if (scene->GetPieceMgr().GetCount() != 36) std::abort();
        plat::Director::instance().runWithScene(scene);
        scene->release();
        plat::Director::instance().mainLoop(0);
    }
    ~Game() {
        plat::Director::instance().end();
        plat::Director::instance().setView(nullptr);
        plat::RenderDevice::reset();
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void TileSwapFrame(benchmark::State& state) {
    TheGame();
    plat::Director& director = plat::Director::instance();
    for (auto _ : state) director.mainLoop(0);
    state.counters["quads"] = director.getRenderer().copyCount();
}

void DrawRaw(SDL_Renderer* renderer, const std::vector<Quad>& quads) {
    const SDL_Rect clip{0, 0, kWidth, kHeight};
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderSetClipRect(renderer, &clip);
    for (const Quad& q : quads) {
        SDL_RenderCopyExF(renderer, q.texture, &q.source, &q.target, q.angle, nullptr,
                          SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
}

// Pixels whose colour differs between the two frames.
std::size_t Differences(const plat::Image& a, const plat::Image& b) {
    if (a.getDataLen() != b.getDataLen()) return a.getDataLen() + b.getDataLen();
    std::size_t count = 0;
    for (std::size_t i = 0; i + 4 <= a.getDataLen(); i += 4) {
        count += std::memcmp(a.getData() + i, b.getData() + i, 3) != 0;
    }
    return count;
}

void RawSdlQuads(benchmark::State& state) {
    TheGame();
    plat::Director& director = plat::Director::instance();
    std::vector<Quad> quads;
    Collect(*director.getRunningScene(), quads);
    SDL_Renderer* renderer = plat::RenderDevice::renderer();
    // The same picture from the same quads, or the comparison says nothing.
    plat::Image game, raw;
    director.mainLoop(0);
    if (quads.size() != director.getRenderer().copyCount() ||
        !plat::RenderDevice::readPixels(game)) {
        std::abort();
    }
    DrawRaw(renderer, quads);
    if (!plat::RenderDevice::readPixels(raw) || Differences(game, raw) != 0) {
        state.SkipWithError("the raw quads do not draw the game's frame");
        return;
    }
    for (auto _ : state) DrawRaw(renderer, quads);
    state.counters["quads"] = double(quads.size());
}

BENCHMARK(RawSdlQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(TileSwapFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.time("RawSdlQuads");
    const double game = reporter.time("TileSwapFrame");
    if (raw > 0 && game > 0) {
        std::printf("tile-swap frame / raw SDL quads: %.3f (goal: at most 1.15)\n", game / raw);
    }
    benchmark::Shutdown();
    return 0;
}
