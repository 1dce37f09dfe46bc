// Feeds arbitrary bytes as the text of a more-games list and checks what the list offers:
// at most the limit, in list order, only games whose icon is a plain file name (nothing that
// could lead a path out of the list's folder), and every other game refused for one of
// those two reasons.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "foundation/Ini.h"
#include "plat/system/Host.h"
#include "scenes/MoreGamesList.h"

namespace {

constexpr std::size_t kMaxInput = 1 << 20;

// Checked here on its own terms rather than through the game's check.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    std::string many = "Games{\n";
    for (int i = 0; i < 150; ++i) many += "icon=i" + std::to_string(i) + ".jpg,name=G,url=u\n";
    return {
        "Info{\nversion=3,random=1\n}\nGames{\nicon=a.jpg,name=A,url=https://a\n}\n",
        "Games{\nicon=../../etc/passwd,name=A,url=x\nicon=b.jpg,name=B\nicon=,name=C\n}\n",
        "Games{\nicon=..\\\\x.jpg\nicon=.\nicon=ok.jpg,icon=../x\n}\n",
        many + "}\n",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    static const bool quiet = [] {
        plat::Host::setLogHandler([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    CIni ini(nullptr);
    ini.ParseText(reinterpret_cast<const char*>(data), size);
    CSection* games = ini.GetSection("Games");
    if (!games) return 0;
    std::vector<CRecord*> all;
    for (CRecord* r = games->First(); r; r = games->Next()) all.push_back(r);

    const std::vector<CRecord*> shown = UsableMoreGames(games, "zzz.txt");
    FUZZ_CHECK(shown.size() <= kMaxMoreGames);
    std::size_t next = 0;
    std::size_t plain = 0;
    for (CRecord* r : all) {
        const bool isPlain = isPlainFileName(r->ToString("icon"));
        plain += isPlain;
        const bool isShown = next < shown.size() && shown[next] == r;
        if (isShown) ++next;
        // Shown: a plain icon name; left out: an unsafe name or past the limit.
        FUZZ_CHECK(!isShown || isPlain);
        FUZZ_CHECK(isShown || !isPlain || plain > kMaxMoreGames);
    }
    FUZZ_CHECK(next == shown.size());
    return 0;
}
