// Feeds arbitrary bytes to the storage-file reader. A rejected file must leave the default
// per-mode choices; an accepted one must be written back with the same blocks and read back
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "foundation/LittleEndian.h"
#include "shell/Enviroment.h"
#include "state/GStorageData.h"

namespace {

const char* const kUserId = "0123456789abcdef";
constexpr std::size_t kBlocks = 256 + 1032 + 136;  // game data, statistics, reserved
constexpr std::size_t kMaxInput = 1 << 20;

void useTestEnvironment() {
    static const bool ready = [] {
        CEnviroment::Instance()->Init("/nonexistent/", "com.brumo.jigsaw", kUserId);
        return true;
    }();
    (void)ready;
}

bool load(const std::string& bytes) {
    std::istringstream in(bytes, std::ios::binary);
    return CGStorageData::Instance()->LoadFrom(in);
}

std::string written() {
    std::ostringstream out(std::ios::binary);
    FUZZ_CHECK(CGStorageData::Instance()->WriteTo(out));
    return out.str();
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    useTestEnvironment();
    CGStorageData* storage = CGStorageData::Instance();
    storage->Reset();
    storage->statistics.playTime = 3600;
    storage->reserved[5] = 9;
    return {written()};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    useTestEnvironment();
    CGStorageData* storage = CGStorageData::Instance();
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (!load(input)) {
        FUZZ_CHECK(storage->gameData.config.Of(PlayMode::Jigsaw).sizeIndex == 2);
        FUZZ_CHECK(storage->gameData.config.Of(PlayMode::TileSwap).sizeIndex == 1);
        FUZZ_CHECK(storage->gameData.config.Of(PlayMode::Sliding).sizeIndex == 0);
        FUZZ_CHECK(storage->gameData.config.Of(PlayMode::Rotation).sizeIndex == 2);
        return 0;
    }
    // Accepted: the blocks after the user-id record are what the writer puts back.
    FUZZ_CHECK(size >= 10);
    const std::size_t length = fund::LoadLe16(data + 8);
    FUZZ_CHECK(size >= 10 + length + kBlocks);
    const std::string first = written();
    FUZZ_CHECK(first.size() == 1434 + 24);
    FUZZ_CHECK(first.compare(first.size() - kBlocks, kBlocks, input, 10 + length, kBlocks) == 0);
    FUZZ_CHECK(load(first));
    FUZZ_CHECK(written() == first);
    return 0;
}
