// Atlas descriptions: any bytes through the property-list reader; an accepted description is
// well formed and reads back the same after being written out again.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "plat/media/AtlasPlist.h"

namespace {

// std::to_chars without a precision writes the shortest text that parses back to exactly the same
// float, so 1.5 becomes "1.5" and the round trip loses nothing. It adds no terminating zero, hence
// the string is built from the range up to r.ptr.
std::string number(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string pair(float a, float b) { return "{" + number(a) + "," + number(b) + "}"; }

// A property-list dict pairs a key with the element right after it, so each call must be followed
// at once by appending that key's value to the same dict.
void addKey(pugi::xml_node dict, const std::string& key) {
    dict.append_child("key").append_child(pugi::node_pcdata).set_value(key.c_str());
}

void addString(pugi::xml_node dict, const std::string& key, const std::string& value) {
    addKey(dict, key);
    dict.append_child("string").append_child(pugi::node_pcdata).set_value(value.c_str());
}

// Builds the description as a property list, keeping the frames in vector order because same()
// compares them by index. A frame at (2,4) of 30 by 20 is written as {{2,4},{30,20}}.
std::string write(const plat::AtlasDescription& atlas) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("plist").append_child("dict");
    addKey(root, "frames");
    pugi::xml_node frames = root.append_child("dict");
    for (const auto& f : atlas.frames) {
        addKey(frames, f.name);
        pugi::xml_node d = frames.append_child("dict");
        addString(d, "frame",
                  "{" + pair(f.frame.origin.x, f.frame.origin.y) + "," +
                      pair(f.frame.size.width, f.frame.size.height) + "}");
        addString(d, "offset", pair(f.offset.x, f.offset.y));
        addKey(d, "rotated");
        // A boolean is an empty element whose tag name is the value, so addString does not fit
        // here.
        d.append_child(f.rotated ? "true" : "false");
        addString(d, "sourceSize", pair(f.sourceSize.width, f.sourceSize.height));
    }
    // An empty name leaves out the whole metadata dict; the reader has to turn that absence back
    // into an empty name for the round trip to match.
    if (!atlas.textureFileName.empty()) {
        addKey(root, "metadata");
        addString(root.append_child("dict"), "textureFileName", atlas.textureFileName);
    }
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

// The sizes are compared first, which keeps b.frames[i] in range in the loop.
bool same(const plat::AtlasDescription& a, const plat::AtlasDescription& b) {
    if (a.textureFileName != b.textureFileName || a.frames.size() != b.frames.size()) return false;
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        const auto &x = a.frames[i], &y = b.frames[i];
        if (x.name != y.name || x.frame != y.frame || x.offset != y.offset ||
            x.rotated != y.rotated || x.sourceSize != y.sourceSize) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The first seed covers both rotation values, a fraction, a negative offset and spaces inside the
// braces; the second has an empty frames dict and no metadata.
std::vector<std::string> TessarionFuzzSeeds() {
    return {
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>progressmark1.png</key><dict><key>frame</key><string>{{2,4},{30,20}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
        "<key>sourceSize</key><string>{30,20}</string></dict>"
        "<key>b.png</key><dict><key>frame</key><string>{ {1.5,0},{3,4} }</string>"
        "<key>offset</key><string>{-1,2}</string><key>rotated</key><true/>"
        "<key>sourceSize</key><string>{5,6}</string></dict></dict>"
        "<key>metadata</key><dict><key>textureFileName</key><string>main.png</string></dict>"
        "</dict></plist>",
        "<plist><dict><key>frames</key><dict/></dict></plist>",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Inputs above 1,048,576 bytes are skipped, which bounds the time of one run.
    if (size > (1u << 20)) return 0;
    const std::string xml(reinterpret_cast<const char*>(data), size);
    plat::AtlasDescription atlas;
    if (!plat::parseAtlasPlist(xml, atlas)) {
        // A rejected input must leave nothing half-filled in the output.
        FUZZ_CHECK(atlas.frames.empty() && atlas.textureFileName.empty());
        return 0;
    }
    std::set<std::string> names;
    for (const auto& f : atlas.frames) {
        // insert() reports false in second for a name already in the set, so duplicates fail here.
        FUZZ_CHECK(!f.name.empty() && names.insert(f.name).second);
        // Comparisons with NaN are false, so these checks reject NaN as well as negative values.
        FUZZ_CHECK(f.frame.origin.x >= 0 && f.frame.origin.y >= 0);
        FUZZ_CHECK(f.frame.size.width >= 0 && f.frame.size.height >= 0);
        FUZZ_CHECK(f.sourceSize.width >= 0 && f.sourceSize.height >= 0);
        // Infinity passes and only NaN fails.
        FUZZ_CHECK(std::isfinite(f.frame.maxX()) || std::isinf(f.frame.maxX()));
        FUZZ_CHECK(std::isfinite(f.offset.x) && std::isfinite(f.offset.y));
    }
    plat::AtlasDescription again;
    FUZZ_CHECK(plat::parseAtlasPlist(write(atlas), again));
    FUZZ_CHECK(same(atlas, again));
    return 0;
}
