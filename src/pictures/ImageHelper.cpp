#include "pictures/ImageHelper.h"

#include <algorithm>

#include "pictures/Image.h"

namespace {

constexpr int kAlpha = 3;
constexpr int kRimStep = 20;

unsigned char Brighten(unsigned char v, int by) {
    return static_cast<unsigned char>(std::min(255, v + by));
}
unsigned char Darken(unsigned char v) {
    return static_cast<unsigned char>(std::max(0, v - kRimStep));
}

}  // namespace

ImageHelper::ImageHelper(CImage* image, int x, int y, int width, int height)
    : imageWidth(0),
      imageHeight(0),
      pixels(nullptr),
      viewX(0),
      viewY(0),
      viewWidth(0),
      viewHeight(0) {
    // Only RGBA pictures can be cut; any other leaves an empty view that edits nothing.
    if (!image || !image->hasAlpha() || image->isEmpty()) return;
    imageWidth = image->getWidth();
    imageHeight = image->getHeight();
    pixels = image->getData();
    viewX = std::clamp(x, 0, imageWidth);
    viewY = std::clamp(y, 0, imageHeight);
    viewWidth = width > 0 ? std::min(width, imageWidth - viewX) : imageWidth - viewX;
    viewHeight = height > 0 ? std::min(height, imageHeight - viewY) : imageHeight - viewY;
}

unsigned char* ImageHelper::GetLine(int row, int* count) {
    if (count) *count = viewWidth;
    if (row < 0 || row >= viewHeight) return nullptr;
    return pixels + (static_cast<long>(viewY + row) * imageWidth + viewX) * 4;
}

void ImageHelper::AlphaSet(int x, int y, int width, int height, unsigned char alpha) {
    if (x < 0) return;
    const int end = std::min(x + width, viewWidth);
    for (int row = y; row < y + height; ++row) {
        unsigned char* line = GetLine(row, nullptr);
        if (!line) return;
        for (int col = x; col < end; ++col) line[col * 4 + kAlpha] = alpha;
    }
}

void ImageHelper::AlphaMask2U(const CImage* mask, int x, int y) {
    Stamp(mask, x, y, Orientation::kUp, false);
}
void ImageHelper::AlphaMask2D(const CImage* mask, int x, int y) {
    Stamp(mask, x, y, Orientation::kDown, false);
}
void ImageHelper::AlphaMask2L(const CImage* mask, int x, int y) {
    Stamp(mask, x, y, Orientation::kLeft, false);
}
void ImageHelper::AlphaMask2R(const CImage* mask, int x, int y) {
    Stamp(mask, x, y, Orientation::kRight, false);
}
void ImageHelper::AlphaMaskNeg2U(const CImage* mask, int x, int y) {
    Stamp(mask, x, y, Orientation::kUp, true);
}
void ImageHelper::AlphaMaskNeg2D(const CImage* mask, int x, int y) {
    Stamp(mask, x, y, Orientation::kDown, true);
}
void ImageHelper::AlphaMaskNeg2L(const CImage* mask, int x, int y) {
    Stamp(mask, x, y, Orientation::kLeft, true);
}
void ImageHelper::AlphaMaskNeg2R(const CImage* mask, int x, int y) {
    Stamp(mask, x, y, Orientation::kRight, true);
}

// Walks the target region row by row and the mask along the matching line, so each orientation
// is only a start and two strides into the mask.
void ImageHelper::Stamp(const CImage* mask, int x, int y, Orientation orientation, bool inverted) {
    if (!mask || !mask->hasAlpha() || mask->isEmpty() || x < 0 || y < 0) return;
    const int mw = mask->getWidth(), mh = mask->getHeight();
    const long rowBytes = static_cast<long>(mw) * 4;
    const bool transposed = orientation == Orientation::kLeft || orientation == Orientation::kRight;
    const int columns = transposed ? mh : mw;
    const int rows = transposed ? mw : mh;
    long start = kAlpha, columnStep = 4, rowStep = rowBytes;
    switch (orientation) {
        case Orientation::kUp:
            break;
        case Orientation::kDown:
            start += (mh - 1) * rowBytes;
            rowStep = -rowBytes;
            break;
        case Orientation::kLeft:
            columnStep = rowBytes;
            rowStep = 4;
            break;
        case Orientation::kRight:
            start += (mh - 1) * rowBytes;
            columnStep = -rowBytes;
            rowStep = 4;
            break;
    }
    const unsigned char flip = inverted ? 255 : 0;
    const unsigned char* m = mask->getData();
    const int width = std::min(columns, viewWidth - x);
    for (int r = 0; r < rows; ++r) {
        unsigned char* line = GetLine(y + r, nullptr);
        if (!line) return;
        unsigned char* t = line + x * 4 + kAlpha;
        const unsigned char* s = m + start + r * rowStep;
        // A select rather than a branch: along a tab's outline the branch would be guessed wrong.
        for (int q = 0; q < width; ++q, t += 4, s += columnStep) *t = *t == 255 ? *s ^ flip : *t;
    }
}

// Alpha never changes here, so the row above still holds the alpha as it was before the call
// and serves as the upper-left neighbours without a copy.
void ImageHelper::CreateEdge(int w) {
    const int width = viewWidth, height = viewHeight;
    for (int row = 0; row < height; ++row) {
        const unsigned char* line = GetLine(row, nullptr);
        const unsigned char* above = row > 0 ? GetLine(row - 1, nullptr) : nullptr;
        const bool lastRow = row == height - 1;
        EdgeAt(line, above, width - 1, row, w, true);
        if (width < 2) continue;
        // Inside the picture only a change between a pixel and its upper-left neighbour
        // matters; most pixels have none, so they cost two loads and a compare.
        if (above && !lastRow) {
            const unsigned char* a = line + (width - 2) * 4 + kAlpha;
            const unsigned char* u = above + (width - 3) * 4 + kAlpha;
            for (int col = width - 2; col >= 1; --col, a -= 4, u -= 4) {
                if ((*a != 0) == (*u != 0)) continue;
                if (*a != 0) {
                    LightRim(col, row, w);
                } else {
                    DarkRim(col - 1, row - 1, w);
                }
            }
        } else {
            for (int col = width - 2; col >= 1; --col) EdgeAt(line, above, col, row, w, lastRow);
        }
        EdgeAt(line, above, 0, row, w, lastRow);
    }
}

// One pixel of CreateEdge where the picture's border decides: row 0, column 0, the last row
// or column (atBorder).
void ImageHelper::EdgeAt(const unsigned char* line, const unsigned char* above, int col, int row,
                         int w, bool atBorder) {
    const bool opaque = line[col * 4 + kAlpha] != 0;
    const bool upperLeft = above && col > 0 && above[(col - 1) * 4 + kAlpha] != 0;
    if (opaque && !upperLeft) {
        LightRim(col, row, w);
    } else if (!opaque && upperLeft) {
        DarkRim(col - 1, row - 1, w);
    } else if (opaque && atBorder) {
        DarkRim(col, row, w);
    }
}

// The rims walk a diagonal: one row and one pixel further, or back, at each step.
void ImageHelper::LightRim(int col, int row, int w) {
    const long step = (static_cast<long>(imageWidth) + 1) * 4;
    unsigned char* p = GetLine(row, nullptr) + col * 4;
    for (int k = 1; k <= w && col < viewWidth && row < viewHeight; ++k, ++col, ++row, p += step) {
        if (p[kAlpha] == 0) return;
        for (int c = 0; c < 3; ++c) p[c] = Brighten(p[c], kRimStep * k);
    }
}

void ImageHelper::DarkRim(int col, int row, int w) {
    const long step = (static_cast<long>(imageWidth) + 1) * 4;
    unsigned char* p = GetLine(row, nullptr) + col * 4;
    for (int k = 1; k <= w && col >= 0 && row >= 0; ++k, --col, --row, p -= step) {
        if (p[kAlpha] == 0) return;
        for (int c = 0; c < 3; ++c) p[c] = Darken(p[c]);
    }
}
