/*
 * Finds a font file by turning the family name into a fontconfig pattern, applying the configured
 * and default substitutions, and taking the path of the closest match if that file exists.
 */
#include <fontconfig/fontconfig.h>

#include "FontMatch.h"
#include "plat/system/FileUtils.h"

namespace plat {
namespace {

// Started on first use and finished at process exit, so leak checkers see a clean end.
struct Fontconfig {
    bool started = false;
    ~Fontconfig() {
        if (started) FcFini();
    }
};

bool startFontconfig() {
    static Fontconfig fc;
    // A failed start leaves started false, so the next call tries again.
    if (!fc.started) fc.started = FcInit() != 0;
    return fc.started;
}

}  // namespace

std::string matchFontFamily(const std::string& family) {
    if (!startFontconfig()) return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return {};
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        // The string belongs to match, so it is copied before the pattern is destroyed.
        path = reinterpret_cast<const char*>(file);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return FileUtils::isFileExist(path) ? path : std::string();
}

}  // namespace plat
