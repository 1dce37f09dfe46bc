#include "pictures/RemotePackageData.h"

#include "shell/Enviroment.h"
#include "shell/GameWorld.h"
#include "shell/Server.h"

namespace {

std::string selfDir() { return CEnviroment::Instance()->GetSelfStorageDir(); }

}  // namespace

CRemotePackageData* CRemotePackageData::Instance() {
    return &CGameWorld::Current().remotePackages.Get([] { return new CRemotePackageData(); });
}

CRemotePackageData::CRemotePackageData() {
    Load();
    requestUrl = GetCatalogueUrl() + "jigsaw/jigsaw.php?" + GetCommonQuery() +
                 "&version=" + std::to_string(data.GetVersion());
    CDownloadMgr::Instance()->AddCallBack(this, requestUrl);
    Request();
}

void CRemotePackageData::Request() {
    reply = Reply::Waiting;
    CDownloadMgr::Instance()->Download(requestUrl, selfDir() + "Info/info.zip");
}

void CRemotePackageData::Load() {
    const int received = data.LoadFromFile(selfDir() + "Info/remotepackage.txt", false, true);
    if (received > 0) {
        // The built-in packages are always offered, whatever the server sent.
        data.LoadFromFile("Info/remotepackage.txt", true, false);
    } else {
        data.LoadFromFile("Info/remotepackage.txt", false, true);
    }
}

void CRemotePackageData::OnComplete(const std::string&, RESULT result) {
    reply = result == success ? Reply::Arrived : Reply::Unreachable;
    if (result != success) return;
    data.Reset();
    Load();
}
