#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZipUnpack.h"

namespace hostkit {

// One report for the core, in the order the core must see them.
struct DownloadEvent {
    enum Kind { kProgress, kComplete };
    Kind kind;
    std::string url;
    // kProgress: percent 0..100; kComplete: 1 success, 0 failure.
    int value;
};

// Fetches http and https links with libcurl on one worker thread, one download at a time.
// Each download is written to PATH + ".part"; an archive whose path ends in ".zip" is
// unpacked from there, within the given limits, into the folder that holds PATH; then the
// file is renamed to PATH. Progress (0..99 while bytes arrive, 100 once the file is in place)
// and exactly one completion per request wait in a queue until the rendering thread pumps
// them. A failed download logs its URL or file and the reason. In the page, a few fetches
// run side by side instead, each given up when it stalls or its answer passes the bound for
// its kind, and archives are unpacked in steps within pump() (DownloaderFetch.cpp).
class Downloader {
public:
    explicit Downloader(UnpackLimits limits = {});
    // Stops the worker: the running download is abandoned (its partial file removed) and
    // queued ones are dropped without reports.
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Any thread. Queues a download of url into path (an absolute file path).
    void request(const std::string& url, const std::string& path);
    // Any thread. Reports a failed download of url without fetching it.
    void refuse(const std::string& url);

    // Rendering thread: hands every waiting report to deliver, oldest first, and returns
    // how many there were. deliver may call request().
    std::size_t pump(const std::function<void(const DownloadEvent&)>& deliver);

    // Waits until no download is queued or running (their reports are then waiting);
    // false when the timeout passed first.
    bool waitIdle(std::chrono::milliseconds timeout);

private:
    struct Job {
        std::string url;
        std::string path;
    };

    void run();
    bool fetch(const Job& job);
    bool transfer(const Job& job, const std::string& part);
    void post(DownloadEvent::Kind kind, const std::string& url, int value);

    const UnpackLimits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    std::atomic<bool> stopping_{false};
    std::vector<DownloadEvent> events_;
    std::thread worker_;
#ifdef __EMSCRIPTEN__
    // The page's fetches in flight and its unpacks, run between frames (DownloaderFetch.cpp).
    class PageWork;
    std::unique_ptr<PageWork> page_;
#endif
};

}  // namespace hostkit
