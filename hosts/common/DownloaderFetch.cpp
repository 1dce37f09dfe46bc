#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "Downloader.h"
#include "plat/system/FolderInstall.h"
#include "plat/system/Host.h"

// The browser's form of the downloader: the same queue and reports, on the page's only
// thread. A few fetches run side by side, each streamed by the page's script into its
// partial file, given up when it stalls and stopped as soon as its answer passes the bound
// for its kind. Archives are unpacked one at a time, a few milliseconds in each pump(), so
// that frames keep coming. The reports still wait for pump().
namespace hostkit {

namespace {

// How a fetch ended, as the script below reports it.
enum FetchEnd {
    kFetched = 0,
    kHttpError = 1,
    kNoAnswer = 2,
    kStalled = 3,
    kDeclaredTooLarge = 4,
    kTooLarge = 5,
    kWriteFailed = 6,
};

// clang-format off
// Fetches url into the file part, at most maxBytes of it: an answer that declares more is
// refused before its body is read, one that sends more is stopped at the chunk that passes.
// Reports through tessarion_fetch_progress and, once, tessarion_fetch_ended (not after
// pageFetchAbort). A fetch gives up when a whole stall period (the page's
// Module.downloadStallSeconds, else 60 s as natively) goes by without another kilobyte. The chunks wait in the
// script until the answer is whole and are then written in one go into a file made to
// their size: no partial file reaches the saved storage, and a large answer is not copied
// again and again as its file grows.
EM_JS(void, pageFetchStart, (int id, const char* urlText, const char* partText, double maxBytes), {
  const url = UTF8ToString(urlText);
  const part = UTF8ToString(partText);
  const stallMs = (Module.downloadStallSeconds || 60) * 1000;
  const fetches = Module.tessarionFetches = Module.tessarionFetches || {};
  const controller = new AbortController();
  let chunks = [];
  let received = 0;
  let sinceArmed = 0;
  let ended = false;
  let timer = 0;
  let slice = performance.now();
  const save = function() {
    const stream = FS.open(part, "w");
    try {
      if (received > 0) FS.ftruncate(stream.fd, received);
      let at = 0;
      for (const chunk of chunks) {
        FS.write(stream, chunk, 0, chunk.length, at);
        at += chunk.length;
      }
    } finally {
      FS.close(stream);
    }
  };
  const finish = function(how, status) {
    if (ended) return;
    ended = true;
    clearTimeout(timer);
    delete fetches[id];
    controller.abort();
    try {
      if (how === 0) save();
    } catch (e) {
      how = 6;
    }
    chunks = [];
    if (how >= 0) Module._tessarion_fetch_ended(id, how, status, received);
  };
  const armStall = function() {
    clearTimeout(timer);
    sinceArmed = 0;
    timer = setTimeout(function() { finish(3, 0); }, stallMs);
  };
  const read = function(response, reader, declared) {
    reader.read().then(function(step) {
      if (ended) return;
      if (step.done) return finish(0, response.status);
      if (received + step.value.length > maxBytes) return finish(5, response.status);
      chunks.push(step.value);
      received += step.value.length;
      sinceArmed += step.value.length;
      if (sinceArmed >= 1024) armStall();
      Module._tessarion_fetch_progress(id, received, declared);
      /* Chunks that are already there come without a pause; now and then the page draws. */
      if (performance.now() - slice < 4) return read(response, reader, declared);
      setTimeout(function() {
        slice = performance.now();
        read(response, reader, declared);
      }, 0);
    }, function() { finish(2, response.status); });
  };
  const answered = function(response) {
    if (ended) return;
    if (!response.ok) return finish(1, response.status);
    const length = Number(response.headers.get("Content-Length") || NaN);
    const encoded = response.headers.get("Content-Encoding") !== null;
    const declared = Number.isFinite(length) && length >= 0 && !encoded ? length : -1;
    if (declared > maxBytes) return finish(4, response.status);
    armStall();
    read(response, response.body.getReader(), declared);
  };
  fetches[id] = function() { finish(-1, 0); };
  armStall();
  /* Even a fetch refused at once reports later, never inside this call. */
  Promise.resolve()
      .then(function() {
        return fetch(url, {signal: controller.signal, cache: "no-store", credentials: "omit"});
      })
      .then(answered, function() { finish(2, 0); });
});

EM_JS(void, pageFetchAbort, (int id), {
  const abort = Module.tessarionFetches && Module.tessarionFetches[id];
  if (abort) abort();
});
// clang-format on

// Fetches that run side by side; the rest wait their turn. Fewer than the six connections
// a browser opens to one server, so a waiting fetch never counts a stall it does not have.
constexpr std::size_t kFetchesAtOnce = 4;
// How long the unpack may take of each frame.
constexpr double kUnpackMillisecondsPerFrame = 4;
constexpr std::size_t kUnpackBytesPerStep = 128 * 1024;

// What a download is called while it is not yet in place.
std::string partOf(const std::string& path) { return path + plat::kDownloadPartSuffix; }

bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool failed(const char* what, const std::string& name, const std::string& reason) {
    plat::Host::log("download", "%s %s: %s", what, name.c_str(), reason.c_str());
    return false;
}

// Why a fetch that did not end with kFetched failed, for the log.
std::string reasonOf(int end, int status, double received, std::uint64_t bound) {
    switch (end) {
        case kHttpError:
            return "HTTP status " + std::to_string(status);
        case kStalled:
            return "no progress for a whole stall period";
        case kDeclaredTooLarge:
            return "its answer declares more than " + std::to_string(bound) + " bytes";
        case kTooLarge:
            return "its answer passed " + std::to_string(bound) + " bytes, stopped after " +
                   std::to_string(static_cast<std::uint64_t>(received)) + " bytes";
        case kWriteFailed:
            return "its file cannot be written";
        case kNoAnswer:
            return received > 0 ? "the answer broke off" : "no answer";
        default:
            return "unknown end " + std::to_string(end);
    }
}

// Whoever waits for the script's reports on a fetch, by the fetch's id.
class FetchListener {
public:
    virtual void fetchProgress(int id, double received, double total) = 0;
    virtual void fetchEnded(int id, int end, int status, double received) = 0;

protected:
    ~FetchListener() = default;
};

std::map<int, FetchListener*>& listeners() {
    static std::map<int, FetchListener*> byId;
    return byId;
}

int nextFetchId() {
    static int id = 0;
    return ++id;
}

}  // namespace

// The fetches in flight and the unpacks: only archives that arrived whole wait to be
// unpacked, one at a time, since unpacks into one folder share its staging names.
class Downloader::PageWork final : public FetchListener {
public:
    explicit PageWork(Downloader& owner) : owner_(owner) {}

    // A fetch in flight has no file yet; an archive that arrived has its partial file.
    ~PageWork() {
        for (const auto& entry : fetches_) {
            listeners().erase(entry.first);
            pageFetchAbort(entry.first);
        }
        if (unpack_) {
            const std::string part = partOf(unpack_->job.path);
            unpack_.reset();
            std::remove(part.c_str());
        }
        for (const Job& job : arrived_) std::remove(partOf(job.path).c_str());
    }
    PageWork(const PageWork&) = delete;
    PageWork& operator=(const PageWork&) = delete;

    bool idle() const { return fetches_.empty() && arrived_.empty() && !unpack_; }

    // Starts queued jobs while there is room; a job waits while another one writes its path.
    void startWaiting() {
        for (auto it = owner_.jobs_.begin();
             it != owner_.jobs_.end() && fetches_.size() < kFetchesAtOnce;) {
            if (writes(it->path)) {
                ++it;
                continue;
            }
            Job job = std::move(*it);
            it = owner_.jobs_.erase(it);
            start(std::move(job));
        }
    }

    // Unpacks for at most a frame's share of time.
    void unpackForAFrame() {
        const double begin = emscripten_get_now();
        while (emscripten_get_now() - begin < kUnpackMillisecondsPerFrame) {
            if (!unpack_) {
                if (arrived_.empty()) return;
                unpack_ = std::make_unique<Unpack>(std::move(arrived_.front()), owner_.limits_);
                arrived_.pop_front();
            }
            const ZipUnpacker::State state = unpack_->unpacker.step(kUnpackBytesPerStep);
            if (state == ZipUnpacker::State::kRunning) continue;
            const Job job = std::move(unpack_->job);
            unpack_.reset();
            finish(job, state == ZipUnpacker::State::kDone && putInPlace(job));
        }
    }

    void fetchProgress(int id, double received, double total) override {
        auto it = fetches_.find(id);
        if (it == fetches_.end() || total <= 0) return;
        // 100 is kept for the moment the file is complete and in place.
        const int percent = static_cast<int>(std::min(99.0, received * 100 / total));
        if (percent <= it->second.lastPercent) return;
        it->second.lastPercent = percent;
        owner_.post(DownloadEvent::kProgress, it->second.job.url, percent);
    }

    void fetchEnded(int id, int end, int status, double received) override {
        auto it = fetches_.find(id);
        if (it == fetches_.end()) return;
        listeners().erase(id);
        Job job = std::move(it->second.job);
        fetches_.erase(it);
        if (end != kFetched) {
            failed("cannot download", job.url,
                   reasonOf(end, status, received, downloadBound(job.path, owner_.limits_)));
            finish(job, false);
        } else if (endsWith(job.path, ".zip")) {
            arrived_.push_back(std::move(job));
        } else {
            finish(job, putInPlace(job));
        }
        startWaiting();
    }

private:
    struct Fetch {
        Job job;
        int lastPercent = -1;
    };
    // An archive being unpacked from its partial file into the folder that holds its path.
    struct Unpack {
        Unpack(Job arrived, const UnpackLimits& limits)
            : job(std::move(arrived)),
              unpacker(partOf(job.path), std::filesystem::path(job.path).parent_path().string(),
                       limits) {}
        Job job;
        ZipUnpacker unpacker;
    };

    bool writes(const std::string& path) const {
        auto same = [&path](const Job& job) { return job.path == path; };
        return std::any_of(fetches_.begin(), fetches_.end(),
                           [&same](const auto& f) { return same(f.second.job); }) ||
               std::any_of(arrived_.begin(), arrived_.end(), same) ||
               (unpack_ && same(unpack_->job));
    }

    void start(Job job) {
        const std::filesystem::path target(job.path);
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        const int id = nextFetchId();
        const std::uint64_t bound = downloadBound(job.path, owner_.limits_);
        const Job& started = (fetches_[id] = Fetch{std::move(job)}).job;
        listeners()[id] = this;
        pageFetchStart(id, started.url.c_str(), partOf(started.path).c_str(),
                       static_cast<double>(bound));
    }

    // Renames the partial file to the job's path.
    bool putInPlace(const Job& job) {
        const std::string part = partOf(job.path);
        if (std::rename(part.c_str(), job.path.c_str()) == 0) return true;
        return failed("cannot rename", part, std::strerror(errno));
    }

    // Reports the job's end; a failed job's partial file goes.
    void finish(const Job& job, bool ok) {
        if (!ok) std::remove(partOf(job.path).c_str());
        if (ok) owner_.post(DownloadEvent::kProgress, job.url, 100);
        owner_.post(DownloadEvent::kComplete, job.url, ok ? 1 : 0);
    }

    Downloader& owner_;
    std::map<int, Fetch> fetches_;
    std::deque<Job> arrived_;
    std::unique_ptr<Unpack> unpack_;
};

Downloader::Downloader(UnpackLimits limits)
    : limits_(limits), page_(std::make_unique<PageWork>(*this)) {}

Downloader::~Downloader() {
    stopping_ = true;
    jobs_.clear();
    page_.reset();
}

void Downloader::request(const std::string& url, const std::string& path) {
    jobs_.push_back({url, path});
    page_->startWaiting();
}

void Downloader::refuse(const std::string& url) { post(DownloadEvent::kComplete, url, 0); }

void Downloader::post(DownloadEvent::Kind kind, const std::string& url, int value) {
    events_.push_back({kind, url, value});
}

std::size_t Downloader::pump(const std::function<void(const DownloadEvent&)>& deliver) {
    page_->unpackForAFrame();
    std::vector<DownloadEvent> batch;
    batch.swap(events_);
    for (const DownloadEvent& e : batch) deliver(e);
    return batch.size();
}

// The page cannot block: this only says whether everything has finished.
bool Downloader::waitIdle(std::chrono::milliseconds /*timeout*/) {
    return jobs_.empty() && page_->idle();
}

}  // namespace hostkit

extern "C" {

// The page's script reports on the fetches it runs (pageFetchStart).
EMSCRIPTEN_KEEPALIVE void tessarion_fetch_progress(int id, double received, double total) {
    auto it = hostkit::listeners().find(id);
    if (it != hostkit::listeners().end()) it->second->fetchProgress(id, received, total);
}

EMSCRIPTEN_KEEPALIVE void tessarion_fetch_ended(int id, int end, int status, double received) {
    auto it = hostkit::listeners().find(id);
    if (it != hostkit::listeners().end()) it->second->fetchEnded(id, end, status, received);
}

}  // extern "C"
