#pragma once

#include "plat/graph/Sprite.h"

// A bar that shows value / maximum as a fill cut from the left. The bar itself shows the
// atlas frame base + "1.png"; the fill, its child, shows base + "2.png". Both frames must be
// unrotated, since the fill is cut by narrowing its texture rectangle.
class CProgressBar : public plat::Sprite {
public:
    // Autoreleased, already showing 0; null when a frame is missing or maximum is below 1.
    static CProgressBar* CreateInstance(const char* baseName, int maximum);

    // Shows v; the value shown already changes nothing. A v outside 0 .. maximum is kept as
    // the value but draws an empty or a full fill.
    void SetVal(int v);
    int GetVal() const { return value; }

private:
    explicit CProgressBar(int max) : maximum(max) {}
    [[nodiscard]] bool Init(const char* baseName);

    int maximum;
    int value = -1;
    // Child of the bar, which keeps it alive.
    plat::Sprite* fill = nullptr;
    plat::Rect backRect;
    plat::Rect fillRect;
};
