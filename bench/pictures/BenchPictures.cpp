// Loading a protected 600 x 600 picture through CImage (file read, decipher, decode) against
// the bare decipher and libjpeg-turbo decode of the same bytes already in memory, in the same
// run; the ratio is printed after the table (near 1: the picture class adds nothing).
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "ImageFixtures.h"
#include "RatioReporter.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/Crypt.h"
#include "pictures/Image.h"

namespace {

constexpr int kSide = 600;

struct Fixture {
    TempDir dir;
    std::string name = dir.path() + "1.jpg";
    std::vector<unsigned char> jpeg;
    std::vector<unsigned char> sealed;

    Fixture() {
        // Smooth bands with fine detail, about what a photograph costs the decoder.
        jpeg = fixtures::makeJpeg(
            kSide, kSide,
            [](int x, int y) {
                const double wave = std::sin(x * 0.05) * std::cos(y * 0.03);
                return fixtures::Rgb{static_cast<unsigned char>(128 + 90 * wave + (x * y) % 24),
                                     static_cast<unsigned char>(x * 255 / kSide),
                                     static_cast<unsigned char>((x + 2 * y) % 256)};
            },
            {90});
        sealed = Crypt::SealContainer(jpeg, Crypt::ContainerKey());
        WriteBytes(name + ".cpt", sealed);
        if (sealed.empty() || ReadBytes(name + ".cpt") != sealed) {
            std::fprintf(stderr, "could not write the protected picture\n");
            std::exit(1);
        }
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void BM_CImageLoadProtected(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        CImage image;
        if (!image.Load(f.name.c_str()) || image.getWidth() != kSide) {
            state.SkipWithError("picture did not load");
            break;
        }
        benchmark::DoNotOptimize(image.getData());
    }
}

// The same work done bare: key the codec (each file needs it), decipher a copy of the
// container in place, decode the payload with libjpeg-turbo into a buffer that exists.
void BM_BareDecryptAndDecode(benchmark::State& state) {
    Fixture& f = Data();
    std::vector<unsigned char> work(f.sealed.size());
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kSide) * kSide * 3);
    for (auto _ : state) {
        std::memcpy(work.data(), f.sealed.data(), work.size());
        Crypt::bf codec;
        codec.SetKey(Crypt::ContainerKey().data(), Crypt::kContainerKeyLength);
        const int n = codec.Decrypt(work.data(), static_cast<int>(work.size()));
        if (n != static_cast<int>(f.jpeg.size())) {
            state.SkipWithError("container did not check");
            break;
        }
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, work.data(), static_cast<unsigned long>(n));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = &pixels[static_cast<std::size_t>(cinfo.output_scanline) * kSide * 3];
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.data());
    }
}

BENCHMARK(BM_CImageLoadProtected)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDecryptAndDecode)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchkit::RatioReporter reporter;
    if (!benchkit::RunAll(argc, argv, reporter)) return 1;
    reporter.printSpeedup("protected 600x600 picture", "BM_CImageLoadProtected",
                          "BM_BareDecryptAndDecode", "the bare decipher and decode's speed", 1);
    benchmark::Shutdown();
    return 0;
}
