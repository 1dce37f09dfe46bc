#include "state/GPuzzlesData.h"

#include <sstream>

#include "foundation/LittleEndian.h"
#include "plat/system/AtomicFile.h"
#include "plat/system/Host.h"
#include "shell/GameWorld.h"
#include "state/GStorageData.h"
#include "state/StateFile.h"

namespace {

// Bytes after the last block are ignored; a file far longer than a record file is none.
constexpr std::size_t kMaxFileBytes = 2 * CGPuzzlesData::kFileBytes;

}  // namespace

CGPuzzlesData::CGPuzzlesData(const char* name) : modes(), fileName(name ? name : "") {}

CPuzzleData* CGPuzzlesData::GetData(PlayMode mode) {
    return IsPlayMode(mode) ? &modes[ModeNumber(mode)] : nullptr;
}

bool CGPuzzlesData::Load() {
    if (fileName.empty()) return false;
    std::string bytes;
    // No file yet is normal: nothing was won in this package.
    if (!ReadStateFile(fileName, kMaxFileBytes, "records", bytes)) return false;
    std::istringstream in(bytes, std::ios::binary);
    const char* problem = Read(in);
    if (problem != nullptr) {
        plat::Host::log("records", "%s not used: %s", fileName.c_str(), problem);
    }
    return problem == nullptr;
}

bool CGPuzzlesData::LoadFrom(std::istream& in) { return Read(in) == nullptr; }

const char* CGPuzzlesData::Read(std::istream& in) {
    CVersion version;
    if (!(in >> version)) {
        return version.Check() ? "cut short in its header" : "wrong magic number";
    }
    unsigned char countBytes[4];
    if (!in.read(reinterpret_cast<char*>(countBytes), sizeof countBytes)) {
        return "cut short in its mode count";
    }
    const auto count = static_cast<std::int32_t>(fund::LoadLe32(countBytes));
    if (count < 1 || count > kModes) return "mode count out of range";
    for (int mode = 0; mode < kModes; ++mode) {
        if (mode >= count) {
            modes[mode] = CPuzzleData();
        } else if (!(in >> modes[mode])) {
            return "cut short in a mode block";
        }
    }
    return nullptr;
}

void CGPuzzlesData::WriteTo(std::ostream& out) const {
    unsigned char countBytes[4];
    fund::StoreLe32(countBytes, kModes);
    out << CVersion();
    out.write(reinterpret_cast<const char*>(countBytes), sizeof countBytes);
    for (const CPuzzleData& data : modes) out << data;
}

bool CGPuzzlesData::Save() {
    if (fileName.empty()) return false;
    std::ostringstream out(std::ios::binary);
    WriteTo(out);
    // The writer logs why it failed; the old file stays whole.
    return plat::writeFileAtomically(fileName, out.str());
}

CGPuzzlesDataMgr* CGPuzzlesDataMgr::Instance() {
    return &CGameWorld::Current().records.Get([] { return new CGPuzzlesDataMgr(); });
}

CGPuzzlesData* CGPuzzlesDataMgr::GetPuzzleData(const char* fileName) {
    const std::string name = fileName ? fileName : "";
    if (current && current->GetFileName() == name) return current.get();
    // The old records go first, so that two packages are never held at once.
    current.reset();
    current = std::make_unique<CGPuzzlesData>(name.c_str());
    // A missing or damaged file leaves empty records, or the blocks that could be read.
    (void)current->Load();
    return current.get();
}
