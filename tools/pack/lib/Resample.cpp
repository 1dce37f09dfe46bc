/*
 * Resizes pictures with a Lanczos filter in two passes and turns squares upright. centreSquare and
 * resized choose a source rectangle and hand it to resample, which asks makeTaps for the source
 * pixels and weights of each output column and row. It then filters one output row at a time,
 * first down the source rows and then across, so only a single row of floats is held between the
 * passes. orientedUpright just moves pixels and does no filtering.
 */
#include "Resample.h"

#include <algorithm>
#include <cmath>

namespace pack {

namespace {

constexpr double kLobes = 3.0;

double lanczos(double x) {
    x = std::fabs(x);
    // The formula below would divide zero by zero at the centre, where the filter's value is 1.
    if (x < 1e-9) return 1.0;
    if (x >= kLobes) return 0.0;
    const double px = M_PI * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// For every output position along one axis, the source taps and their weights (which sum
// to one) that sample [start, start + length) of the source into count outputs.
struct Taps {
    int width = 0;  // taps per output
    std::vector<int> first;
    std::vector<float> weights;  // count x width
};

// When reducing, the filter widens with the scale so that it covers the source pixels being
// merged: 600 to 300 gives scale 2, support 6 and 13 taps. When enlarging, support stays at 3,
// with 7 taps.
Taps makeTaps(int start, int length, int count, int sourceSize) {
    const double scale = double(length) / count;
    const double support = kLobes * std::max(1.0, scale);
    const double stretch = std::max(1.0, scale);
    Taps taps;
    taps.width = int(std::ceil(support)) * 2 + 1;
    taps.first.resize(std::size_t(count));
    taps.weights.assign(std::size_t(count) * taps.width, 0.0f);
    for (int i = 0; i < count; ++i) {
        // Pixel centres lie at half positions: at scale 2 from start 0, output 0 is centred on
        // 1.0, midway between the centres of source pixels 0 and 1.
        const double centre = start + (i + 0.5) * scale;
        int first = int(std::floor(centre - support));
        // Shifts the window inside the source. If the source is smaller than the window, first is
        // 0 and the surplus weights stay zero. first never falls as i grows, which resample relies
        // on.
        first = std::clamp(first, 0, std::max(0, sourceSize - taps.width));
        taps.first[std::size_t(i)] = first;
        double sum = 0.0;
        float* w = &taps.weights[std::size_t(i) * taps.width];
        for (int k = 0; k < taps.width && first + k < sourceSize; ++k) {
            const double v = lanczos((first + k + 0.5 - centre) / stretch);
            w[k] = float(v);
            sum += v;
        }
        // Dividing by the sum keeps flat areas at their brightness, also at the borders, where
        // part of the filter is cut off.
        for (int k = 0; k < taps.width; ++k) w[k] = float(w[k] / sum);
    }
    return taps;
}

// The filter's negative lobes can push values outside 0 to 255, so they are clamped before
// rounding; 255.5 still truncates to 255.
std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Resamples the source rectangle (x0, y0, w, h) to outW x outH. Each output row is first
// filtered down from the source rows (a pass over whole rows, which vectorises), then across.
Photo resample(const Photo& src, int x0, int y0, int w, int h, int outW, int outH) {
    // The taps are limited by the whole picture and not by the rectangle, so the edge of a crop
    // blends in pixels just outside it.
    const Taps across = makeTaps(x0, w, outW, src.width);
    const Taps down = makeTaps(y0, h, outH, src.height);
    // Only the source columns some output column reads are filtered down.
    const int colFirst = across.first.front();
    const int colLast = std::min(src.width, across.first.back() + across.width);
    const std::size_t span = std::size_t(colLast - colFirst) * 3;
    std::vector<float> row(span);
    Photo result(outW, outH);
    for (int y = 0; y < outH; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        const float* wt = &down.weights[std::size_t(y) * down.width];
        const int first = down.first[std::size_t(y)];
        // Leaves out taps past the last row when the source has fewer rows than the window.
        const int n = std::min(down.width, src.height - first);
        for (int k = 0; k < n; ++k) {
            const std::uint8_t* in = src.at(colFirst, first + k);
            const float weight = wt[k];
            for (std::size_t i = 0; i < span; ++i) row[i] += weight * float(in[i]);
        }
        std::uint8_t* out = result.at(0, y);
        for (int x = 0; x < outW; ++x, out += 3) {
            const float* cw = &across.weights[std::size_t(x) * across.width];
            const int cFirst = across.first[std::size_t(x)];
            const int cn = std::min(across.width, colLast - cFirst);
            // row begins at source column colFirst, so that offset is taken off.
            const float* in = &row[std::size_t(cFirst - colFirst) * 3];
            float r = 0, g = 0, b = 0;
            for (int k = 0; k < cn; ++k, in += 3) {
                r += cw[k] * in[0];
                g += cw[k] * in[1];
                b += cw[k] * in[2];
            }
            out[0] = toByte(r);
            out[1] = toByte(g);
            out[2] = toByte(b);
        }
    }
    return result;
}

}  // namespace

Photo centreSquare(const Photo& photo, int side) {
    // An odd surplus leaves the extra pixel on the right or bottom: 1001 x 600 starts at x = 200
    // and leaves 201 on the other side.
    const int s = std::min(photo.width, photo.height);
    return resample(photo, (photo.width - s) / 2, (photo.height - s) / 2, s, s, side, side);
}

Photo resized(const Photo& photo, int width, int height) {
    return resample(photo, 0, 0, photo.width, photo.height, width, height);
}

// Needs width equal to height, since both axes run to n and may be swapped. Each output pixel
// looks up its stored one, so none is left unset.
Photo orientedUpright(const Photo& square, int orientation) {
    const int n = square.width;
    Photo out(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // The stored pixel shown at (x, y).
            int sx = x, sy = y;
            switch (orientation) {
                case 2:
                    sx = n - 1 - x;
                    break;
                case 3:
                    sx = n - 1 - x;
                    sy = n - 1 - y;
                    break;
                case 4:
                    sy = n - 1 - y;
                    break;
                case 5:
                    sx = y;
                    sy = x;
                    break;
                // A quarter turn clockwise: the top left output pixel (0, 0) takes the stored
                // bottom left one, (0, n - 1).
                case 6:
                    sx = y;
                    sy = n - 1 - x;
                    break;
                case 7:
                    sx = n - 1 - y;
                    sy = n - 1 - x;
                    break;
                // A quarter turn the other way: (0, 0) takes the stored top right pixel, (n - 1,
                // 0).
                case 8:
                    sx = n - 1 - y;
                    sy = x;
                    break;
                // Orientation 1, and any value outside 2 to 8, copies the picture unchanged.
                default:
                    break;
            }
            std::copy_n(square.at(sx, sy), 3, out.at(x, y));
        }
    }
    return out;
}

}  // namespace pack
