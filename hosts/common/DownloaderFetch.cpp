#include <emscripten/fetch.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "Downloader.h"
#include "OutputFile.h"
#include "plat/system/FolderInstall.h"
#include "plat/system/Host.h"

// The browser's form of the downloader: the same queue and reports, served one download
// at a time by emscripten_fetch on the page's only thread. Its callbacks run between
// frames, so the reports still wait for pump() like the worker thread's.
namespace hostkit {

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool failed(const char* what, const std::string& name, const std::string& reason) {
    plat::Host::log("download", "%s %s: %s", what, name.c_str(), reason.c_str());
    return false;
}

// The fetch each downloader has running, so that a downloader going away can abandon it.
std::map<Downloader*, emscripten_fetch_t*>& running() {
    static std::map<Downloader*, emscripten_fetch_t*> fetches;
    return fetches;
}

// The partial file of a download that did not make it.
class RemovedUnlessKept {
public:
    explicit RemovedUnlessKept(std::string path) : path_(std::move(path)) {}
    ~RemovedUnlessKept() {
        if (!kept_) std::remove(path_.c_str());
    }
    RemovedUnlessKept(const RemovedUnlessKept&) = delete;
    RemovedUnlessKept& operator=(const RemovedUnlessKept&) = delete;
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

// Writes the fetched bytes to path + ".part", unpacks an archive from there into the folder
// that holds path, then renames the file to path; false, logged, when any step failed.
bool save(const char* data, std::size_t size, const std::string& path, const UnpackLimits& limits) {
    const std::filesystem::path target(path);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::string part = path + plat::kDownloadPartSuffix;
    if (size > downloadBound(path, limits)) {
        return failed("cannot save", path,
                      "more than the " + std::to_string(downloadBound(path, limits)) +
                          " bytes such a download has");
    }
    RemovedUnlessKept partFile(part);
    {
        OutputFile out(part);
        if (!out.isOpen() || !out.write(data, size) || !out.finish()) {
            return failed("cannot write", part, std::strerror(errno));
        }
    }
    // unpackZip logs its own reason.
    if (endsWith(path, ".zip") && !unpackZip(part, target.parent_path().string(), limits)) {
        return false;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        return failed("cannot rename", part, std::strerror(errno));
    }
    partFile.keep();
    return true;
}

}  // namespace

// What one fetch in flight needs in its callbacks.
struct FetchTask {
    Downloader* owner;
    std::string url;
    std::string path;
    int lastPercent = -1;
};

Downloader::Downloader(UnpackLimits limits) : limits_(limits) {}

Downloader::~Downloader() {
    stopping_ = true;
    jobs_.clear();
    auto it = running().find(this);
    if (it == running().end()) return;
    emscripten_fetch_t* fetch = it->second;
    running().erase(it);
    // Closing a fetch in flight calls its error handler at once; without an owner it only
    // lets go of its task.
    static_cast<FetchTask*>(fetch->userData)->owner = nullptr;
    emscripten_fetch_close(fetch);
}

void Downloader::request(const std::string& url, const std::string& path) {
    jobs_.push_back({url, path});
    if (!busy_) run();
}

void Downloader::refuse(const std::string& url) { post(DownloadEvent::kComplete, url, 0); }

void Downloader::post(DownloadEvent::Kind kind, const std::string& url, int value) {
    events_.push_back({kind, url, value});
}

std::size_t Downloader::pump(const std::function<void(const DownloadEvent&)>& deliver) {
    std::vector<DownloadEvent> batch;
    batch.swap(events_);
    for (const DownloadEvent& e : batch) deliver(e);
    return batch.size();
}

// The page cannot block: this only says whether everything has finished.
bool Downloader::waitIdle(std::chrono::milliseconds /*timeout*/) { return jobs_.empty() && !busy_; }

// Starts the next queued download; its callbacks start the one after.
void Downloader::run() {
    if (jobs_.empty() || stopping_) {
        busy_ = false;
        return;
    }
    busy_ = true;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = new FetchTask{this, job.url, job.path};
    attr.onprogress = [](emscripten_fetch_t* f) {
        auto* task = static_cast<FetchTask*>(f->userData);
        if (!task->owner || f->totalBytes == 0) return;
        // 100 is kept for the moment the file is complete and in place.
        const int percent = static_cast<int>(
            std::min<uint64_t>(99, (f->dataOffset + f->numBytes) * 100 / f->totalBytes));
        if (percent <= task->lastPercent) return;
        task->lastPercent = percent;
        task->owner->post(DownloadEvent::kProgress, task->url, percent);
    };
    auto finished = [](emscripten_fetch_t* f) {
        auto* task = static_cast<FetchTask*>(f->userData);
        Downloader* owner = task->owner;
        if (!owner) {
            // The downloader is closing this fetch as it goes away.
            delete task;
            return;
        }
        running().erase(owner);
        const bool ok = f->status >= 200 && f->status < 300
                            ? save(f->data, f->numBytes, task->path, owner->limits_)
                            : failed("cannot download", task->url,
                                     f->status == 0 ? std::string("no answer")
                                                    : "HTTP status " + std::to_string(f->status));
        if (ok) owner->post(DownloadEvent::kProgress, task->url, 100);
        owner->post(DownloadEvent::kComplete, task->url, ok ? 1 : 0);
        delete task;
        emscripten_fetch_close(f);
        owner->run();
    };
    attr.onsuccess = finished;
    attr.onerror = finished;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, job.url.c_str());
    if (fetch) {
        running()[this] = fetch;
        return;
    }
    delete static_cast<FetchTask*>(attr.userData);
    failed("cannot download", job.url, "the browser refused the request");
    post(DownloadEvent::kComplete, job.url, 0);
    run();
}

}  // namespace hostkit
