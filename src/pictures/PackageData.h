#pragma once

#include <string>
#include <vector>

#include "pictures/PackageInfo.h"

// A catalogue of picture packages in file order, read from and written to the protected
// record text ("Info" with the catalogue version, "Package" with one record a package).
class CPackageData {
public:
    // A catalogue file never holds more packages than this; the records past it are damage or
    // an attack and are dropped with one line.
    static constexpr int kMaxEntries = 200;

    // Appends the valid "Package" records of path + ".cpt" (only the built-in ones when
    // builtInOnly), at most kMaxEntries of them; the version too when readVersion. Returns how
    // many were appended.
    int LoadFromFile(const std::string& path, bool builtInOnly, bool readVersion);
    // Writes the installed entries (neither inner nor built in) to path + ".cpt", protected.
    // False when the file was not replaced.
    bool SaveToFile(const std::string& path) const;
    // The text SaveToFile protects: "Package {", one record line an installed entry, "}".
    std::string SaveText() const;

    // First entry with exactly that name; valid until the catalogue changes.
    const PackageInfo* Find(const std::string& name) const;
    // 1 no entry with info's name, 0 one with the same version, 2 one with another version.
    int GetResult(const PackageInfo& info) const;
    // Overwrites the first entry with info's name, or appends a copy.
    void Add(const PackageInfo& info);
    // Removes the first entry with info's name.
    void Del(const PackageInfo& info);
    int Size() const { return static_cast<int>(entries.size()); }
    // Iteration; the pointers stay valid until the catalogue changes.
    const PackageInfo* First();
    const PackageInfo* Next();
    void Reset();
    int GetVersion() const { return version; }

private:
    std::vector<PackageInfo> entries;
    int cursor = 0;
    int version = 0;
};
