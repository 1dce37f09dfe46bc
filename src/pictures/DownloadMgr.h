#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Observer of the downloads of one or more URLs.
class DownloadCallback {
public:
    enum RESULT { success = 0, failed = 1 };

    virtual ~DownloadCallback() = default;
    virtual void OnProgress(const std::string& url, int percent) {
        (void)url;
        (void)percent;
    }
    virtual void OnComplete(const std::string& url, RESULT result) = 0;
};

// Hands downloads to the host and fans its progress and completion reports out to the
// observers of each URL. Observers are not owned: one must DelCallBack before it dies.
class CDownloadMgr {
public:
    static CDownloadMgr* Instance();

    // Sends "@download@" with url + "," + path to the host; registers nobody.
    bool Download(const std::string& url, const std::string& path);
    // Appends the observer to the URL's list (twice added, twice called); false for "".
    bool AddCallBack(DownloadCallback* observer, const std::string& url);
    // Removes the observer's first registration from every URL; empty URLs are dropped.
    void DelCallBack(DownloadCallback* observer);

    // Reports from the host. Observers may remove themselves or others while being told;
    // each registration still present when its turn comes is called once.
    void OnProgress(const std::string& url, int percent);
    void OnComplete(const std::string& url, bool succeeded);

    // Number of registrations for url (0 when it has no entry).
    std::size_t CountCallBacks(const std::string& url) const;
    bool HasEntry(const std::string& url) const { return observers.count(url) != 0; }

private:
    CDownloadMgr() = default;

    struct Registration {
        DownloadCallback* observer;
        std::uint64_t serial;  // tells apart two registrations of the same observer
    };

    template <class Call>
    void dispatch(const std::string& url, Call call);

    std::map<std::string, std::vector<Registration>> observers;
    std::uint64_t nextSerial = 0;
};
