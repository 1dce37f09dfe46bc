/*
 * Passes download requests to the host and hands the host's reports to the observers registered
 * for that URL. Requests and registrations are independent, so an observer must be added before
 * the reports it wants arrive. OnProgress and OnComplete share dispatch, which copes with
 * observers that change the lists while being told. Completion removes no registration; that takes
 * DelCallBack.
 */
#include "pictures/DownloadMgr.h"

#include <algorithm>

#include "shell/GameWorld.h"
#include "shell/HostChannel.h"

CDownloadMgr* CDownloadMgr::Instance() {
    return &CGameWorld::Current().downloads.Get([] { return new CDownloadMgr(); });
}

bool CDownloadMgr::Download(const std::string& url, const std::string& path) {
    // The true below tells nothing about the download itself, whose outcome arrives through
    // OnComplete.
    SendHostCommand(hostcmd::kDownload, url + "," + path);
    return true;
}

bool CDownloadMgr::AddCallBack(DownloadCallback* observer, const std::string& url) {
    if (url.empty() || !observer) return false;
    observers[url].push_back({observer, nextSerial++});
    return true;
}

// Takes the earliest registration of observer from each URL's list, so one added twice for the
// same URL needs two calls. Lists left empty are dropped from the map.
void CDownloadMgr::DelCallBack(DownloadCallback* observer) {
    for (auto it = observers.begin(); it != observers.end();) {
        auto& list = it->second;
        auto found = std::find_if(list.begin(), list.end(), [observer](const Registration& r) {
            return r.observer == observer;
        });
        if (found != list.end()) list.erase(found);
        it = list.empty() ? observers.erase(it) : std::next(it);
    }
}

std::size_t CDownloadMgr::CountCallBacks(const std::string& url) const {
    auto it = observers.find(url);
    return it == observers.end() ? 0 : it->second.size();
}

template <class Call>
void CDownloadMgr::dispatch(const std::string& url, Call call) {
    auto it = observers.find(url);
    if (it == observers.end()) return;
    // Walk a copy of the serials and look each one up again: an observer may change the
    // list (or drop the whole entry) while it is being told.
    std::vector<std::uint64_t> turn;
    // If serials 4 and 5 are noted and the observer of 4 removes 5, the later lookup finds nothing
    // and 5 is skipped. A registration added meanwhile has a new serial and first hears the next
    // report.
    for (const Registration& r : it->second) turn.push_back(r.serial);
    // The copy stays valid even if an observer destroys the string that url refers to.
    const std::string key = url;
    for (std::uint64_t serial : turn) {
        auto entry = observers.find(key);
        if (entry == observers.end()) return;
        auto& list = entry->second;
        auto found = std::find_if(list.begin(), list.end(),
                                  [serial](const Registration& r) { return r.serial == serial; });
        if (found != list.end()) call(found->observer, key);
    }
}

void CDownloadMgr::OnProgress(const std::string& url, int percent) {
    dispatch(url,
             [percent](DownloadCallback* o, const std::string& u) { o->OnProgress(u, percent); });
}

void CDownloadMgr::OnComplete(const std::string& url, bool succeeded) {
    DownloadCallback::RESULT result =
        succeeded ? DownloadCallback::success : DownloadCallback::failed;
    dispatch(url,
             [result](DownloadCallback* o, const std::string& u) { o->OnComplete(u, result); });
}
