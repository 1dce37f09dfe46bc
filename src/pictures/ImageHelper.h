#pragma once

class CImage;

// Edits the RGBA pixels of a picture in place, before its texture is made: alpha rectangles,
// mask stamps in four orientations and an embossed rim. A non-owning view built on the stack
// around one 4-byte-per-pixel picture. Coordinates are pixels from the view's top-left corner,
// y down; the view is (x, y, width, height) of the picture, a zero width or height reaching to
// the picture's right or bottom edge. Mask operations read only the mask's alpha and write only
// pixels that are opaque (alpha 255).
class ImageHelper {
public:
    ImageHelper(CImage* image, int x, int y, int width, int height);

    // The first pixel of row in the view, null outside; count (may be null) gets the view's
    // width in pixels.
    unsigned char* GetLine(int row, int* count);

    // Sets the alpha of a rectangle, cut at the view's edges; nothing for a negative x or y.
    void AlphaSet(int x, int y, int width, int height, unsigned char alpha);

    // Stamp mask's alpha M(u, v) onto the opaque pixels of the region at (x, y):
    //   U: T(x + u, y + v) = M(u, v)             (mw x mh)
    //   D: T(x + u, y + v) = M(u, mh - 1 - v)    (mw x mh, mirrored top to bottom)
    //   L: T(x + v, y + u) = M(u, v)             (mh x mw, transposed)
    //   R: T(x + mh - 1 - v, y + u) = M(u, v)    (mh x mw, transposed and mirrored)
    // The Neg forms write 255 - M. Nothing without mask alpha or for a negative x or y.
    void AlphaMask2U(const CImage* mask, int x, int y);
    void AlphaMask2D(const CImage* mask, int x, int y);
    void AlphaMask2L(const CImage* mask, int x, int y);
    void AlphaMask2R(const CImage* mask, int x, int y);
    void AlphaMaskNeg2U(const CImage* mask, int x, int y);
    void AlphaMaskNeg2D(const CImage* mask, int x, int y);
    void AlphaMaskNeg2L(const CImage* mask, int x, int y);
    void AlphaMaskNeg2R(const CImage* mask, int x, int y);

    // A light rim (+20 x k on the k-th pixel) on the upper-left side and a dark rim (-20) on
    // the lower-right side of every non-transparent run along the down-right diagonals, at
    // most w pixels deep; alpha is not changed.
    void CreateEdge(int w);

private:
    enum class Orientation { kUp, kDown, kLeft, kRight };
    void Stamp(const CImage* mask, int x, int y, Orientation orientation, bool inverted);
    // Brighten from (col, row) down-right, darken from (col, row) up-left, w pixels at most.
    void LightRim(int col, int row, int w);
    void EdgeAt(const unsigned char* line, const unsigned char* above, int col, int row, int w,
                bool atBorder);
    void DarkRim(int col, int row, int w);

    int imageWidth;
    int imageHeight;
    unsigned char* pixels;
    int viewX;
    int viewY;
    int viewWidth;
    int viewHeight;
};
