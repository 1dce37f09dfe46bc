#include "pictures/ImagePackage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "pictures/Image.h"
#include "plat/graph/Sprite.h"
#include "plat/media/JpegRows.h"
#include "plat/render/Texture.h"

namespace {

int roundUpTo8(int side) { return side > 0 ? (side + 7) / 8 * 8 : 0; }

}  // namespace

namespace {

// Target row j of a factor-k reduction: each pixel the per-channel mean of its k x k block.
void reduceRow(const unsigned char* source, std::size_t sourceStride, int factor, int w,
               std::vector<unsigned>& sums, unsigned char* to) {
    const unsigned block = unsigned(factor) * unsigned(factor);
    std::fill(sums.begin(), sums.end(), 0u);
    for (int dy = 0; dy < factor; ++dy) {
        const unsigned char* p = source + std::size_t(dy) * sourceStride;
        unsigned* sum = sums.data();
        for (int i = 0; i < w; ++i, sum += 3) {
            for (int dx = 0; dx < factor; ++dx, p += 3) {
                sum[0] += p[0];
                sum[1] += p[1];
                sum[2] += p[2];
            }
        }
    }
    for (std::size_t c = 0; c < sums.size(); ++c) to[c] = (unsigned char)(sums[c] / block);
}

// The common factor 2: the two source rows are added first, then neighbouring pixels of the
// sum, without the general block loop.
void halveRow(const unsigned char* top, const unsigned char* bottom, int w,
              std::vector<unsigned short>& pairs, unsigned char* to) {
    const std::size_t n = std::size_t(w) * 6;
    unsigned short* v = pairs.data();
    for (std::size_t k = 0; k < n; ++k) v[k] = (unsigned short)(top[k] + bottom[k]);
    for (int i = 0; i < w; ++i, v += 6, to += 3) {
        to[0] = (unsigned char)((v[0] + v[3]) >> 2);
        to[1] = (unsigned char)((v[1] + v[4]) >> 2);
        to[2] = (unsigned char)((v[2] + v[5]) >> 2);
    }
}

}  // namespace

// Takes the decoded rows of one picture to its place: full size rows are decoded right into
// the atlas; reduced ones into a few rows of scratch, each block of rows reduced as soon as
// its last row arrives, so no whole picture is ever held.
class CImagePackage::Placer : public plat::JpegRowSink {
public:
    Placer(CImagePackage& into, int by) : atlas(into), factor(by) {}

    bool begin(int sourceWidth, int sourceHeight) override {
        sized = true;
        w = sourceWidth / factor;
        h = sourceHeight / factor;
        if (!atlas.place(w, h)) return false;
        placed = true;
        stride = std::size_t(sourceWidth) * 3;
        if (factor > 1) scratch.resize(stride * std::size_t(factor));
        if (factor == 2) pairs.resize(std::size_t(w) * 6);
        if (factor > 2) sums.resize(std::size_t(w) * 3);
        return true;
    }

    unsigned char* row(int y) override {
        // Rows past the last whole block (an odd last row at factor 2) are decoded and dropped.
        if (factor == 1) return atlas.at(atlas.cursorX, atlas.shelfTop + y);
        return scratch.data() + std::size_t(y % factor) * stride;
    }

    void rowDone(int y) override {
        const int j = y / factor;
        if (factor == 1 || y % factor != factor - 1 || j >= h) return;
        unsigned char* to = atlas.at(atlas.cursorX, atlas.shelfTop + j);
        if (factor == 2) {
            halveRow(scratch.data(), scratch.data() + stride, w, pairs, to);
        } else {
            reduceRow(scratch.data(), stride, factor, w, sums, to);
        }
    }

    bool Sized() const { return sized; }
    bool Placed() const { return placed; }
    int Width() const { return w; }
    int Height() const { return h; }

private:
    CImagePackage& atlas;
    const int factor;
    bool sized = false;
    bool placed = false;
    int w = 0;
    int h = 0;
    std::size_t stride = 0;
    std::vector<unsigned char> scratch;
    std::vector<unsigned short> pairs;
    std::vector<unsigned> sums;
};

CImagePackage::CImagePackage(int w, int h)
    : width(roundUpTo8(w)),
      height(roundUpTo8(h)),
      pixels(new unsigned char[std::size_t(width) * std::size_t(height) * 3]) {
    CGData::Instance()->Join(this);
}

CImagePackage::~CImagePackage() { CGData::Instance()->Leave(this); }

bool CImagePackage::AddJpg(const char* name) { return add(name, 1); }

bool CImagePackage::AddJpg(const char* name, int factor) { return add(name, factor); }

bool CImagePackage::add(const char* name, int factor) {
    if (IsExist(name)) return true;
    std::vector<unsigned char> bytes;
    std::string path;
    if (!name || factor < 1 || !CImage::ReadBytes(name, bytes, path)) {
        status = kRefused;
        return false;
    }
    // A picture that fails halfway must not leave a shelf opened for it.
    const int x = cursorX, top = shelfTop, tallest = shelfHeight;
    Placer placer(*this, factor);
    if (!plat::decodeJpegRows(bytes.data(), bytes.size(), placer, path)) {
        if (placer.Sized() && !placer.Placed()) return false;  // place() set the status
        cursorX = x;
        shelfTop = top;
        shelfHeight = tallest;
        status = kRefused;
        return false;
    }
    const int w = placer.Width(), h = placer.Height();
    rects[name] = plat::Rect(float(cursorX), float(shelfTop), float(w), float(h));
    cursorX += w;
    rightmost = std::max(rightmost, cursorX);
    texture = nullptr;
    return true;
}

bool CImagePackage::place(int w, int h) {
    // A picture larger than an empty atlas never fits; one that only misses the room left
    // is "full", so a list of atlases can open a new one for it.
    if (w > width || h > height) {
        status = kRefused;
        return false;
    }
    if (cursorX + w > width) {
        if (shelfTop + shelfHeight + h > height) {
            status = kFull;
            return false;
        }
        shelfTop += shelfHeight;
        cursorX = 0;
        shelfHeight = h;
        return true;
    }
    if (shelfTop + h > height) {
        status = kFull;
        return false;
    }
    if (h > shelfHeight) shelfHeight = h;
    return true;
}

unsigned char* CImagePackage::at(int x, int y) {
    return pixels.get() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
}

bool CImagePackage::fillTexture(plat::Texture& target) {
    return target.initStreaming(pixels.get(), 3, usedWidth(), usedHeight(), std::size_t(width) * 3);
}

plat::Sprite* CImagePackage::CreateSprite(const char* name) {
    auto found = rects.find(name ? name : "");
    if (found == rects.end()) return nullptr;
    if (!texture) {
        auto made = plat::RefPtr<plat::Texture>::adopt(new plat::Texture());
        if (!fillTexture(*made)) return nullptr;
        texture = std::move(made);
    }
    return plat::Sprite::createWithTexture(texture.get(), found->second);
}

void CImagePackage::OnGlRestoreChanged(bool) {
    if (texture && !fillTexture(*texture)) {
        texture = nullptr;
    }
}

bool CImagePackage::IsExist(const char* name) const { return rects.count(name ? name : "") != 0; }

void CImagePackage::Reset() {
    texture = nullptr;
    cursorX = 0;
    shelfTop = 0;
    shelfHeight = 0;
    rightmost = 0;
    rects.clear();
}

// Rows below the last shelf and columns right of the widest show no picture; leaving them out
// of the texture saves converting and uploading them. At least one pixel: an empty texture
// cannot be made.
int CImagePackage::usedWidth() const { return std::max(rightmost, 1); }

int CImagePackage::usedHeight() const { return std::max(shelfTop + shelfHeight, 1); }

bool CImagePackage::GetRect(const char* name, plat::Rect& out) const {
    auto found = rects.find(name ? name : "");
    if (found == rects.end()) return false;
    out = found->second;
    return true;
}
