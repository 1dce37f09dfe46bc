#pragma once

#include <string>

#include "pictures/DownloadMgr.h"
#include "pictures/PackageData.h"

// The packages the catalogue server offers: the last catalogue received (the storage
// folder's "Info/remotepackage.txt") with the shipped one as fallback. Creating it asks
// the server once for a newer catalogue; its arrival replaces the list in place.
class CRemotePackageData : public DownloadCallback {
public:
    // How the last catalogue request went.
    enum class Reply { Waiting, Arrived, Unreachable };

    static CRemotePackageData* Instance();

    // Asks the server (again) for a newer catalogue; the reply comes through OnComplete.
    void Request();
    Reply GetReply() const { return reply; }

    // Re-reads the catalogue files, appending to what is held.
    void Load();
    // Success: the list is read again from the files the download left; failure keeps it.
    void OnComplete(const std::string& url, RESULT result) override;

    CPackageData* GetData() { return &data; }
    // The catalogue request sent at creation.
    const std::string& GetRequestUrl() const { return requestUrl; }

private:
    CRemotePackageData();

    CPackageData data;
    std::string requestUrl;
    Reply reply = Reply::Waiting;
};
