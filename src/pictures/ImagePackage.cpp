#include "pictures/ImagePackage.h"

#include <algorithm>

#include "pictures/Image.h"
#include "plat/graph/Sprite.h"
#include "plat/render/Texture.h"

namespace {

int roundUpTo8(int side) { return side > 0 ? (side + 7) / 8 * 8 : 0; }

}  // namespace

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
    CImage picture;
    if (!name || factor < 1 || !picture.Load(name, plat::Image::kJpeg) ||
        picture.bytesPerPixel() != 3) {
        status = kRefused;
        return false;
    }
    const int w = picture.getWidth() / factor;
    const int h = picture.getHeight() / factor;
    if (!place(w, h)) return false;
    if (factor == 1) {
        copyRows(picture, w, h);
    } else {
        copyReduced(picture, factor, w, h);
    }
    rects[name] = plat::Rect(float(cursorX), float(shelfTop), float(w), float(h));
    cursorX += w;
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

void CImagePackage::copyRows(const CImage& picture, int w, int h) {
    const unsigned char* source = picture.getData();
    const std::size_t rowBytes = std::size_t(w) * 3;
    for (int y = 0; y < h; ++y) {
        const unsigned char* from = source + std::size_t(y) * rowBytes;
        unsigned char* to =
            pixels.get() +
            (std::size_t(shelfTop + y) * std::size_t(width) + std::size_t(cursorX)) * 3;
        std::copy(from, from + rowBytes, to);
    }
}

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

void CImagePackage::copyReduced(const CImage& picture, int factor, int w, int h) {
    const unsigned char* source = picture.getData();
    const std::size_t stride = std::size_t(picture.getWidth()) * 3;
    std::vector<unsigned> sums(factor == 2 ? 0 : std::size_t(w) * 3);
    std::vector<unsigned short> pairs(factor == 2 ? std::size_t(w) * 6 : 0);
    for (int j = 0; j < h; ++j) {
        const unsigned char* rows = source + std::size_t(j) * std::size_t(factor) * stride;
        unsigned char* to =
            pixels.get() +
            (std::size_t(shelfTop + j) * std::size_t(width) + std::size_t(cursorX)) * 3;
        if (factor == 2) {
            halveRow(rows, rows + stride, w, pairs, to);
        } else {
            reduceRow(rows, stride, factor, w, sums, to);
        }
    }
}

plat::Sprite* CImagePackage::CreateSprite(const char* name) {
    auto found = rects.find(name ? name : "");
    if (found == rects.end()) return nullptr;
    if (!texture) {
        auto made = plat::RefPtr<plat::Texture>::adopt(new plat::Texture());
        if (!made->initWithData(pixels.get(), 3, width, usedHeight())) return nullptr;
        texture = std::move(made);
    }
    return plat::Sprite::createWithTexture(texture.get(), found->second);
}

void CImagePackage::OnGlRestoreChanged(bool) {
    if (texture && !texture->initWithData(pixels.get(), 3, width, usedHeight())) {
        texture = nullptr;
    }
}

bool CImagePackage::IsExist(const char* name) const { return rects.count(name ? name : "") != 0; }

void CImagePackage::Reset() {
    texture = nullptr;
    cursorX = 0;
    shelfTop = 0;
    shelfHeight = 0;
    rects.clear();
}

int CImagePackage::usedHeight() const {
    // Rows below the last shelf show no picture; leaving them out of the texture saves
    // converting and uploading them. At least one row: an empty texture cannot be made.
    return std::max(shelfTop + shelfHeight, 1);
}

bool CImagePackage::GetRect(const char* name, plat::Rect& out) const {
    auto found = rects.find(name ? name : "");
    if (found == rects.end()) return false;
    out = found->second;
    return true;
}
