#include "Downloader.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "ZipUnpack.h"

namespace hostkit {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct Transfer {
    int fd;
    bool writeFailed;
    int lastPercent;
    std::atomic<bool>* stopping;
    std::function<void(int)> progress;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t total = size * count;
    size_t done = 0;
    while (done < total) {
        const ssize_t n = ::write(t->fd, data + done, total - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            t->writeFailed = true;
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    return total;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->stopping->load()) return 1;
    if (total > 0) {
        // 100 is kept for the moment the file is complete and in place.
        int percent = static_cast<int>(now * 100 / total);
        if (percent > 99) percent = 99;
        if (percent > t->lastPercent) {
            t->lastPercent = percent;
            t->progress(percent);
        }
    }
    return 0;
}

}  // namespace

Downloader::Downloader() { initCurlOnce(); }

Downloader::~Downloader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void Downloader::request(const std::string& url, const std::string& path) {
    {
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
        batch.swap(events_);
    }
    for (const DownloadEvent& e : batch) deliver(e);
    return batch.size();
}

bool Downloader::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !busy_; });
}

void Downloader::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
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
        if (ok) post(DownloadEvent::kProgress, job.url, 100);
        post(DownloadEvent::kComplete, job.url, ok ? 1 : 0);
    }
}

bool Downloader::fetch(const Job& job) {
    namespace fs = std::filesystem;
    const fs::path target(job.path);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const std::string part = job.path + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;

    Transfer t{fd, false, -1, &stopping_,
               [this, &job](int percent) { post(DownloadEvent::kProgress, job.url, percent); }};
    CURL* curl = curl_easy_init();
    bool ok = curl != nullptr;
    if (ok) {
        curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
        // Links come from catalogues: never let one reach a local file or another protocol.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        ok = curl_easy_perform(curl) == CURLE_OK && !t.writeFailed;
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        ok = ok && status >= 200 && status < 300;
        curl_easy_cleanup(curl);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && endsWith(job.path, ".zip")) ok = unpackZip(part, target.parent_path().string());
    if (ok) ok = std::rename(part.c_str(), job.path.c_str()) == 0;
    if (!ok) ::unlink(part.c_str());
    return ok;
}

}  // namespace hostkit
