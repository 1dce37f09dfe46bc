// The jigsaw's cost against references measured in the same run, for n = 3, 6, 12 and 24:
//  - JigsawHelper::Create at scale 2 and on an extra-large screen, against decoding the same
//    picture and a first-touch copy of its four layers (goal: at most 4x); each cut follows
//    another, as a player's next puzzle does, and writes over the layers that one left; the
//    first cut of a session, which has none to write over, is shown at 24 x 24;
//  - one drawn frame of all n x n pieces, scattered and turned, at 640 x 960 on the software
//    renderer, against raw SDL copies of the same quads from the same textures, which must draw
//    the very same pixels (goal: at most 0.8x), and against the frame of 6 x 6 (at most 1.15x);
//    the frame again drawn call by call, without the snapshot of its unchanged beginning and
//    without the calls the board's unchanged subtree kept, is what a frame costs when the
//    bottom of the board changes;
//  - a frame of 24 x 24 while a group of 50 pieces on top is dragged, against the frame at rest
//    (at most 1.2x);
//  - frames of 24 x 24 while that group lifts, is dragged and joins a row whose new seams glow,
//    and frames of the solved board while its seams fade and confetti falls, each against the
//    frame at rest (at most 1.2x, as for a drag) and against the same frames drawn call by call
//    (the very same SDL calls, without the snapshot), which is their own raw reference: the raw
//    copies of the pieces alone draw neither shadows, glow, picture nor confetti.
// "reused" counts the calls a frame took from the snapshot, "taken" those an unchanged subtree
// handed over without being visited. The ratios are printed after the table, then the memory a
// 24 x 24 jigsaw keeps. On a busy
// machine repeat the runs (not interleaved: the extra-large screen, once set, stays set):
//   bench_jigsaw --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "MaskShape.h"
#include "RatioReporter.h"
#include "SceneQuads.h"
#include "TempDir.h"
#include "pictures/Image.h"
#include "plat/core/AffineTransform.h"
#include "plat/core/AutoreleasePool.h"
#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"
#include "plat/graph/View.h"
#include "plat/media/Image.h"
#include "plat/render/PixelSnap.h"
#include "plat/render/RenderDevice.h"
#include "plat/render/Texture.h"
#include "plat/system/FileUtils.h"
#include "play/jigsaw/CMaskHelper.h"
#include "play/jigsaw/JigsawHelper.h"
#include "play/jigsaw/JigsawSprite.h"
#include "play/jigsaw/JigsawSpriteProxy.h"
#include "play/jigsaw/LayerStore.h"
#include "play/jigsaw/PieceMotion.h"
#include "shell/Enviroment.h"
#include "ui/Confetti.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;
constexpr int kSizes[] = {3, 6, 12, 24};

// A resource root with the masks of every benchmarked size, drawn by the assets tool's code,
// and a 600 x 600 picture (the side of every size at scale 2).
struct Resources {
    TempDir root;
    std::string picture = root.path() + "picture.jpg";

    Resources() {
        std::filesystem::create_directories(root.path() + "large/xlarge");
        for (int n : kSizes) {
            WriteMask("large/masko" + std::to_string(n), assets::maskCell(n, 2, false));
            WriteMask("large/xlarge/masko" + std::to_string(n), assets::maskCell(n, 2, true));
        }
        const std::vector<unsigned char> jpeg = fixtures::makeJpeg(
            600, 600,
            [](int x, int y) {
                const double wave = std::sin(x * 0.05) * std::cos(y * 0.03);
                return fixtures::Rgb{static_cast<unsigned char>(128 + 90 * wave + (x * y) % 24),
                                     static_cast<unsigned char>(x * 255 / 600),
                                     static_cast<unsigned char>((x + 2 * y) % 256)};
            },
            {90});
        root.write("picture.jpg", jpeg);
        plat::FileUtils::setResourceRoot(root.path());
        plat::FileUtils::setPopupNotify(false);
    }

    void WriteMask(const std::string& name, int cell) {
        const assets::Pixels drawn = assets::mask(cell);
        plat::Image png;
        if (!png.initWithPixels(plat::PixelBuffer(drawn.data.begin(), drawn.data.end()),
                                drawn.width, drawn.height, true) ||
            !png.saveToPng(root.path() + name)) {
            std::fprintf(stderr, "cannot write the mask %s\n", name.c_str());
            std::exit(1);
        }
    }
};

Resources& TheResources() {
    static Resources resources;
    return resources;
}

// Both screens run at scale 2; only the extra-large one doubles the layers. The extra-large
// flag is never cleared once set, so those benchmarks run last and the others refuse to run
// after them.
void SetScreen(bool extraLarge) {
    CEnviroment::Instance()->SetScreenSize(extraLarge ? 1280 : kWidth, extraLarge ? 1920 : kHeight);
    // The mask cache knows the piece count only, so the other screen's mask must not stay.
    static bool masksOfExtraLarge = false;
    if (masksOfExtraLarge != extraLarge) Jigsaw::CMaskHelper::Instance()->Clear();
    masksOfExtraLarge = extraLarge;
}

bool UseScreen(benchmark::State& state, bool extraLarge) {
    TheResources();
    SetScreen(extraLarge);
    if (CEnviroment::Instance()->IsXLargeScreen() == extraLarge) return true;
    state.SkipWithError("an extra-large screen was set before: run these first");
    return false;
}

// Pages the process has touched for the first time so far.
long FirstTouches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void Create(benchmark::State& state, int n, bool extraLarge, bool first) {
    if (!UseScreen(state, extraLarge)) return;
    const long before = FirstTouches();
    for (auto _ : state) {
        if (first) {
            // The layers the last cut left go, as at the start of a session.
            state.PauseTiming();
            (void)Jigsaw::LayerStore::Instance()->Take();
            state.ResumeTiming();
        }
        Jigsaw::JigsawHelper jigsaw(n);
        if (!jigsaw.Create(TheResources().picture.c_str()) || !jigsaw.At(n - 1, n - 1)) {
            state.SkipWithError("no pieces");
            return;
        }
        benchmark::DoNotOptimize(jigsaw.At(0, 0));
        // The pieces and textures are handed to the pool, which the game drains after every
        // frame; undrained, each cut's pixels would stay and the machine would page ever more.
        // Ending a puzzle is not part of its cut, so the drain is not timed.
        state.PauseTiming();
        plat::AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    // Fresh pages cost the kernel a fault and a clearing each, which a loaded machine makes
    // slow: a cut that touches more of them than its reference is less steady.
    state.counters["pages"] =
        benchmark::Counter(double(FirstTouches() - before), benchmark::Counter::kAvgIterations);
}

// Pages straight from the system, so the first write to each one is a first touch (a freed
// heap block would be handed back warm).
class FreshPages {
public:
    explicit FreshPages(std::size_t bytes) : size(bytes) {
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        data = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
    }
    ~FreshPages() {
        if (data) munmap(data, size);
    }
    FreshPages(const FreshPages&) = delete;
    FreshPages& operator=(const FreshPages&) = delete;

    std::size_t size;
    unsigned char* data;
};

// What any cut of the picture into four layers must pay: the decode (and on extra-large
// screens the enlargement) and four copies of the layer, each written into fresh memory.
void DecodeAndCopyLayers(benchmark::State& state, int n, bool extraLarge) {
    if (!UseScreen(state, extraLarge)) return;
    const int side = n * (ScaleByEnv(300) / n);
    const long before = FirstTouches();
    for (auto _ : state) {
        CImage picture, enlarged;
        if (!picture.Load(TheResources().picture.c_str(), CImage::kJpegToRgba, side, side) ||
            (extraLarge && !enlarged.initWithEnlarged(picture, 2))) {
            state.SkipWithError("no picture");
            return;
        }
        const CImage& layer = extraLarge ? enlarged : picture;
        for (int k = 0; k < 4; ++k) {
            FreshPages copy(layer.getDataLen());
            if (!copy.data) {
                state.SkipWithError("no memory");
                return;
            }
            std::memcpy(copy.data, layer.getData(), copy.size);
            benchmark::DoNotOptimize(copy.data);
            benchmark::ClobberMemory();
        }
    }
    state.counters["pages"] =
        benchmark::Counter(double(FirstTouches() - before), benchmark::Counter::kAvgIterations);
}

// A scene with every piece of an n x n jigsaw, scattered over the surface and turned by
// quarter turns, one frame drawn.
struct Board {
    plat::View view;
    Jigsaw::JigsawHelper jigsaw;
    std::vector<Jigsaw::JigsawSprite*> pieces;

    explicit Board(int n) : jigsaw(n) {
        view.setFrameSize(kWidth, kHeight);
        view.setDesignResolutionSize(kWidth, kHeight);
        plat::Director::instance().setView(&view);
        if (!jigsaw.Create(TheResources().picture.c_str())) std::abort();
        plat::Scene* scene = plat::Scene::create();
        srand48(n);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                Jigsaw::JigsawSprite* piece = jigsaw.At(x, y);
                if (!piece) std::abort();
                scene->addChild(piece);
                piece->setPosition(float(40 + lrand48() % (kWidth - 80)),
                                   float(40 + lrand48() % (kHeight - 80)));
                piece->SetRotation(int(lrand48() % 4) * 90);
                pieces.push_back(piece);
            }
        plat::Director::instance().runWithScene(scene);
        plat::Director::instance().mainLoop(0);
    }
    ~Board() {
        plat::Director::instance().end();
        plat::Director::instance().mainLoop(0);
        plat::Director::instance().setView(nullptr);
    }

    // The copy SDL is handed for each piece: its rectangle turned about its centre, worked out
    // from the node's transform the way the renderer does, so the reference draws the same
    // pixels.
    std::vector<benchkit::Quad> Quads() const {
        constexpr float kDegrees = 180.0f / float(M_PI);
        const plat::AffineTransform toPixels{1, 0, 0, -1, 0, float(kHeight)};
        std::vector<benchkit::Quad> quads;
        for (const Jigsaw::JigsawSprite* piece : pieces) {
            const plat::Rect& r = piece->getTextureRect();
            const float w = r.size.width, h = r.size.height;
            const plat::AffineTransform m = toPixels * piece->nodeToWorldTransform();
            const float su = std::sqrt(m.a * m.a + m.b * m.b);
            const float sv = std::sqrt(m.c * m.c + m.d * m.d);
            const plat::Point topLeft = m.apply(plat::Point(0, h));
            const float cx = topLeft.x + (m.a * w - m.c * h) / 2;
            const float cy = topLeft.y + (m.b * w - m.d * h) / 2;
            double angle = std::atan2(m.b, m.a) * kDegrees;
            const float tw = w * su, th = h * sv;
            const plat::Rect snapped =
                plat::pixelSnapped(plat::Rect(cx - tw / 2, cy - th / 2, tw, th), angle);
            const SDL_FRect target{snapped.origin.x, snapped.origin.y, snapped.size.width,
                                   snapped.size.height};
            const SDL_Rect source{int(r.origin.x), int(r.origin.y), int(w), int(h)};
            quads.push_back(
                {piece->getTexture()->deviceTexture(), source, target, angle, SDL_Color{}});
        }
        return quads;
    }
};

// The board drawn again and again, unchanged: what a frame costs while the pieces rest and
// something else on screen changes. With snapshots the frames must show the pixels the
// frame drawn call by call shows.
void PiecesFrame(benchmark::State& state, int n, bool snapshots) {
    if (!UseScreen(state, false)) return;
    Board board(n);
    plat::Director& director = plat::Director::instance();
    plat::Renderer& renderer = director.getRenderer();
    renderer.setSnapshotsEnabled(false);
    director.setDrawEveryFrame(true);
    plat::Image direct, reused;
    director.mainLoop(0);
    if (!plat::RenderDevice::readPixels(direct)) {
        state.SkipWithError("no pixels");
        return;
    }
    renderer.setSnapshotsEnabled(snapshots);
    for (int i = 0; i < 2; ++i) director.mainLoop(0);
    if (!plat::RenderDevice::readPixels(reused) || benchkit::Differences(direct, reused) != 0) {
        state.SkipWithError("a reused frame differs from the frame drawn call by call");
        return;
    }
    for (auto _ : state) director.mainLoop(0);
    state.counters["quads"] = renderer.copyCount();
    state.counters["reused"] = renderer.reusedCount();
    state.counters["taken"] = renderer.takenOverCount();
    renderer.setSnapshotsEnabled(true);
    director.setDrawEveryFrame(false);
}

// The same board with a 10 x 5 block of pieces joined into one group on top, upright as the
// pieces of a group are turned alike, dragged by a point each frame.
void DraggedGroupFrame(benchmark::State& state, int n) {
    if (!UseScreen(state, false)) return;
    Board board(n);
    Jigsaw::JigsawSprite* leader = board.jigsaw.At(0, 0);
    leader->SetRotation(0);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 5; ++y)
            if (x || y) {
                board.jigsaw.At(x, y)->SetRotation(0);
                leader->ConnectOne(board.jigsaw.At(x, y));
            }
    if (leader->PieceCount() != 50) {
        state.SkipWithError("the group is not 50 pieces");
        return;
    }
    leader->setPosition(kWidth / 3.0f, kHeight / 2.0f);
    Jigsaw::JigsawSpriteProxy(leader).ToFront();
    plat::Director& director = plat::Director::instance();
    director.mainLoop(0);
    float step = 1;
    for (auto _ : state) {
        leader->setPosition(leader->getPosition() + plat::Point(step, step));
        step = -step;
        director.mainLoop(0);
    }
    plat::Renderer& renderer = director.getRenderer();
    state.counters["quads"] = renderer.copyCount();
    state.counters["reused"] = renderer.reusedCount();
    state.counters["taken"] = renderer.takenOverCount();
    // The last dragged frame, drawn again call by call, must show the same pixels.
    plat::Image reused, direct;
    const bool read = plat::RenderDevice::readPixels(reused);
    renderer.setSnapshotsEnabled(false);
    director.drawFrame();
    renderer.setSnapshotsEnabled(true);
    if (!read || !plat::RenderDevice::readPixels(direct) ||
        benchkit::Differences(reused, direct) != 0)
        state.SkipWithError("a dragged frame differs from the frame drawn call by call");
}

// Whether the last frame, drawn again call by call, shows the same pixels.
bool SameAsCallByCall() {
    plat::Director& director = plat::Director::instance();
    plat::Renderer& renderer = director.getRenderer();
    plat::Image reused, direct;
    const bool read = plat::RenderDevice::readPixels(reused);
    renderer.setSnapshotsEnabled(false);
    director.drawFrame();
    renderer.setSnapshotsEnabled(true);
    return read && plat::RenderDevice::readPixels(direct) &&
           benchkit::Differences(reused, direct) == 0;
}

// A block of columns x rows pieces from (x, y), joined into one upright group led by its first.
Jigsaw::JigsawSprite* JoinBlock(Board& board, int x0, int y0, int columns, int rows) {
    Jigsaw::JigsawSprite* leader = board.jigsaw.At(x0, y0);
    leader->SetRotation(0);
    for (int x = x0; x < x0 + columns; ++x)
        for (int y = y0; y < y0 + rows; ++y)
            if (x != x0 || y != y0) {
                board.jigsaw.At(x, y)->SetRotation(0);
                leader->ConnectOne(board.jigsaw.At(x, y));
            }
    return leader;
}

// Frames of 1/60 s in which the 10 x 5 group of DraggedGroupFrame is lifted (0.1 s), dragged
// for 0.2 s and dropped onto the row of ten pieces below it, which takes it in as the game's
// join does; the new seams glow for 0.4 s while the group, split off again untimed, is lifted
// anew. Both groups lie on top of the others.
void LiftGlowFrame(benchmark::State& state, int n, bool snapshots) {
    if (!UseScreen(state, false)) return;
    Board board(n);
    Jigsaw::JigsawSprite* group = JoinBlock(board, 0, 0, 10, 5);
    Jigsaw::JigsawSprite* row = JoinBlock(board, 0, 5, 10, 1);
    const plat::Point start(kWidth / 3.0f, kHeight / 2.0f);
    group->setPosition(start);
    row->setPosition(start + plat::Point(0, float(5 * group->GetWidth())));
    Jigsaw::JigsawSpriteProxy(row).ToFront();
    Jigsaw::JigsawSpriteProxy(group).ToFront();
    std::vector<Jigsaw::JigsawSprite*> members;
    group->GetAllSprites(members);
    members.erase(members.begin());
    plat::Director& director = plat::Director::instance();
    plat::Renderer& renderer = director.getRenderer();
    plat::Node* scene = group->getParent();
    renderer.setSnapshotsEnabled(snapshots);
    director.setDrawEveryFrame(true);
    director.mainLoop(0);
    Jigsaw::PieceMotion motion;
    constexpr int kLiftFrames = 6, kDropFrame = 18, kCycleFrames = 24;
    int frame = 0, joins = 0;
    float step = 1;
    // The split comes before a frame, so the last frame drawn shows the board as it is.
    for (auto _ : state) {
        if (frame == kCycleFrames) {
            frame = 0;
            state.PauseTiming();
            for (Jigsaw::JigsawSprite* piece : members) group->ConnectOne(piece);
            plat::RefPtr<Jigsaw::JigsawSprite> keep(group);
            row->UnconnectOne(group);
            group->SetRotation(0);
            group->setScale(1);
            group->setPosition(start);
            scene->addChild(group);
            state.ResumeTiming();
        }
        if (frame == 0) motion.Lift(*group);
        if (frame > kLiftFrames && frame < kDropFrame) {
            group->setPosition(group->getPosition() + plat::Point(step, step));
            step = -step;
        }
        if (frame == kDropFrame) {
            motion.Land();
            std::vector<Jigsaw::JigsawSprite*> joining;
            group->GetAllSprites(joining);
            for (Jigsaw::JigsawSprite* piece : joining) row->ConnectOne(piece);
            motion.Settle(true);
            ++joins;
        }
        director.mainLoop(1 / 60.0f);
        ++frame;
    }
    state.counters["quads"] = renderer.copyCount();
    state.counters["reused"] = renderer.reusedCount();
    state.counters["taken"] = renderer.takenOverCount();
    state.counters["joins"] = joins;
    renderer.setSnapshotsEnabled(true);
    director.setDrawEveryFrame(false);
    if (!SameAsCallByCall())
        state.SkipWithError("a lifted frame differs from the frame drawn call by call");
}

// Frames of 1/60 s of the solved board: every piece upright in its place, the whole picture
// fading in over them (0.6 s) and confetti falling (1.5 s), the finish begun again untimed
// once the confetti is gone.
void WinFrame(benchmark::State& state, int n, bool snapshots) {
    if (!UseScreen(state, false)) return;
    Board board(n);
    const float side = float(ScaleByEnv(300));
    const float cell = side / float(n);
    const plat::Point corner((kWidth - side) / 2, (kHeight - side) / 2);
    for (Jigsaw::JigsawSprite* piece : board.pieces) {
        piece->SetRotation(0);
        piece->setPosition(corner + plat::Point((float(piece->GetX()) + 0.5f) * cell,
                                                (float(piece->GetY()) + 0.5f) * cell));
    }
    plat::Director& director = plat::Director::instance();
    plat::Renderer& renderer = director.getRenderer();
    plat::Node* scene = director.getRunningScene();
    scene->setContentSize(plat::Size(kWidth, kHeight));
    renderer.setSnapshotsEnabled(snapshots);
    director.setDrawEveryFrame(true);
    director.mainLoop(0);
    const std::size_t still = scene->getChildrenCount();
    Jigsaw::PieceMotion motion;
    const int cycleFrames = int(std::ceil(Confetti::kSeconds * 60)) + 2;
    int frame = 0;
    for (auto _ : state) {
        if (frame == cycleFrames) {
            frame = 0;
            state.PauseTiming();
            // The picture that faded in stays; the confetti has taken itself away.
            while (scene->getChildrenCount() > still)
                scene->getChildren().back()->removeFromParent(true);
            state.ResumeTiming();
        }
        if (frame == 0) motion.Celebrate(*scene, board.jigsaw.GetTexture(), side, *scene);
        director.mainLoop(1 / 60.0f);
        ++frame;
    }
    state.counters["quads"] = renderer.copyCount();
    state.counters["reused"] = renderer.reusedCount();
    state.counters["taken"] = renderer.takenOverCount();
    renderer.setSnapshotsEnabled(true);
    director.setDrawEveryFrame(false);
    if (!SameAsCallByCall())
        state.SkipWithError("a finishing frame differs from the frame drawn call by call");
}

void RawSdlPieces(benchmark::State& state, int n) {
    if (!UseScreen(state, false)) return;
    Board board(n);
    plat::Director& director = plat::Director::instance();
    const std::vector<benchkit::Quad> quads = board.Quads();
    SDL_Renderer* renderer = plat::RenderDevice::renderer();
    // The same picture from the same quads, or the comparison says nothing.
    plat::Image game, raw;
    director.mainLoop(0);
    if (quads.size() != director.getRenderer().copyCount() ||
        !plat::RenderDevice::readPixels(game)) {
        state.SkipWithError("the pieces are not drawn as one copy each");
        return;
    }
    benchkit::DrawRaw(renderer, quads, kWidth, kHeight);
    if (!plat::RenderDevice::readPixels(raw) || benchkit::Differences(game, raw) != 0) {
        state.SkipWithError("the raw quads do not draw the game's frame");
        return;
    }
    for (auto _ : state) benchkit::DrawRaw(renderer, quads, kWidth, kHeight);
    state.counters["quads"] = double(quads.size());
}

// What a 24 x 24 jigsaw keeps in memory: its four layers (each also a device texture of the
// same size) and the mask, against the picture's own pixels and the snapshot of the screen.
std::string MemoryOf24(bool extraLarge) {
    SetScreen(extraLarge);
    Jigsaw::JigsawHelper jigsaw(24);
    if (!jigsaw.Create(TheResources().picture.c_str())) return "no jigsaw\n";
    constexpr double kMiB = 1024.0 * 1024.0;
    std::size_t layers = 0;
    for (int k = 0; k < 4; ++k) layers += jigsaw.GetLayer(k).getDataLen();
    std::size_t masks = 0;
    for (const CImage* mask : Jigsaw::CMaskHelper::Instance()->Get(24))
        if (mask) masks += mask->getDataLen();
    const int side = ScaleByEnv(300) / 24 * 24;
    const double picture = double(side) * side * 4;
    const int screenW = extraLarge ? 1280 : kWidth, screenH = extraLarge ? 1920 : kHeight;
    char line[400];
    std::snprintf(line, sizeof line,
                  "memory at 24 x 24, %s: four layers %.2f MiB (%.1fx the picture's %d x %d RGBA, "
                  "%.2f MiB) in memory and as many on the device, mask %.3f MiB, screen snapshot "
                  "%.2f MiB\n",
                  extraLarge ? "extra large" : "scale 2", layers / kMiB, layers / picture, side,
                  side, picture / kMiB, masks / kMiB, double(screenW) * screenH * 4 / kMiB);
    return line;
}

// Each benchmark once per size, named "<what>_<n>", the reference first; the extra-large ones
// after all others.
void RegisterAll() {
    auto add = [](const std::string& name, auto&&... args) {
        benchmark::RegisterBenchmark(name.c_str(), args...)->Unit(benchmark::kMillisecond);
    };
    for (int n : kSizes) {
        const std::string size = "_" + std::to_string(n);
        add("ReferenceScale2" + size, DecodeAndCopyLayers, n, false);
        add("CreateScale2" + size, Create, n, false, false);
        if (n == 24) add("CreateFirstScale2" + size, Create, n, false, true);
        add("RawSdlPieces" + size, RawSdlPieces, n);
        add("PiecesFrame" + size, PiecesFrame, n, true);
        add("PiecesFrameCallByCall" + size, PiecesFrame, n, false);
    }
    add("DraggedGroupFrame_24", DraggedGroupFrame, 24);
    add("LiftGlowFrame_24", LiftGlowFrame, 24, true);
    add("LiftGlowFrameCallByCall_24", LiftGlowFrame, 24, false);
    add("WinFrame_24", WinFrame, 24, true);
    add("WinFrameCallByCall_24", WinFrame, 24, false);
    for (int n : kSizes) {
        const std::string size = "_" + std::to_string(n);
        add("ReferenceXLarge" + size, DecodeAndCopyLayers, n, true);
        add("CreateXLarge" + size, Create, n, true, false);
        if (n == 24) add("CreateFirstXLarge" + size, Create, n, true, true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The game makes its pieces with the device running, so their textures upload at once.
    if (!plat::RenderDevice::createOffscreen(kWidth, kHeight)) return 1;
    RegisterAll();
    const std::string memoryScale2 = MemoryOf24(false);
    benchkit::RatioReporter reporter;
    if (!benchkit::RunAll(argc, argv, reporter)) return 1;
    struct Figure {
        std::string what;
        std::string ours;
        std::string reference;
        double goal;  // 0: shown for comparison only
    };
    std::vector<Figure> figures;
    for (int n : kSizes) {
        const std::string size = "_" + std::to_string(n);
        figures.push_back({"create, scale 2", "CreateScale2" + size, "ReferenceScale2" + size, 4});
        figures.push_back(
            {"create, extra large", "CreateXLarge" + size, "ReferenceXLarge" + size, 4});
        if (n == 24) {
            figures.push_back(
                {"first cut, scale 2", "CreateFirstScale2" + size, "ReferenceScale2" + size, 0});
            figures.push_back({"first cut, extra large", "CreateFirstXLarge" + size,
                               "ReferenceXLarge" + size, 0});
        }
        figures.push_back({"frame of pieces against raw copies", "PiecesFrame" + size,
                           "RawSdlPieces" + size, 0.8});
        figures.push_back(
            {"frame of pieces against 6 x 6", "PiecesFrame" + size, "PiecesFrame_6", 1.15});
        figures.push_back({"frame drawn call by call against raw copies",
                           "PiecesFrameCallByCall" + size, "RawSdlPieces" + size, 0.8});
    }
    figures.push_back({"frame with a group dragged against at rest", "DraggedGroupFrame_24",
                       "PiecesFrame_24", 1.2});
    figures.push_back({"frame with a group lifting and a seam glowing against at rest",
                       "LiftGlowFrame_24", "PiecesFrame_24", 1.2});
    figures.push_back({"frame with a group lifting and a seam glowing against call by call",
                       "LiftGlowFrame_24", "LiftGlowFrameCallByCall_24", 0});
    figures.push_back({"finishing frame against at rest", "WinFrame_24", "PiecesFrame_24", 1.2});
    figures.push_back(
        {"finishing frame against call by call", "WinFrame_24", "WinFrameCallByCall_24", 0});
    for (const Figure& f : figures) {
        const double ours = reporter.time(f.ours), ref = reporter.time(f.reference);
        if (ours <= 0 || ref <= 0) continue;
        std::printf("%s: %s %.2fx %s", f.what.c_str(), f.ours.c_str(), ours / ref,
                    f.reference.c_str());
        if (f.goal > 0) std::printf(" (goal: at most %.2fx)", f.goal);
        std::printf("\n");
    }
    std::printf("%s%s", memoryScale2.c_str(), MemoryOf24(true).c_str());
    Jigsaw::CMaskHelper::Instance()->Clear();
    plat::RenderDevice::reset();
    benchmark::Shutdown();
    return 0;
}
