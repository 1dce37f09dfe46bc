// Packing 24 camera-sized photos into a picture package, against only decoding the same
// photos at full size with the bare libjpeg-turbo: the packer decodes with the decoder's
// own downscaling, so the whole packing should cost no more than that decode alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "ImageFixtures.h"
#include "PackageMaker.h"
#include "PhotoDecode.h"
#include "RatioReporter.h"

namespace {

constexpr int kPhotos = 24;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

using Photos = std::vector<std::pair<std::string, pack::Bytes>>;

// Like a camera's photo: broad colour gradients, texture of a few sizes and a little sensor
// noise, which together take about as many bits a pixel as a phone's JPEGs.
fixtures::Rgb photoPixel(int x, int y, int seed) {
    const double u = double(x) / kWidth, v = double(y) / kHeight;
    const double texture = 18 * std::sin(x * 0.021 + seed) * std::cos(y * 0.017) +
                           10 * std::sin((x + y) * 0.11 + seed * 0.7) +
                           6 * std::sin(x * 0.47) * std::sin(y * 0.39);
    const unsigned hash = (unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u) ^ unsigned(seed);
    const double noise = (double((hash * 2654435761u) >> 27) - 15.5) * 0.8;
    const auto channel = [&](double base) {
        return static_cast<unsigned char>(std::clamp(base + texture + noise, 0.0, 255.0));
    };
    return {channel(60 + 150 * u), channel(90 + 100 * v + 30 * u), channel(200 - 140 * v)};
}

const Photos& photos() {
    static const Photos made = [] {
        Photos list;
        for (int i = 0; i < kPhotos; ++i) {
            fixtures::JpegOptions options;
            options.quality = 90;
            const auto bytes = fixtures::makeJpeg(
                kWidth, kHeight, [i](int x, int y) { return photoPixel(x, y, i); }, options);
            list.emplace_back("photo" + std::to_string(i) + ".jpg",
                              pack::Bytes(bytes.begin(), bytes.end()));
        }
        return list;
    }();
    return made;
}

void decodeFullSize(const pack::Bytes& jpeg, std::vector<unsigned char>& rgb) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const std::size_t row = std::size_t(cinfo.output_width) * 3;
    rgb.resize(row * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW target = rgb.data() + cinfo.output_scanline * row;
        jpeg_read_scanlines(&cinfo, &target, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

void BM_ReferenceDecodeFullSize(benchmark::State& state) {
    const Photos& input = photos();
    std::vector<unsigned char> rgb;
    for (auto _ : state) {
        for (const auto& photo : input) decodeFullSize(photo.second, rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(BM_ReferenceDecodeFullSize)->Unit(benchmark::kMillisecond);

// The packer's own decode, scaled down by the decoder to the 600-pixel pictures.
void BM_DecodeScaled(benchmark::State& state) {
    const Photos& input = photos();
    for (auto _ : state) {
        for (const auto& photo : input) {
            pack::DecodedPhoto decoded;
            std::string why;
            if (!pack::decodePhoto(photo.second, pack::pictureSide(2), decoded, why)) {
                state.SkipWithError(why.c_str());
                return;
            }
            benchmark::DoNotOptimize(decoded.photo.rgb.data());
        }
    }
}
BENCHMARK(BM_DecodeScaled)->Unit(benchmark::kMillisecond);

void pack(benchmark::State& state, const std::vector<int>& scales) {
    const Photos& input = photos();
    pack::PackListener quiet;
    for (auto _ : state) {
        pack::MadePackage made;
        std::string why;
        if (!pack::makePackageFromBytes("Bench", input, scales, quiet, made, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        benchmark::DoNotOptimize(made.count);
    }
}

// What `tessarion-pack --storage` and the hosts make: one scale.
void BM_PackForStorage(benchmark::State& state) { pack(state, {2}); }
BENCHMARK(BM_PackForStorage)->Unit(benchmark::kMillisecond);

// What `tessarion-pack --server` makes: both scales.
void BM_PackBothScales(benchmark::State& state) { pack(state, {1, 2}); }
BENCHMARK(BM_PackBothScales)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::size_t bytes = 0;
    for (const auto& photo : photos()) bytes += photo.second.size();
    std::printf("%d photos of %d x %d, %.1f bits a pixel\n", kPhotos, kWidth, kHeight,
                8.0 * double(bytes) / (double(kPhotos) * kWidth * kHeight));
    benchkit::RatioReporter reporter;
    if (!benchkit::RunAll(argc, argv, reporter)) return 1;
    const double reference = reporter.time("BM_ReferenceDecodeFullSize");
    for (const char* run : {"BM_PackForStorage", "BM_PackBothScales"}) {
        const double ours = reporter.time(run);
        if (reference > 0 && ours > 0)
            std::printf("%s: %.2fx the full-size decode of the %d photos (goal: at most 1.00x)\n",
                        run, ours / reference, kPhotos);
    }
    return 0;
}
