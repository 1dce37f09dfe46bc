/*
 * Goes through the text one UTF-8 sequence at a time: sequences of several bytes are copied as
 * they are, single bytes are copied or escaped, and what does not decode is replaced.
 */
#include "JsonText.h"

#include "foundation/Utf8.h"

#include <cstdio>

namespace hostkit {

std::string jsonEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    while (!text.empty()) {
        const char c = text[0];
        unsigned cp = 0;
        const std::size_t len = fund::DecodeUtf8(text, cp);
        if (len == 0) {
            // A length of 0 means the front of the text does not decode. Just one byte is dropped
            // then, so valid text right after a bad byte survives.
            out += "\\ufffd";
            text.remove_prefix(1);
            continue;
        }
        if (len > 1) {
            out.append(text.data(), len);
            text.remove_prefix(len);
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
        text.remove_prefix(1);
    }
    return out;
}

}  // namespace hostkit
