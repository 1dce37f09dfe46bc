#pragma once

#include <string>

#include "plat/core/Geometry.h"
#include "shell/DesignSize.h"

// The game's environment: what the host handed over and the screen class of the surface.
class CEnviroment {
public:
    static CEnviroment* Instance();

    // Storage root (gets a trailing "/" when non-empty), package name and user id verbatim.
    void Init(const char* storageDir, const char* packageName, const char* userId);
    // Fixes scale and resource sub-directory from the surface size in pixels.
    void SetScreenSize(int width, int height);

    int GetScale() const { return scale; }
    bool IsXLargeScreen() const { return xLargeScreen; }
    std::string GetExternalStorageDir() const { return externalStorageDir; }
    std::string GetPackageName() const { return packageName; }
    std::string GetUserID() const { return userId; }
    std::string GetResourcePath() const { return resourcePath; }
    // Storage root + "Brumo/" + package name + "/": the root of every file the game keeps.
    std::string GetSelfStorageDir() const;

private:
    CEnviroment() = default;

    std::string externalStorageDir;
    std::string packageName;
    std::string userId;
    std::string resourcePath;
    int scale = 1;
    bool xLargeScreen = false;
};

// Design units (kDesignWidth x kDesignHeight space) to view points: v times the integer
// scale.
int ScaleByEnv(int v);
// A design point (x, y) in view points.
plat::Point PointByEnv(int x, int y);
