/*
 * Downloads files one after another on a worker thread and reports back through a queue. request()
 * adds a job, run() takes it and calls fetch(), which transfers to a partial file, unpacks
 * archives and renames. Reports go through post() into events_, and pump() hands them over on the
 * caller's thread. mutex_ guards jobs_, events_ and busy_, and is not held while a download runs
 * or a report is delivered.
 */
#include "Downloader.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "OutputFile.h"
#include "plat/system/FolderInstall.h"
#include "plat/system/Host.h"

namespace hostkit {

namespace {

void initCurlOnce() {
    // curl's global setup is shared by the whole process, so it runs once however many Downloaders
    // are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// The partial file of a download that did not make it.
class RemovedUnlessKept {
public:
    explicit RemovedUnlessKept(std::string path) : path_(std::move(path)) {}
    ~RemovedUnlessKept() {
        // Runs on every early return of fetch(). When the file was never created, unlink just
        // fails and nothing is lost.
        if (!kept_) ::unlink(path_.c_str());
    }
    RemovedUnlessKept(const RemovedUnlessKept&) = delete;
    RemovedUnlessKept& operator=(const RemovedUnlessKept&) = delete;
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

// Returns false in every case, so a caller can log and give up in one statement.
bool failed(const char* what, const std::string& name, const std::string& reason) {
    plat::Host::log("download", "%s %s: %s", what, name.c_str(), reason.c_str());
    return false;
}

// State shared by transfer() and the two curl callbacks, which get it as their user pointer. It
// must outlive curl_easy_perform.
struct Transfer {
    OutputFile* out;
    int writeError;  // errno of the first failed write, 0 while all went well
    std::uint64_t bound;
    std::uint64_t received;
    bool tooLarge;
    int lastPercent;
    std::atomic<bool>* stopping;
    std::function<void(int)> progress;
};

// Returning less than total makes curl abort, and the fields set here tell transfer() why.
// received never passes bound, so the subtraction cannot wrap: with bound 100 and 90 received, 10
// more bytes are taken and 11 are refused.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t total = size * count;
    // Without a declared length only the bytes received tell: stop before the bound is passed.
    if (total > t->bound - t->received) {
        t->tooLarge = true;
        return 0;
    }
    t->received += total;
    if (t->out->write(data, total)) return total;
    // 0 means no error in this field, so a failed write that left errno at 0 is recorded as EIO.
    t->writeError = errno ? errno : EIO;
    return 0;
}

// A non-zero return aborts the transfer; curl also calls this while no data moves, so shutdown
// need not wait for the next bytes. total is 0 while the length is unknown, and then no percent is
// reported.
int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->stopping->load()) return 1;
    if (total > 0) {
        // 100 is kept for the moment the file is complete and in place.
        int percent = static_cast<int>(now * 100 / total);
        if (percent > 99) percent = 99;
        // Only a higher percent is posted, which keeps the queue to at most 100 progress reports
        // per transfer. lastPercent starts at -1, so 0 is reported too.
        if (percent > t->lastPercent) {
            t->lastPercent = percent;
            t->progress(percent);
        }
    }
    return 0;
}

void configure(CURL* curl, const std::string& url, Transfer* t, char* error) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Links come from catalogues: never let one reach a local file or another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Makes an HTTP status of 400 or above fail the transfer, so the server's error page is not
    // saved as the download.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for its timeouts, which is needed off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // Gives up after 60 seconds below 1 byte per second. There is no limit on total time, so a
    // slow but moving download may go on.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // A declared length past the bound is refused before a byte is written.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->bound));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, t);
    // curl leaves progress callbacks off by default; without this onProgress would not run and
    // shutdown would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, t);
}

}  // namespace

Downloader::Downloader(UnpackLimits limits) : limits_(limits) { initCurlOnce(); }

Downloader::~Downloader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that the worker cannot check its wait condition, miss the change
        // and then sleep through the notify.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // The worker uses the other members, so it must have ended before they are destroyed. It is
    // not joinable when nothing was ever requested.
    if (worker_.joinable()) worker_.join();
}

void Downloader::request(const std::string& url, const std::string& path) {
    {
        // The lock also covers starting the worker, so two threads making the first request cannot
        // start two.
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({url, path});
        // Started on first use, so a host that never downloads keeps one thread.
        if (!worker_.joinable()) worker_ = std::thread(&Downloader::run, this);
    }
    wake_.notify_one();
}

void Downloader::refuse(const std::string& url) { post(DownloadEvent::kComplete, url, 0); }

void Downloader::post(DownloadEvent::Kind kind, const std::string& url, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back({kind, url, value});
}

std::size_t Downloader::pump(const std::function<void(const DownloadEvent&)>& deliver) {
    std::vector<DownloadEvent> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the whole queue and frees the lock before delivering, since deliver may call
        // request(), which locks the same mutex. Reports posted meanwhile wait for the next pump.
        batch.swap(events_);
    }
    for (const DownloadEvent& e : batch) deliver(e);
    return batch.size();
}

bool Downloader::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A running job has already left jobs_, so busy_ is needed to see it.
    return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !busy_; });
}

void Downloader::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Cleared only after the previous job's completion was posted, so once waitIdle()
            // returns true the reports are in the queue.
            busy_ = false;
            idle_.notify_all();
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
        }
        const bool ok = fetch(job);
        if (stopping_) return;
        // Must come before the completion, as reports are delivered in the order they were posted.
        if (ok) post(DownloadEvent::kProgress, job.url, 100);
        post(DownloadEvent::kComplete, job.url, ok ? 1 : 0);
    }
}

bool Downloader::fetch(const Job& job) {
    const std::filesystem::path target(job.path);
    std::error_code ec;
    // The error code is not checked here: without the folder, opening the partial file fails and
    // is logged.
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::string part = job.path + plat::kDownloadPartSuffix;
    // Declared before the transfer so that each failure below removes the partial file.
    RemovedUnlessKept partFile(part);
    if (!transfer(job, part)) return false;
    // unpackZip logs its own reason.
    if (endsWith(job.path, ".zip") && !unpackZip(part, target.parent_path().string(), limits_)) {
        return false;
    }
    // Renaming comes last, so a new file appears at job.path only once it is complete and, for an
    // archive, unpacked. An older file there is replaced in one step.
    if (std::rename(part.c_str(), job.path.c_str()) != 0) {
        return failed("cannot rename", part, std::strerror(errno));
    }
    partFile.keep();
    return true;
}

// Fetches job.url into part and flushes it to disk; false, logged, when that failed.
bool Downloader::transfer(const Job& job, const std::string& part) {
    OutputFile out(part);
    if (!out.isOpen()) return failed("cannot write", part, std::strerror(errno));
    Transfer t{&out,
               0,
               downloadBound(job.path, limits_),
               0,
               false,
               -1,
               &stopping_,
               [this, &job](int percent) { post(DownloadEvent::kProgress, job.url, percent); }};
    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl) return failed("cannot download", job.url, "no curl handle");
    // Starts empty so that the check of error[0] below can tell whether curl wrote a detailed
    // message.
    char error[CURL_ERROR_SIZE] = "";
    configure(curl.get(), job.url, &t, error);
    const CURLcode code = curl_easy_perform(curl.get());
    // Abandoned on shutdown: nobody waits for a reason.
    if (stopping_) return false;
    // The callbacks' own reasons are checked before the curl code, which would only say that
    // writing failed.
    if (t.writeError != 0) return failed("cannot write", part, std::strerror(t.writeError));
    if (code == CURLE_FILESIZE_EXCEEDED || t.tooLarge) {
        return failed("cannot download", job.url,
                      "more than the " + std::to_string(t.bound) + " bytes such a download has");
    }
    if (code != CURLE_OK) {
        return failed("cannot download", job.url, error[0] ? error : curl_easy_strerror(code));
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    // Catches what curl does not treat as an error, such as a 304 or a redirect without a target.
    if (status < 200 || status >= 300) {
        return failed("cannot download", job.url, "HTTP status " + std::to_string(status));
    }
    if (!out.finish()) return failed("cannot write", part, std::strerror(errno));
    return true;
}

}  // namespace hostkit
