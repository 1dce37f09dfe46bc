// Opening the package selection with 24 installed packages (at 640 x 960 on the headless
// host's offscreen software renderer, up to its first drawn frame) against the work it cannot
// do without, in the same run: reading, deciphering and decoding the same 24 thumbnails. The
// figure that matters is the ratio printed at the end. On a busy machine interleave the runs:
//   bench_packages --benchmark_enable_random_interleaving=true --benchmark_repetitions=12
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "CoreDriver.h"
#include "FileBytes.h"
#include "ImageFixtures.h"
#include "RatioReporter.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "pictures/ImagePackages.h"
#include "pictures/LocalPackageData.h"
#include "plat/core/AutoreleasePool.h"
#include "plat/graph/Director.h"
#include "plat/graph/Sprite.h"
// The sprite's texture handle is destroyed inline.
#include "plat/media/Image.h"
#include "plat/render/Texture.h"
#include "plat/system/FileUtils.h"
#include "scenes/PackageScene.h"
#include "shell/Enviroment.h"
#include "shell/SceneMgr.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;
constexpr int kPackages = 24;
constexpr int kThumbSide = 200;  // the thumbnail of the large screen class

void WriteProtected(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytes(path + ".cpt", Crypt::SealContainer(bytes, Crypt::ContainerKey()));
}

// 24 installed packages of one picture each, with thumbnails of varied pixels so that they
// decode like photographs rather than flat colour.
void Install(const std::string& root) {
    CEnviroment::Instance()->Init(root.c_str(), driver::GameSettings().packageName.c_str(),
                                  headless::Options().user.c_str());
    const std::string self = CEnviroment::Instance()->GetSelfStorageDir();
    std::string catalogue = "Package {\n";
    for (int i = 0; i < kPackages; ++i) {
        const std::string name = "Pack" + std::to_string(i);
        const std::vector<unsigned char> jpeg =
            fixtures::makeJpeg(kThumbSide, kThumbSide, [i](int x, int y) {
                return fixtures::Rgb{static_cast<unsigned char>(x * 7 + i * 11),
                                     static_cast<unsigned char>(y * 5 ^ x),
                                     static_cast<unsigned char>((x * y) / 64 + i)};
            });
        WriteProtected(self + name + "/thumb.jpg", jpeg);
        WriteProtected(self + name + "/1.jpg", jpeg);
        catalogue += "\tname=" + name + ",count=1,version=1,location=\n";
    }
    catalogue += "}\n";
    WriteProtected(self + "package",
                   std::vector<unsigned char>(catalogue.begin(), catalogue.end()));
}

// A game of its own for each benchmark, on the main menu.
struct Game : BenchGame {
    Game() : BenchGame(kWidth, kHeight, &Install) {}
};

CPackageScene* Packages() {
    return dynamic_cast<CPackageScene*>(plat::Director::instance().getRunningScene());
}

// The scene built and its first frame drawn.
void Open(Game& game) {
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Package, 0);
    game.host.stepFrames(1);
}

// Back to the mode selection, so the next opening builds everything again; it comes to rest,
// as it does before a player's tap can reach it.
void Leave(Game& game) {
    CSceneMgr::Instance()->OnSceneEnd(nullptr, SceneCode::Mode, 0);
    game.settle();
}

void OpenPackageSelection(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        Open(game);
        state.PauseTiming();
        if (!Packages() || Packages()->GetPackageCount() != kPackages + 1) {
            state.SkipWithError("the package selection does not show every package");
            break;
        }
        Leave(game);
        state.ResumeTiming();
    }
}

void DecodeThumbnails(benchmark::State& state) {
    Game game;
    std::vector<std::string> paths;
    CPackageData* local = CLocalPackageData::Instance();
    for (const PackageInfo* p = local->First(); p; p = local->Next())
        paths.push_back(plat::FileUtils::fullPathForFilename(p->GetThumb() + ".cpt"));
    if (paths.size() != kPackages + 1) {
        state.SkipWithError("the installed packages are not in the catalogue");
        return;
    }
    for (auto _ : state) {
        for (const std::string& path : paths) {
            std::vector<unsigned char> bytes = plat::FileUtils::getFileData(path);
            plat::Image pixels;
            if (!Crypt::OpenContainer(bytes, Crypt::ContainerKey()) ||
                !pixels.initWithImageData(bytes.data(), bytes.size(), plat::Image::kJpeg)) {
                state.SkipWithError("a thumbnail does not decode");
                return;
            }
            benchmark::DoNotOptimize(pixels.getData());
        }
    }
}

// The atlas part of the opening alone: packing the same thumbnails and making the one texture.
void PackThumbnails(benchmark::State& state) {
    Game game;
    std::vector<std::string> thumbs;
    CPackageData* local = CLocalPackageData::Instance();
    for (const PackageInfo* p = local->First(); p; p = local->Next())
        thumbs.push_back(p->GetThumb());
    for (auto _ : state) {
        CImagePackages atlas(ScaleByEnv(1024), ScaleByEnv(1024));
        for (const std::string& thumb : thumbs) atlas.AddJpg(thumb.c_str());
        plat::Sprite* sprite = atlas.CreateSprite(thumbs.front().c_str());
        if (!sprite) {
            state.SkipWithError("the atlas makes no sprite");
            return;
        }
        benchmark::DoNotOptimize(sprite);
        // As at the end of a frame in the game: the sprite and the texture it holds are freed.
        plat::AutoreleasePool::instance().drain();
    }
}

BENCHMARK(DecodeThumbnails)->Unit(benchmark::kMillisecond);
BENCHMARK(PackThumbnails)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPackageSelection)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchkit::RatioReporter reporter;
    if (!benchkit::RunAll(argc, argv, reporter)) return 1;
    const double reference = reporter.time("DecodeThumbnails");
    const double open = reporter.time("OpenPackageSelection");
    if (reference > 0 && open > 0) {
        std::printf("package selection / decoding its thumbnails: %.3f (goal: at most 1.3)\n",
                    open / reference);
    }
    const double pack = reporter.time("PackThumbnails");
    if (reference > 0 && pack > 0) {
        std::printf("of which packing the atlas and its texture / decoding: %.3f\n",
                    pack / reference);
    }
    benchmark::Shutdown();
    return 0;
}
