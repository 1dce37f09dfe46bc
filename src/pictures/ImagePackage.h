#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pictures/ImagePackageInterface.h"
#include "plat/core/Geometry.h"
#include "plat/core/Ref.h"
#include "state/GData.h"

namespace plat {
class Texture;
}

// One atlas of RGB pixels filled shelf by shelf, left to right, and turned into one texture
// only when a sprite is asked for. Coordinates are pixels from the top-left corner.
class CImagePackage : public ImagePackageInterface, public CGDataCallBack {
public:
    enum Status { kNone = 0, kFull = 1, kRefused = 2 };

    // Sides are rounded up to a multiple of 8.
    CImagePackage(int width, int height);
    ~CImagePackage() override;
    CImagePackage(const CImagePackage&) = delete;
    CImagePackage& operator=(const CImagePackage&) = delete;

    bool AddJpg(const char* name) override;
    bool AddJpg(const char* name, int factor) override;
    plat::Sprite* CreateSprite(const char* name) override;
    void OnGlRestoreChanged(bool flag) override;
    virtual bool IsExist(const char* name) const;

    // Empties the atlas and drops its texture; sprites made before keep theirs.
    void Reset();

    // Why the last add failed: kFull (try a new atlas) or kRefused (never fits).
    int GetStatus() const { return status; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // Where `name` lies in the atlas; false when it is not packed.
    bool GetRect(const char* name, plat::Rect& out) const;
    // The atlas's RGB pixels, rows top first; only the packed rectangles are defined.
    const unsigned char* GetPixels() const { return pixels.get(); }

private:
    class Placer;

    bool add(const char* name, int factor);
    // Picks the place of a w x h picture, moving to a new shelf when needed; false sets status.
    bool place(int w, int h);
    // Where atlas row y starts at column x.
    unsigned char* at(int x, int y);
    // The part the texture is made of: right to the widest shelf, down to the lowest.
    int usedWidth() const;
    int usedHeight() const;
    bool fillTexture(plat::Texture& target);

    int status = kNone;
    int width;
    int height;
    int cursorX = 0;
    int shelfTop = 0;
    int shelfHeight = 0;
    int rightmost = 0;
    // Left uninitialised: only packed pictures are ever read, and pages no picture reaches
    // are never touched.
    std::unique_ptr<unsigned char[]> pixels;
    plat::RefPtr<plat::Texture> texture;
    std::map<std::string, plat::Rect> rects;
};
