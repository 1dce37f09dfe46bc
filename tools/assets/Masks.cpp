#include "MaskShape.h"
#include "Resources.h"

namespace assets {

void writeMasks(Output& out) {
    for (int scale = 1; scale <= 2; ++scale)
        for (int n : kJigsawSizes) {
            const std::string name = "masko" + std::to_string(n) + ".cpt";
            out.write(scale, name, protect(encodePng(mask(maskCell(n, scale, false)))));
            // Extra-large screens always run at scale 2, so only the large set needs these.
            if (scale == 2)
                out.write(scale, "xlarge/" + name, protect(encodePng(mask(maskCell(n, 2, true)))));
        }
}

}  // namespace assets
