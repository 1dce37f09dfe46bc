// Outside text the host acts on: the "@download@" argument (a URL from a catalogue joined to a
// path) and archive entry names. Whatever the bytes, an accepted path stays below the storage
// root and an accepted entry name stays inside its folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandChannel.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "JsonText.h"
#include "ZipUnpack.h"

namespace {

const std::string kRoot = "/data/tess/";

bool below(const std::filesystem::path& path, const std::string& folder) {
    const std::string normal = path.lexically_normal().string();
    return normal.size() > folder.size() && normal.compare(0, folder.size(), folder) == 0;
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    return {
        "http://127.0.0.1:8642/a_more.php?app=x&scale=2&os=android&version=0,"
        "/data/tess/Brumo/x//More/more.zip",
        "http://h/f?a=1,2,/data/tess/../x,/data/tess/Brumo/p.zip",
        "Info/remotepackage.txt.cpt",
        "../../etc/passwd",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string url;
    std::string path;
    if (hostkit::splitDownloadText(text, kRoot, url, path)) {
        FUZZ_CHECK(url + "," + path == text);
        FUZZ_CHECK(!url.empty());
        FUZZ_CHECK(path.compare(0, kRoot.size(), kRoot) == 0);
        // The split is at the last possible comma: the path holds no other candidate.
        FUZZ_CHECK(path.find("," + kRoot) == std::string::npos);
        FUZZ_CHECK(below(path, kRoot));
    }

    if (hostkit::isSafeEntryName(text) && text.find('\0') == std::string::npos) {
        FUZZ_CHECK(below(std::filesystem::path("/unpack/here") / text, "/unpack/here/") ||
                   std::filesystem::path("/unpack/here/" + text).lexically_normal() ==
                       std::filesystem::path("/unpack/here/"));
    }

    // Escaped text never ends a JSON string early or leaves a raw control character.
    const std::string escaped = hostkit::jsonEscape(text);
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        FUZZ_CHECK(static_cast<unsigned char>(escaped[i]) >= 0x20);
        if (escaped[i] == '\\') {
            ++i;
            FUZZ_CHECK(i < escaped.size());
        } else {
            FUZZ_CHECK(escaped[i] != '"');
        }
    }
    return 0;
}
