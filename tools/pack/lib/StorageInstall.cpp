// An install's steps, each safe to be killed after:
//   1. the package is written into the staging folder ".pack-NAME.new";
//   2. the journal ".pack-NAME.todo" (the catalogue record) is written: from here on a
//      restart acts on it;
//   3. an installed package of that name is renamed to ".pack-NAME.old";
//   4. the staging folder is renamed to NAME: the package is in;
//   5. its information picture moves into Info/, the catalogue gets the record, the old
//      folder and then the journal are removed.
// With the journal and the staging folder present the install is undone (step 3 taken
// back), with the journal alone it is finished from step 5.
#include "StorageInstall.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/Ini.h"
#include "pictures/PackageData.h"
#include "plat/system/AtomicFile.h"

namespace pack {

namespace {

namespace fs = std::filesystem;

const char kPrefix[] = ".pack-";
const char kStagingSuffix[] = ".new";
const char kAsideSuffix[] = ".old";
const char kJournalSuffix[] = ".todo";
const char kStagedInfo[] = "info.jpg.cpt";

struct InstallPaths {
    fs::path folder, staging, aside, journal, info;

    InstallPaths(const std::string& selfDir, const std::string& name)
        : folder(selfDir + name),
          staging(selfDir + kPrefix + name + kStagingSuffix),
          aside(selfDir + kPrefix + name + kAsideSuffix),
          journal(selfDir + kPrefix + name + kJournalSuffix),
          info(selfDir + "Info/" + name + ".jpg.cpt") {}
};

std::string catalogueOf(const std::string& selfDir) { return selfDir + "package"; }

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeFile(const fs::path& path, const Bytes& bytes) {
    return plat::writeFileAtomically(path.string(), bytes.data(), bytes.size());
}

bool writeStaging(const InstallPaths& paths, const PackageFiles& files, std::string& why) {
    std::error_code ec;
    fs::remove_all(paths.staging, ec);
    if (!fs::create_directories(paths.staging, ec)) {
        why = "cannot make " + paths.staging.string() + ": " + ec.message();
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; ok && i < files.pictures.size(); ++i)
        ok = writeFile(paths.staging / (std::to_string(i + 1) + ".jpg.cpt"), files.pictures[i]);
    ok = ok && writeFile(paths.staging / "thumb.jpg.cpt", files.thumb) &&
         writeFile(paths.staging / kStagedInfo, files.info);
    if (!ok) why = "cannot write into " + paths.staging.string();
    syncFolder(paths.staging);
    return ok;
}

bool readJournal(const fs::path& journal, PackageInfo& info) {
    std::ifstream in(journal);
    std::string line;
    if (!std::getline(in, line)) return false;
    CRecord record(line);
    return info.LoadFromRecord(&record);
}

// The installed packages; none before the first install, which is no fault to report.
CPackageData installedPackages(const std::string& selfDir) {
    CPackageData catalogue;
    std::error_code ec;
    if (fs::exists(catalogueOf(selfDir) + ".cpt", ec))
        catalogue.LoadFromFile(catalogueOf(selfDir), false, false);
    return catalogue;
}

bool addToCatalogue(const std::string& selfDir, const PackageInfo& info) {
    CPackageData catalogue = installedPackages(selfDir);
    catalogue.Add(info);
    return catalogue.SaveToFile(catalogueOf(selfDir));
}

// Steps 5: the package folder is in place.
bool finish(const std::string& selfDir, const InstallPaths& paths, const PackageInfo& info) {
    std::error_code ec;
    const fs::path staged = paths.folder / kStagedInfo;
    if (fs::exists(staged, ec)) {
        fs::create_directories(paths.info.parent_path(), ec);
        fs::rename(staged, paths.info, ec);
        if (ec) return false;
        syncFolder(paths.info.parent_path());
        syncFolder(paths.folder);
    }
    if (!addToCatalogue(selfDir, info)) return false;
    fs::remove_all(paths.aside, ec);
    fs::remove(paths.journal, ec);
    syncFolder(selfDir);
    return !ec;
}

void undo(const std::string& selfDir, const InstallPaths& paths) {
    std::error_code ec;
    if (!fs::exists(paths.folder, ec) && fs::exists(paths.aside, ec))
        fs::rename(paths.aside, paths.folder, ec);
    fs::remove_all(paths.staging, ec);
    syncFolder(selfDir);
    fs::remove(paths.journal, ec);
    syncFolder(selfDir);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// NAME of an entry ".pack-NAME<suffix>", or "" for other entries.
std::string installName(const std::string& entry, const std::string& suffix) {
    const std::string prefix = kPrefix;
    if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix))
        return "";
    if (!endsWith(entry, suffix)) return "";
    return entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
}

}  // namespace

bool packageExists(const std::string& selfDir, const std::string& name) {
    std::error_code ec;
    return fs::exists(selfDir + name, ec) || installedPackages(selfDir).Find(name) != nullptr;
}

InstallOutcome installPackage(const std::string& selfDir, const MadePackage& package, int scale,
                              bool replace, PackageInfo& installed, std::string& why) {
    const auto files = package.scales.find(scale);
    if (files == package.scales.end() || package.count < 1) {
        why = "the package has no pictures at scale " + std::to_string(scale);
        return InstallOutcome::kFailed;
    }
    finishInterruptedInstalls(selfDir);
    if (!replace && packageExists(selfDir, package.name)) {
        why = "a package called \"" + package.name + "\" is installed already";
        return InstallOutcome::kExists;
    }
    const InstallPaths paths(selfDir, package.name);
    if (!writeStaging(paths, files->second, why)) {
        undo(selfDir, paths);
        return InstallOutcome::kFailed;
    }
    installed = PackageInfo();
    installed.name = package.name;
    installed.count = package.count;
    installed.version = 1;
    installed.location.clear();
    std::ostringstream record;
    record << installed << "\n";
    if (!plat::writeFileAtomically(paths.journal.string(), record.str())) {
        why = "cannot write " + paths.journal.string();
        undo(selfDir, paths);
        return InstallOutcome::kFailed;
    }
    std::error_code ec;
    if (fs::exists(paths.folder, ec)) fs::rename(paths.folder, paths.aside, ec);
    if (!ec) fs::rename(paths.staging, paths.folder, ec);
    if (ec) {
        why = "cannot move the package into " + paths.folder.string() + ": " + ec.message();
        undo(selfDir, paths);
        return InstallOutcome::kFailed;
    }
    syncFolder(selfDir);
    if (!finish(selfDir, paths, installed)) {
        why = "cannot write the catalogue " + catalogueOf(selfDir) + ".cpt";
        return InstallOutcome::kFailed;
    }
    return InstallOutcome::kInstalled;
}

void finishInterruptedInstalls(const std::string& selfDir) {
    std::error_code ec;
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(selfDir, ec))
        entries.push_back(entry.path().filename().string());
    for (const std::string& entry : entries) {
        const std::string journaled = installName(entry, kJournalSuffix);
        if (!journaled.empty()) {
            const InstallPaths paths(selfDir, journaled);
            PackageInfo info;
            if (fs::exists(paths.staging, ec) || !readJournal(paths.journal, info)) {
                undo(selfDir, paths);
            } else {
                finish(selfDir, paths, info);
            }
        }
    }
    // What is left without a journal never reached step 2 (a staging folder), or finished
    // everything but its removal (a set-aside folder).
    for (const std::string& entry : entries) {
        for (const char* suffix : {kStagingSuffix, kAsideSuffix}) {
            const std::string name = installName(entry, suffix);
            if (!name.empty() && !fs::exists(selfDir + kPrefix + name + kJournalSuffix, ec))
                fs::remove_all(selfDir + entry, ec);
        }
    }
    plat::removeAtomicWriteLeftovers(selfDir);
    plat::removeAtomicWriteLeftovers(selfDir + "Info");
}

}  // namespace pack
