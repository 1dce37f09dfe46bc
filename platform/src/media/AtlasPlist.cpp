/*
 * Turns the XML property list of a texture atlas into an AtlasDescription. parseAtlasPlist empties
 * the result and calls parse, which walks the "frames" dictionary key by key and has parseFrame
 * fill one record for each. The coordinates are strings such as "{{2,4},{30,16}}", which
 * BraceReader checks token by token. One bad frame rejects the whole atlas, while missing metadata
 * is accepted.
 */
#include "plat/media/AtlasPlist.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <pugixml.hpp>

namespace plat {
namespace {

// Reads the text forms "{a,b}" and "{{a,b},{c,d}}"; spaces are allowed between tokens.
class BraceReader {
public:
    // Keeps pointers into the text without copying it, so the text must outlive the reader.
    explicit BraceReader(const char* text) : p_(text), end_(text + std::strlen(text)) {}

    // Stops at the first token that does not fit, so a may already be set when this returns false.
    bool pair(float& a, float& b) {
        return expect('{') && number(a) && expect(',') && number(b) && expect('}');
    }
    // Lets the callers refuse trailing text: "{1,2} x" reads as a pair but is not done.
    bool done() {
        skipSpace();
        return p_ == end_;
    }
    bool expect(char c) {
        skipSpace();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

private:
    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }
    // A plain decimal number: [-]digits[.digits][e[+|-]digits]. Scanned here and converted
    // by strtof, because the browser build's C++ library has no from_chars for floats.
    bool number(float& v) {
        skipSpace();
        const char* q = p_;
        if (q != end_ && *q == '-') ++q;
        const char* mantissa = q;
        q = digits(q);
        if (q != end_ && *q == '.') q = digits(q + 1);
        // At least one digit is needed: "5." and ".5" pass, "-" and "." do not.
        if (q - mantissa == 0 || (q - mantissa == 1 && *mantissa == '.')) return false;
        if (q != end_ && (*q == 'e' || *q == 'E')) {
            const char* e = q + 1;
            if (e != end_ && (*e == '+' || *e == '-')) ++e;
            const char* exponentEnd = digits(e);
            // An exponent without digits is not taken: for "2e" the token is "2", and the "e" left
            // over fails the caller's next expect.
            if (exponentEnd != e) q = exponentEnd;
        }
        // strtof needs terminated text, and given the rest of the string it would also accept
        // forms not scanned here, such as hexadecimal.
        const std::string token(p_, q);
        v = std::strtof(token.c_str(), nullptr);
        // A value too large for a float, such as 1e99, comes back as infinity and is refused.
        if (!std::isfinite(v)) return false;
        p_ = q;
        return true;
    }
    const char* digits(const char* q) const {
        while (q != end_ && *q >= '0' && *q <= '9') ++q;
        return q;
    }

    const char* p_;
    const char* end_;
};

// Both numbers may be negative here; parseFrame itself checks the signs of a size.
bool parsePoint(const char* text, float& a, float& b) {
    BraceReader r(text);
    return r.pair(a, b) && r.done();
}

bool parseRect(const char* text, Rect& out) {
    BraceReader r(text);
    float x, y, w, h;
    if (!(r.expect('{') && r.pair(x, y) && r.expect(',') && r.pair(w, h) && r.expect('}') &&
          r.done())) {
        return false;
    }
    // A frame must lie inside its texture, whose origin is 0,0.
    if (x < 0 || y < 0 || w < 0 || h < 0) return false;
    // Reached only when the whole text fits, so out keeps its old value on failure.
    out = Rect(x, y, w, h);
    return true;
}

// The value element that follows <key>name</key> in a property-list dictionary.
pugi::xml_node valueOf(pugi::xml_node dict, const char* name) {
    // Looks at direct children only, and the first matching key wins.
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && std::strcmp(n.name(), "key") == 0 &&
            std::strcmp(n.child_value(), name) == 0) {
            pugi::xml_node v = n.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            // Null when the key comes last. If its value was left out, this is the next key
            // element, which the callers' isNamed checks refuse.
            return v;
        }
    }
    return {};
}

bool isNamed(pugi::xml_node n, const char* name) { return n && std::strcmp(n.name(), name) == 0; }

bool parseFrame(pugi::xml_node dict, AtlasFrameRecord& rec) {
    pugi::xml_node frame = valueOf(dict, "frame");
    pugi::xml_node offset = valueOf(dict, "offset");
    pugi::xml_node rotated = valueOf(dict, "rotated");
    pugi::xml_node source = valueOf(dict, "sourceSize");
    if (!isNamed(frame, "string") || !isNamed(offset, "string") || !isNamed(source, "string")) {
        return false;
    }
    // A property list writes a boolean as an empty <true/> or <false/> element, so the tag name is
    // the value.
    if (isNamed(rotated, "true")) {
        rec.rotated = true;
    } else if (isNamed(rotated, "false")) {
        rec.rotated = false;
    } else {
        return false;
    }
    float w, h;
    // A failure here can leave rec partly filled; parse then drops the record.
    if (!parseRect(frame.child_value(), rec.frame) ||
        !parsePoint(offset.child_value(), rec.offset.x, rec.offset.y) ||
        !parsePoint(source.child_value(), w, h) || w < 0 || h < 0) {
        return false;
    }
    rec.sourceSize = Size(w, h);
    return true;
}

bool parse(const std::string& xml, AtlasDescription& out) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return false;
    pugi::xml_node root = doc.document_element();
    // A bare dict as the root is accepted too; a plist without one gives a null node, which the
    // next check refuses.
    if (isNamed(root, "plist")) root = root.child("dict");
    if (!isNamed(root, "dict")) return false;

    pugi::xml_node frames = valueOf(root, "frames");
    if (!isNamed(frames, "dict")) return false;
    std::set<std::string> seen;
    for (pugi::xml_node n = frames.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (!isNamed(n, "key")) return false;
        pugi::xml_node value = n.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!isNamed(value, "dict")) return false;
        AtlasFrameRecord rec;
        rec.name = n.child_value();
        // Names must be present and unique; a second frame of the same name fails the whole parse.
        if (rec.name.empty() || !seen.insert(rec.name).second || !parseFrame(value, rec)) {
            return false;
        }
        out.frames.push_back(std::move(rec));
        // Moves on to the value, so that the loop's step lands after it. Otherwise the dict would
        // be visited next and refused as not being a key.
        n = value;
    }

    pugi::xml_node metadata = valueOf(root, "metadata");
    if (isNamed(metadata, "dict")) {
        pugi::xml_node texture = valueOf(metadata, "textureFileName");
        if (isNamed(texture, "string")) out.textureFileName = texture.child_value();
    }
    return true;
}

}  // namespace

bool parseAtlasPlist(const std::string& xml, AtlasDescription& out) {
    out = AtlasDescription();
    if (parse(xml, out)) return true;
    // Drops the frames gathered before the error, so a caller never sees half an atlas.
    out = AtlasDescription();
    return false;
}

}  // namespace plat
