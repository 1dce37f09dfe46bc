/*
 * Renders the frames gathered from the button and panel lists, packs them into one power-of-two
 * texture, and writes that as a PNG with a property list, once for scale 1 and once for scale 2.
 * writeAtlas drives it: buildAtlas draws each frame on its own canvas, tries several texture
 * widths with shelfPack and copies the images into the best one, then atlasPlist describes the
 * result. Positions are texture pixels, so the two scales have separate layouts and lists.
 */
#include "Atlas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace assets {

namespace {

// Texture pixels, not design units, so the gap is the same at both scales. It follows a frame on
// the right and below; frames at the left and top edges have no margin.
constexpr int kPadding = 2;

// A strip of the texture: y is its top, height that of the frame that opened it, cursor the x of
// the next frame.
struct Shelf {
    int y, height, cursor;
};

// Places the rectangles on shelves of a texture `width` wide; returns the height used.
int shelfPack(std::vector<PackedFrame>& frames, int width) {
    std::vector<Shelf> shelves;
    int used = 0;
    for (auto& f : frames) {
        Shelf* home = nullptr;
        // First fit: the earliest shelf with enough room wins. The gap after a frame need not fit,
        // so a frame may end exactly at the right edge.
        for (auto& s : shelves)
            if (s.cursor + f.width <= width && f.height <= s.height) {
                home = &s;
                break;
            }
        // The opening frame fixes the shelf height, so the frames should come tallest first; later
        // ones are then never too tall for it.
        if (!home) {
            shelves.push_back({used, f.height, 0});
            used += f.height + kPadding;
            // Taken after push_back, which may move the shelves in memory.
            home = &shelves.back();
        }
        f.x = home->cursor;
        f.y = home->y;
        home->cursor += f.width + kPadding;
    }
    // Includes the gap below the last shelf: shelves of 58 and 40 give 60 + 42 = 102.
    return used;
}

// An exact power stays as it is: 102 gives 128, and 128 gives 128. Values below 1 give 1.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

std::vector<FrameSpec> atlasFrames() {
    std::vector<FrameSpec> frames;
    addButtonFrames(frames);
    addPanelFrames(frames);
    return frames;
}

Atlas buildAtlas(int scale) {
    const std::vector<FrameSpec> specs = atlasFrames();
    std::vector<Pixels> images;
    std::vector<PackedFrame> order;
    for (const auto& spec : specs) {
        Canvas canvas(spec.width, spec.height, scale);
        spec.draw(canvas.cr(), spec.width, spec.height);
        images.push_back(canvas.rgba());
        // The zeros stand until shelfPack sets the position. images and order share one index,
        // which the sort below relies on.
        order.push_back({spec.name, 0, 0, spec.width * scale, spec.height * scale});
    }
    // Tallest first, then by name, so the layout is the same on every run.
    std::vector<std::size_t> index(order.size());
    for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
    // Sorting indices rather than frames keeps the link to the pictures: packed[k] is drawn in
    // images[index[k]].
    std::sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
        if (order[a].height != order[b].height) return order[a].height > order[b].height;
        return order[a].name < order[b].name;
    });
    std::vector<PackedFrame> packed;
    for (std::size_t i : index) packed.push_back(order[i]);

    // The smallest power-of-two texture that holds every shelf.
    int width = 0, height = 0;
    // Heights above twice the width are skipped, and on equal area the narrower texture stays. At
    // scale 1, 700 rows at width 256 round to 1024 and are skipped; 360 rows at 512 give 512 x
    // 512, which 1024 x 256 does not replace.
    for (int w = 256 * scale; w <= 4096 * scale; w *= 2) {
        const int h = nextPowerOfTwo(shelfPack(packed, w));
        if (h > 2 * w) continue;
        if (width == 0 || std::int64_t(w) * h < std::int64_t(width) * height) {
            width = w;
            height = h;
        }
    }
    // Each trial overwrote the positions, so they are computed again for the chosen width.
    shelfPack(packed, width);
    Atlas atlas;
    atlas.texture = Pixels(width, height, 4);
    // The copy must come before the sort by name, which ends the match between packed and index.
    for (std::size_t k = 0; k < packed.size(); ++k) {
        const Pixels& img = images[index[k]];
        for (int y = 0; y < img.height; ++y)
            std::memcpy(atlas.texture.at(packed[k].x, packed[k].y + y), img.at(0, y),
                        std::size_t(img.width) * 4);
    }
    // The description lists frames by name, which is how readers look them up.
    std::sort(packed.begin(), packed.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    atlas.frames = std::move(packed);
    return atlas;
}

namespace {

// Quotes pass unchanged, because the result is used as element text and not inside an attribute.
std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string atlasPlist(const Atlas& atlas) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    // Frames are packed whole and upright, hence the zero offset, no rotation and a source size
    // equal to the frame size. A 100 x 38 button at scale 2 is listed as 200 x 76.
    for (const auto& f : atlas.frames) {
        o << "    <key>" << escapeXml(f.name) << "</key>\n    <dict>\n"
          << "      <key>frame</key>\n      <string>{{" << f.x << "," << f.y << "},{" << f.width
          << "," << f.height << "}}</string>\n"
          << "      <key>offset</key>\n      <string>{0,0}</string>\n"
          << "      <key>rotated</key>\n      <false/>\n"
          << "      <key>sourceSize</key>\n      <string>{" << f.width << "," << f.height
          << "}</string>\n    </dict>\n";
    }
    o << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
      << "    <key>format</key>\n    <integer>2</integer>\n"
      << "    <key>size</key>\n    <string>{" << atlas.texture.width << "," << atlas.texture.height
      << "}</string>\n"
      << "    <key>textureFileName</key>\n    <string>main.png</string>\n"
      << "  </dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace assets

#include "Resources.h"

namespace assets {

void writeAtlas(Output& out) {
    for (int scale = 1; scale <= 2; ++scale) {
        // Each scale is drawn anew from the vector code, not enlarged from the other.
        const Atlas atlas = buildAtlas(scale);
        const std::string plist = atlasPlist(atlas);
        out.write(scale, "main.plist", Bytes(plist.begin(), plist.end()));
        // The name must stay the same as textureFileName in atlasPlist.
        out.write(scale, "main.png", encodePng(atlas.texture));
    }
}

}  // namespace assets
