/*
 * Keeps the host's paths and names, and picks one integer scale and its matching resource
 * directory from the surface size. ScaleByEnv and PointByEnv read that scale on every call.
 */
#include "shell/Enviroment.h"

#include "plat/system/FileUtils.h"
#include "shell/GameWorld.h"

CEnviroment* CEnviroment::Instance() {
    return &CGameWorld::Current().enviroment.Get([] { return new CEnviroment(); });
}

void CEnviroment::Init(const char* storageDir, const char* package, const char* user) {
    externalStorageDir = storageDir ? storageDir : "";
    if (!externalStorageDir.empty() && externalStorageDir.back() != '/') {
        externalStorageDir += '/';
    }
    packageName = package ? package : "";
    userId = user ? user : "";
}

void CEnviroment::SetScreenSize(int width, int height) {
    // A surface 800 wide and 480 high gets scale 2 but is not extra large, as 480 is not above
    // 640. One 320 wide stays at scale 1, because the width must exceed 320.
    if (height >= 320 && width > 320) {
        scale = 2;
        resourcePath = "large/";
        if (height > 640 && width > 640) xLargeScreen = true;
    } else {
        scale = 1;
        resourcePath = "normal/";
    }
    plat::FileUtils::setResourceDirectory(resourcePath);
}

std::string CEnviroment::GetSelfStorageDir() const {
    return externalStorageDir + "Brumo/" + packageName + "/";
}

int ScaleByEnv(int v) { return v * CEnviroment::Instance()->GetScale(); }

plat::Point PointByEnv(int x, int y) {
    return plat::Point(static_cast<float>(ScaleByEnv(x)), static_cast<float>(ScaleByEnv(y)));
}
