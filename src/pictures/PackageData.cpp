#include "pictures/PackageData.h"

#include <algorithm>
#include <sstream>

#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/Ini.h"
#include "plat/system/AtomicFile.h"
#include "plat/system/Host.h"

int CPackageData::LoadFromFile(const std::string& path, bool builtInOnly, bool readVersion) {
    CIni ini(path.c_str());
    if (readVersion) {
        CSection* info = ini.GetSection("Info");
        CRecord* first = info ? info->First() : nullptr;
        if (first) version = first->ToInt("version");
    }
    CSection* packages = ini.GetSection("Package");
    if (!packages) return 0;
    int appended = 0;
    int dropped = 0;
    for (CRecord* record = packages->First(); record; record = packages->Next()) {
        if (appended >= kMaxEntries) {
            ++dropped;
            continue;
        }
        PackageInfo info;
        if (!info.LoadFromRecord(record)) continue;
        if (builtInOnly && !info.IsBuiltIn()) continue;
        entries.push_back(info);
        ++appended;
    }
    if (dropped > 0) {
        plat::Host::log("packages", "%s: %d records past the first %d packages dropped",
                        path.c_str(), dropped, kMaxEntries);
    }
    return appended;
}

std::string CPackageData::SaveText() const {
    std::ostringstream text;
    text << "Package {\n";
    for (const PackageInfo& info : entries) {
        if (!info.IsInner() && !info.IsBuiltIn()) text << info << "\n";
    }
    text << "}\n";
    return text.str();
}

bool CPackageData::SaveToFile(const std::string& path) const {
    const std::vector<unsigned char> container =
        Crypt::SealContainer(Crypt::ByteView(SaveText()), Crypt::ContainerKey());
    return plat::writeFileAtomically(path + ".cpt", container.data(), container.size());
}

const PackageInfo* CPackageData::Find(const std::string& name) const {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&name](const PackageInfo& e) { return e.name == name; });
    return it == entries.end() ? nullptr : &*it;
}

int CPackageData::GetResult(const PackageInfo& info) const {
    const PackageInfo* found = Find(info.name);
    if (!found) return 1;
    return found->version == info.version ? 0 : 2;
}

void CPackageData::Add(const PackageInfo& info) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&info](const PackageInfo& e) { return e.name == info.name; });
    if (it == entries.end()) {
        entries.push_back(info);
    } else {
        *it = info;
    }
}

void CPackageData::Del(const PackageInfo& info) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&info](const PackageInfo& e) { return e.name == info.name; });
    if (it != entries.end()) entries.erase(it);
}

const PackageInfo* CPackageData::First() {
    cursor = 0;
    return entries.empty() ? nullptr : &entries[0];
}

const PackageInfo* CPackageData::Next() {
    if (cursor < Size()) ++cursor;
    return cursor < Size() ? &entries[static_cast<std::size_t>(cursor)] : nullptr;
}

void CPackageData::Reset() {
    entries.clear();
    cursor = 0;
    version = 0;
}
