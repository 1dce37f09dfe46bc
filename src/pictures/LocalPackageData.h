#pragma once

#include "pictures/PackageData.h"

// The built-in packages (resource "package.txt") followed by the installed ones (the
// storage folder's "package"), read once on first use and kept for the process.
class CLocalPackageData {
public:
    static CPackageData* Instance();
    // Writes the installed entries to the storage folder's "package" (protected).
    static bool Save();

private:
    CLocalPackageData();

    CPackageData data;
};
