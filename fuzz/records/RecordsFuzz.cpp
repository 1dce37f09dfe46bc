// Feeds arbitrary bytes to the puzzle-record reader and checks it against the layout read
// independently: a block is taken exactly when the whole of it is there and the count asks for
// it, modes beyond the count come back empty, anything else keeps what it held before. An
// accepted file is written back as a whole file of four blocks that reads back the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "foundation/LittleEndian.h"
#include "state/GPuzzlesData.h"

namespace {

constexpr std::size_t kBlock = CPuzzleData::kBytes;
constexpr std::size_t kHeader = 12;
constexpr std::size_t kMaxInput = 1 << 20;
constexpr int kMarker = -31;

// One object for all inputs (it is 128 KiB); every input starts it from the marker.
CGPuzzlesData& records() {
    static CGPuzzlesData data("");
    return data;
}

void mark(CGPuzzlesData& data) {
    for (int m = 0; m < CGPuzzlesData::kModes; ++m) {
        CPuzzleData& block = *data.GetData(static_cast<PlayMode>(m));
        block.nextPicture = kMarker;
        block.records[0][0] = {kMarker, kMarker};
        block.records[255][15] = {kMarker, kMarker};
    }
}

bool isMarked(const CPuzzleData& block) {
    return block.nextPicture == kMarker && block.records[0][0].moves == kMarker &&
           block.records[255][15].seconds == kMarker;
}

std::string bytesOf(const CPuzzleData& block) {
    std::ostringstream out(std::ios::binary);
    out << block;
    return out.str();
}

std::string written(const CGPuzzlesData& data) {
    std::ostringstream out(std::ios::binary);
    data.WriteTo(out);
    FUZZ_CHECK(out);
    return out.str();
}

bool load(CGPuzzlesData& data, const std::string& bytes) {
    std::istringstream in(bytes, std::ios::binary);
    return data.LoadFrom(in);
}

// A record file of `count` modes with `blocks` blocks present, some entries filled.
std::string fileOf(std::int32_t count, int blocks) {
    auto data = std::make_unique<CGPuzzlesData>("");
    for (int m = 0; m < CGPuzzlesData::kModes; ++m) {
        CPuzzleData& block = *data->GetData(static_cast<PlayMode>(m));
        block.RecordWin(m + 3, CPuzzleData::kPiecesBySize[m], 60 + m, 20 + m);
        block.RecordWin(128, 24, 3600, 900);
    }
    std::string bytes = written(*data);
    fund::StoreLe32(reinterpret_cast<unsigned char*>(&bytes[8]), static_cast<std::uint32_t>(count));
    bytes.resize(kHeader + static_cast<std::size_t>(blocks) * kBlock);
    return bytes;
}

}  // namespace

std::vector<std::string> TessarionFuzzSeeds() {
    std::string cutInBlock = fileOf(4, 4);
    cutInBlock.resize(kHeader + 2 * kBlock + 1000);
    return {fileOf(4, 4), fileOf(2, 2), fileOf(1, 3), cutInBlock, fileOf(5, 4)};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    CGPuzzlesData& held = records();
    mark(held);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool loaded = load(held, input);

    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
    const bool header = size >= kHeader && fund::LoadLe32(bytes + 4) == 0x93E170A2u;
    const auto count = header ? static_cast<std::int32_t>(fund::LoadLe32(bytes + 8)) : 0;
    if (count < 1 || count > CGPuzzlesData::kModes) {
        FUZZ_CHECK(!loaded);
        for (int m = 0; m < CGPuzzlesData::kModes; ++m)
            FUZZ_CHECK(isMarked(*held.GetData(static_cast<PlayMode>(m))));
        return 0;
    }
    bool complete = true;
    for (int m = 0; m < CGPuzzlesData::kModes; ++m) {
        const CPuzzleData& block = *held.GetData(static_cast<PlayMode>(m));
        const std::size_t start = kHeader + static_cast<std::size_t>(m) * kBlock;
        if (!complete) {
            FUZZ_CHECK(isMarked(block));
        } else if (m >= count) {
            FUZZ_CHECK(bytesOf(block) == std::string(kBlock, '\0'));
        } else if (start + kBlock <= size) {
            FUZZ_CHECK(input.compare(start, kBlock, bytesOf(block)) == 0);
        } else {
            FUZZ_CHECK(isMarked(block));
            complete = false;
        }
    }
    FUZZ_CHECK(loaded == complete);
    if (!loaded) return 0;

    const std::string first = written(held);
    const auto* out = reinterpret_cast<const unsigned char*>(first.data());
    FUZZ_CHECK(first.size() == CGPuzzlesData::kFileBytes);
    FUZZ_CHECK(fund::LoadLe32(out) == 4096 && fund::LoadLe32(out + 4) == 0x93E170A2u);
    FUZZ_CHECK(fund::LoadLe32(out + 8) == 4);
    mark(held);
    FUZZ_CHECK(load(held, first));
    FUZZ_CHECK(written(held) == first);
    return 0;
}
