#include "ui/Label.h"

#include <cstdio>

// The atlas label's texture handle is destroyed inline, with the label.
#include "plat/render/Texture.h"

CLabel* CLabel::labelWithValue(int value, const char* charMapFile, int cellWidth, int cellHeight,
                               unsigned char firstChar) {
    auto* label = new CLabel(value);
    if (!label->initWithString("", charMapFile, cellWidth, cellHeight, firstChar)) {
        label->release();
        return nullptr;
    }
    label->setAnchorPoint(plat::Point(0.5f, 0.5f));
    label->SetVal(value);
    label->autorelease();
    return label;
}

// Any value but the first, so the first SetVal always draws it; wrapping keeps INT_MAX defined.
CLabel::CLabel(int initialValue) : value(int(unsigned(initialValue) + 1u)) {}

void CLabel::SetVal(int v) {
    if (v == value) return;
    value = v;
    char text[16];
    std::snprintf(text, sizeof text, "%d", v);
    setString(text);
}
