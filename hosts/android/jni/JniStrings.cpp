/*
 * Converts text between Java's UTF-16 strings and UTF-8 std::string, one code point at a time.
 * Reading joins surrogate pairs before encoding, and writing splits code points above U+FFFF back
 * into pairs; both put U+FFFD where the input is malformed.
 */
#include "JniStrings.h"

#include "foundation/Utf8.h"

#include <vector>

namespace jnibridge {

namespace {

// Needs a code point up to 0x10FFFF that is no surrogate, which readString sees to. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool readString(JNIEnv* env, jstring value, std::string& out) {
    if (!value) return false;
    const jsize length = env->GetStringLength(value);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    if (length > 0) env->GetStringRegion(value, 0, length, units.data());
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        unsigned cp = units[i];
        // The bound is tested before units[i + 1] is read, so a high surrogate at the very end
        // counts as lone. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        appendUtf8(text, cp);
    }
    out = std::move(text);
    return true;
}

jstring makeString(JNIEnv* env, const std::string& text) {
    std::vector<jchar> units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned cp;
        std::size_t len = fund::DecodeUtf8(std::string_view(text).substr(i), cp);
        if (len == 0) {
            // Skipping one byte keeps the loop moving, so each undecodable byte gets its own
            // U+FFFD.
            cp = 0xFFFD;
            len = 1;
        }
        i += len;
        if (cp >= 0x10000) {
            units.push_back(static_cast<jchar>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(cp));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

}  // namespace jnibridge
