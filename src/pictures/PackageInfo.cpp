#include "pictures/PackageInfo.h"

#include <ostream>

#include "foundation/Ini.h"
#include "plat/system/FileUtils.h"
#include "shell/Enviroment.h"
#include "shell/Server.h"

namespace {

std::string selfDir() { return CEnviroment::Instance()->GetSelfStorageDir(); }

bool protectedFileExists(const std::string& path) {
    const std::string file = path + ".cpt";
    return plat::FileUtils::isFileExist(plat::FileUtils::fullPathForFilename(file));
}

}  // namespace

bool PackageInfo::IsSafeName(const std::string& text) {
    if (text.empty() || text == "." || text == "..") return false;
    return text.find_first_of("/\\") == std::string::npos;
}

bool PackageInfo::LoadFromRecord(CRecord* record) {
    if (!record) return false;
    id = record->ToInt("id");
    version = record->ToInt("version");
    price = record->ToInt("price");
    name = record->ToString("name");
    location = record->ToString("location");
    url = record->ToString("url");
    // A catalogue name becomes a folder name; one that could point elsewhere is refused
    // before any path is built from it.
    if (!IsSafeName(name)) return false;
    count = record->ToInt("count");
    if (count == 0) CalcCount();
    if (count > kMaxCount) count = kMaxCount;
    return count >= 1;
}

std::string PackageInfo::GetDirName() const { return IsBuiltIn() ? name : selfDir() + name; }

std::string PackageInfo::GetSaveDirName() const { return selfDir() + name; }

std::string PackageInfo::GetRecordFile() const { return GetSaveDirName() + "/save.dat"; }

std::string PackageInfo::GetFileName(int i) const {
    return GetDirName() + "/" + std::to_string(i) + ".jpg";
}

std::string PackageInfo::GetThumb() const {
    if (IsInner()) return name.substr(1) + ".png";
    return GetDirName() + "/thumb.jpg";
}

std::string PackageInfo::GetInfoImage() const {
    if (IsInner()) return name.substr(1) + ".png";
    const std::string resource = "Info/" + name + ".jpg";
    if (IsBuiltIn()) return resource;
    const std::string installed = selfDir() + resource;
    return protectedFileExists(installed) ? installed : resource;
}

std::string PackageInfo::GetTitle() const {
    if (IsInner()) return name.substr(1);
    return name + "(" + std::to_string(count) + ")";
}

std::string PackageInfo::GetUrl() const {
    if (!url.empty()) return url;
    return GetCatalogueUrl() + "jigsaw/file.php?" + "name=" + name + "&" + GetCommonQuery();
}

int PackageInfo::Check() const {
    int present = 0;
    while (present < count && protectedFileExists(GetFileName(present + 1))) ++present;
    if (present == 0) return 0;
    // The package scene shows the thumbnail: without it the package is not whole.
    return present == count && protectedFileExists(GetThumb()) ? 2 : 1;
}

void PackageInfo::CalcCount() {
    count = 0;
    while (count < kMaxCount && protectedFileExists(GetFileName(count + 1))) ++count;
}

std::ostream& operator<<(std::ostream& out, const PackageInfo& info) {
    return out << "\tid=" << info.id << ",name=" << info.name << ",count=" << info.count
               << ",version=" << info.version << ",price=" << info.price
               << ",location=" << info.location << ",url=" << info.url;
}
