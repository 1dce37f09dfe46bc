// Decoding speed of plat::Image against the bare libjpeg-turbo and libpng calls on the same
// bytes, in the same run; the ratios are printed after the table (near 1: no overhead).
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "RatioReporter.h"
#include "plat/media/Image.h"

namespace {

// Synthesises one picture in memory, encodes it as a JPEG from three channels and a PNG from four,
// and times pairs of decoders over those bytes. The encoded files are function-local statics, so
// both halves of a pair read the same data. In a pair, one benchmark builds a new plat::Image per
// iteration, while its reference decodes into a buffer allocated before the loop. main runs them
// with a reporter and then asks it for the ratios by benchmark name.
constexpr int kSide = 600;

// Something like a photograph: smooth shapes with a little noise.
std::vector<unsigned char> picturePixels(int channels) {
    // The fixed seed gives the same noise in every run, so the pixels being encoded do not change
    // between runs.
    std::mt19937 gen(7);
    std::vector<unsigned char> px(static_cast<std::size_t>(kSide) * kSide * channels);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            unsigned char* p = &px[(static_cast<std::size_t>(y) * kSide + x) * channels];
            const double v = std::sin(x * 0.03) * std::cos(y * 0.021);
            // The sine product stays within -1 to 1, so the sum lies between 27 and 242 with noise
            // of 0 to 15, and the cast cannot overflow a byte.
            p[0] = static_cast<unsigned char>(127 + 100 * v + gen() % 16);
            p[1] = static_cast<unsigned char>(x * 255 / kSide);
            p[2] = static_cast<unsigned char>(y * 255 / kSide);
            // Alpha varies along the diagonals, for example (200 + 100) % 256 = 44, so the PNG
            // carries a real fourth channel rather than a constant one.
            if (channels == 4) p[3] = static_cast<unsigned char>((x + y) % 256);
        }
    }
    return px;
}

std::vector<unsigned char> encodePng() {
    plat::Image img;
    std::vector<unsigned char> out;
    const std::vector<unsigned char> px = picturePixels(4);
    if (!img.initWithPixels(plat::PixelBuffer(px.begin(), px.end()), kSide, kSide, true) ||
        !img.encodePng(out)) {
        std::fprintf(stderr, "could not make the PNG fixture\n");
        std::exit(1);
    }
    return out;
}

const std::vector<unsigned char>& jpegFile() {
    static const std::vector<unsigned char> data =
        fixtures::encodeJpeg(picturePixels(3), kSide, kSide, {90});
    return data;
}

const std::vector<unsigned char>& pngFile() {
    static const std::vector<unsigned char> data = encodePng();
    return data;
}

// The reference: libjpeg-turbo straight into a buffer that already exists.
void referenceJpeg(J_COLOR_SPACE space, int channels, std::vector<unsigned char>& out) {
    // The caller sizes out to kSide * kSide * channels bytes, and channels must match the bytes
    // per pixel of space, or rows would overlap or run past the end.
    const auto& data = jpegFile();
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager must be in place before the decompressor is created. The standard one
    // exits the process on a fatal error, so no failure is returned from here.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), data.size());
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header sets a default output colour space, so the override has to come after it
    // and before decompression starts.
    cinfo.out_color_space = space;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Rows are packed without padding: with 3 channels, scanline 2 starts at byte 2 * 600 * 3
        // = 3600. Reading a row advances output_scanline, which ends the loop.
        JSAMPROW row = &out[static_cast<std::size_t>(cinfo.output_scanline) * kSide * channels];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

void BM_ImageJpeg(benchmark::State& state) {
    const auto& data = jpegFile();
    for (auto _ : state) {
        plat::Image img;
        if (!img.initWithImageData(data.data(), data.size(), plat::Image::kJpeg)) {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(img.getData());
    }
}

void BM_ReferenceJpeg(benchmark::State& state) {
    std::vector<unsigned char> out(static_cast<std::size_t>(kSide) * kSide * 3);
    for (auto _ : state) {
        referenceJpeg(JCS_RGB, 3, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_ImageJpegToRgba(benchmark::State& state) {
    const auto& data = jpegFile();
    for (auto _ : state) {
        plat::Image img;
        if (!img.initWithImageData(data.data(), data.size(), plat::Image::kJpegToRgba)) {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(img.getData());
    }
}

void BM_ReferenceJpegToRgba(benchmark::State& state) {
    std::vector<unsigned char> out(static_cast<std::size_t>(kSide) * kSide * 4);
    for (auto _ : state) {
        referenceJpeg(JCS_EXT_RGBA, 4, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_ImagePng(benchmark::State& state) {
    const auto& data = pngFile();
    for (auto _ : state) {
        plat::Image img;
        if (!img.initWithImageData(data.data(), data.size(), plat::Image::kPng)) {
            state.SkipWithError("decode failed");
        }
        benchmark::DoNotOptimize(img.getData());
    }
}

// libpng's simplified reader into a buffer that already exists.
void BM_ReferencePng(benchmark::State& state) {
    const auto& data = pngFile();
    std::vector<unsigned char> out(static_cast<std::size_t>(kSide) * kSide * 4);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
            state.SkipWithError("reference failed");
            break;
        }
        // Beginning the read fills in the file's own format, so the wanted one is set afterwards.
        image.format = PNG_FORMAT_RGBA;
        // A row stride of 0 means tightly packed rows, here 600 * 4 = 2400 bytes.
        png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_ImageJpeg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceJpeg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageJpegToRgba)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceJpegToRgba)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImagePng)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferencePng)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const char* const bare = "the bare library's speed";
    benchkit::RatioReporter reporter;
    if (!benchkit::RunAll(argc, argv, reporter)) return 1;
    // The names must match the registered benchmark functions, so renaming one means changing it
    // here too.
    reporter.printSpeedup("600x600 JPEG to RGB", "BM_ImageJpeg", "BM_ReferenceJpeg", bare, 1);
    reporter.printSpeedup("600x600 JPEG to RGBA", "BM_ImageJpegToRgba", "BM_ReferenceJpegToRgba",
                          bare, 1);
    reporter.printSpeedup("600x600 RGBA PNG", "BM_ImagePng", "BM_ReferencePng", bare, 1);
    benchmark::Shutdown();
    return 0;
}
