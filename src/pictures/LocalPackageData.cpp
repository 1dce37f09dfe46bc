#include "pictures/LocalPackageData.h"

#include <sys/stat.h>

#include "shell/Enviroment.h"
#include "shell/GameWorld.h"

namespace {

std::string installedCatalogue() {
    return CEnviroment::Instance()->GetSelfStorageDir() + "package";
}

}  // namespace

CPackageData* CLocalPackageData::Instance() {
    return &CGameWorld::Current().localPackages.Get([] { return new CLocalPackageData(); }).data;
}

bool CLocalPackageData::Save() { return Instance()->SaveToFile(installedCatalogue()); }

CLocalPackageData::CLocalPackageData() {
    data.LoadFromFile("package.txt", false, true);
    data.LoadFromFile(installedCatalogue(), false, true);
    for (const PackageInfo* info = data.First(); info; info = data.Next()) {
        // The records of a built-in package live in the storage folder; an existing folder
        // is fine.
        if (info->IsBuiltIn()) ::mkdir(info->GetSaveDirName().c_str(), 0755);
    }
}
