#pragma once

#include "plat/graph/AtlasLabel.h"

// An integer drawn with digit cells of a character-map picture, centred on its position.
class CLabel : public plat::AtlasLabel {
public:
    // Autoreleased, showing value at once; null when the map cannot be loaded. Cell sizes
    // in pixels (design units times the scale); firstChar is the character of cell 0.
    static CLabel* labelWithValue(int value, const char* charMapFile, int cellWidth, int cellHeight,
                                  unsigned char firstChar);

    // Shows v; the same value again leaves the string alone.
    void SetVal(int v);
    int GetVal() const { return value; }

private:
    explicit CLabel(int initialValue);

    int value;
};
