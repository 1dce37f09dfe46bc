// The record text reader: file bytes through the container decoder and the section parser.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/Ini.h"

namespace {

// Walks everything the parse produced the way readers do, and renders it for comparison.
std::string Visit(CIni& ini) {
    std::string out;
    for (const auto& entry : ini.GetSections()) {
        CSection* section = ini.GetSection(entry.first);
        FUZZ_CHECK(section != nullptr);
        out += entry.first + "{";
        std::size_t count = 0;
        for (CRecord* record = section->First(); record != nullptr; record = section->Next()) {
            ++count;
            for (const auto& pair : record->Pairs()) {
                FUZZ_CHECK(record->ToString(pair.first) == pair.second);
                out += pair.first + "=" + pair.second + "," +
                       std::to_string(record->ToInt(pair.first));
            }
            out += ";";
        }
        FUZZ_CHECK(count == section->GetRecords().size());
        FUZZ_CHECK(section->Next() == nullptr);
        out += "}";
    }
    return out;
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    return {
        "Info{\nversion=3\n}\nGames{\nname=First, url=first, icon=first.png\n"
        "name=Second, url=second, icon=second.png\n}\n",
        "Info {\r\nversion=12abc\r\n}\r\nA{\na = 1 ,, b=2 , c\nname=a=b\n}\nA{\nx=1\n}\nB{\ny=2\n",
        "}\n{\nk=v\n}\nInfo{ x\nk=v\n}\n",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    const std::vector<unsigned char> input(data, data + size);

    CIni asFile;
    // Any bytes may or may not be a container; both must parse safely.
    (void)asFile.ParseFileData(input);
    Visit(asFile);

    CIni asText;
    asText.ParseText(reinterpret_cast<const char*>(data), size);
    const std::string direct = Visit(asText);

    // The same bytes as a valid container must parse exactly like the plain text.
    CIni fromContainer;
    FUZZ_CHECK(fromContainer.ParseFileData(Crypt::SealContainer(input, Crypt::ContainerKey())));
    FUZZ_CHECK(Visit(fromContainer) == direct);
    return 0;
}
