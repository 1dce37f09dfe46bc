#include "pictures/ImagePackage.h"

#include "pictures/Image.h"
#include "plat/graph/Sprite.h"
#include "plat/render/Texture.h"

namespace {

int roundUpTo8(int side) { return side > 0 ? (side + 7) / 8 * 8 : 0; }

}  // namespace

CImagePackage::CImagePackage(int w, int h)
    : width(roundUpTo8(w)),
      height(roundUpTo8(h)),
      pixels(std::size_t(width) * std::size_t(height) * 3) {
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
            pixels.data() +
            (std::size_t(shelfTop + y) * std::size_t(width) + std::size_t(cursorX)) * 3;
        std::copy(from, from + rowBytes, to);
    }
}

void CImagePackage::copyReduced(const CImage& picture, int factor, int w, int h) {
    const unsigned char* source = picture.getData();
    const std::size_t sourceWidth = std::size_t(picture.getWidth());
    const unsigned block = unsigned(factor) * unsigned(factor);
    // One row of channel sums per target row keeps the source walk in row order.
    std::vector<unsigned> sums(std::size_t(w) * 3);
    for (int j = 0; j < h; ++j) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < factor; ++dy) {
            const unsigned char* row = source + (std::size_t(j * factor + dy) * sourceWidth) * 3;
            for (int i = 0; i < w; ++i) {
                const unsigned char* p = row + std::size_t(i * factor) * 3;
                unsigned* sum = sums.data() + std::size_t(i) * 3;
                for (int dx = 0; dx < factor; ++dx, p += 3) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
        }
        unsigned char* to =
            pixels.data() +
            (std::size_t(shelfTop + j) * std::size_t(width) + std::size_t(cursorX)) * 3;
        for (std::size_t c = 0; c < sums.size(); ++c) to[c] = (unsigned char)(sums[c] / block);
    }
}

plat::Sprite* CImagePackage::CreateSprite(const char* name) {
    auto found = rects.find(name ? name : "");
    if (found == rects.end()) return nullptr;
    if (!texture) {
        auto made = plat::RefPtr<plat::Texture>::adopt(new plat::Texture());
        if (!made->initWithData(pixels.data(), 3, width, height)) return nullptr;
        texture = std::move(made);
    }
    return plat::Sprite::createWithTexture(texture.get(), found->second);
}

void CImagePackage::OnGlRestoreChanged(bool) {
    if (texture && !texture->initWithData(pixels.data(), 3, width, height)) {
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

bool CImagePackage::GetRect(const char* name, plat::Rect& out) const {
    auto found = rects.find(name ? name : "");
    if (found == rects.end()) return false;
    out = found->second;
    return true;
}
