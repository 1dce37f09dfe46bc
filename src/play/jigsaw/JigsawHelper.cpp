#include "play/jigsaw/JigsawHelper.h"

#include <algorithm>

#include "pictures/ImageHelper.h"
#include "play/jigsaw/CMaskHelper.h"
#include "play/jigsaw/EdgeMgr.h"
#include "play/jigsaw/JigsawSprite.h"
#include "shell/Enviroment.h"

namespace Jigsaw {

namespace {

struct Parity {
    int x;
    int y;
};

// Class k is (column parity, row parity) = (k & 1, k >> 1); class 3 - k differs in both.
Parity ParityClass(int k) { return {k & 1, k >> 1}; }

// The piece's part of its layer: its cell plus h - 1 pixels on every side, cut at the layer.
plat::Rect PieceRect(int column, int row, int cell, int layerSide) {
    const int h = cell / 2;
    int x = cell * column - h + 1, y = cell * row - h + 1;
    int w = 2 * (cell - 1), ht = 2 * (cell - 1);
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        ht += y;
        y = 0;
    }
    w = std::min(w, layerSide - x);
    ht = std::min(ht, layerSide - y);
    return plat::Rect(float(x), float(y), float(w), float(ht));
}

// Keeps the top-left square of a picture that is not square, so every layer is b x b.
bool MakeSquare(CImage& picture) {
    const int w = picture.getWidth(), h = picture.getHeight();
    if (w == h) return true;
    const int side = std::min(w, h);
    plat::PixelBuffer square(static_cast<std::size_t>(side) * side * 4);
    for (int row = 0; row < side; ++row)
        std::copy_n(picture.getData() + static_cast<std::size_t>(row) * w * 4, side * 4,
                    square.data() + static_cast<std::size_t>(row) * side * 4);
    return picture.initWithPixels(std::move(square), side, side, true);
}

}  // namespace

JigsawHelper::JigsawHelper(int n)
    : size(std::max(n, 0)),
      pieces(static_cast<std::size_t>(size) * size),
      layers(LayerStore::Instance()->Take()) {}

JigsawHelper::~JigsawHelper() { LayerStore::Instance()->Keep(std::move(layers)); }

bool JigsawHelper::Create(const char* path) {
    if (size < 1) return false;
    EdgeMgr edges(size);
    const int side = size * (ScaleByEnv(300) / size);
    if (!picture.Load(path, CImage::kJpegToRgba, side, side) || !MakeSquare(picture)) return false;
    const bool extraLarge = CEnviroment::Instance()->IsXLargeScreen();
    int cell = picture.getWidth() / size;
    masks = CMaskHelper::Instance()->Get(size);
    if (extraLarge) cell *= 2;
    // Each layer is cut as soon as it is made, while its pixels are still in the cache. On
    // extra-large screens layer 0 is made first and cut last: the others are copies of it.
    if (extraLarge && !MakeLayer(0, true)) return true;
    for (int k : {1, 2, 3, 0}) {
        const bool made = (extraLarge && k == 0) || MakeLayer(k, extraLarge);
        if (made) CutLayer(k, cell, edges, extraLarge);
    }
    return true;
}

// A copy of the picture, or on extra-large screens the picture at twice its size: enlarged once,
// into the first layer, which the others copy before it is cut. Both write over a kept layer's
// pixels when it has the size.
bool JigsawHelper::MakeLayer(int k, bool extraLarge) {
    if (extraLarge && k == 0) return layers[0]->initWithEnlarged(picture, 2);
    const CImage& source = extraLarge ? *layers[0] : picture;
    if (source.isEmpty()) return false;
    // The pictures' own assignment, which copies into the buffer it has when that is large
    // enough; the layer keeps its texture.
    static_cast<plat::Image&>(*layers[k]) = source;
    return true;
}

void JigsawHelper::CutLayer(int k, int cell, EdgeMgr& edges, bool extraLarge) {
    const int layerSide = layers[k]->getWidth();
    const Parity p = ParityClass(k), q = ParityClass(3 - k);
    ImageHelper view(layers[k].get(), 0, 0, 0, 0);
    for (int r = 0; r < size; r += 2) {
        for (int j = 0; j < size; j += 2) {
            if (p.x + r < size && p.y + j < size)
                CreateEdge(&view, p.x + r, p.y + j, cell, edges.At(p.x + r, p.y + j));
            if (q.x + r < size && q.y + j < size)
                view.AlphaSet(cell * (q.x + r), cell * (q.y + j), cell, cell, 0);
        }
    }
    view.CreateEdge(extraLarge ? 4 : 2);
    plat::Texture* texture = layers[k]->RenewTexture();
    if (!texture) return;
    for (int x = p.x; x < size; x += 2) {
        for (int y = p.y; y < size; y += 2) {
            const int row = size - 1 - y;
            pieces[x + row * size].reset(JigsawSprite::CreateInstance(
                texture, PieceRect(x, y, cell, layerSide), edges.At(x, y), cell, x, row));
        }
    }
}

void JigsawHelper::CreateEdge(ImageHelper* view, int x, int y, int cell, const Edge* edge) {
    const CImage* mask = masks.size() > 1 ? masks[1] : nullptr;
    const int h = cell / 2;
    if (edge->left == kTabOne) view->AlphaMask2L(mask, cell * x - h, cell * y);
    if (edge->left == kTabTwo) view->AlphaMaskNeg2R(mask, cell * x - h, cell * y);
    if (edge->right == kTabOne) view->AlphaMask2R(mask, cell * (x + 1) - h, cell * y);
    if (edge->right == kTabTwo) view->AlphaMaskNeg2L(mask, cell * (x + 1) - h, cell * y);
    if (edge->top == kTabOne) view->AlphaMask2U(mask, cell * x, cell * y - h);
    if (edge->top == kTabTwo) view->AlphaMaskNeg2D(mask, cell * x, cell * y - h);
    if (edge->bottom == kTabOne) view->AlphaMask2D(mask, cell * x, cell * (y + 1) - h);
    if (edge->bottom == kTabTwo) view->AlphaMaskNeg2U(mask, cell * x, cell * (y + 1) - h);
}

JigsawSprite* JigsawHelper::At(int column, int row) const {
    if (column < 0 || row < 0 || column >= size || row >= size) return nullptr;
    return pieces[column + row * size].get();
}

plat::Texture* JigsawHelper::GetTexture() { return picture.GetTexture(); }

}  // namespace Jigsaw
