#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PackageMaker.h"

namespace driver {
class CoreDriver;
}

namespace photos {

// Photos or folders the player hands over become a picture package named after the folder
// (or "My Photos"): made while the game shows the progress, installed in the game's storage
// folder on the rendering thread once made, after the player agreed when it replaces a
// package of the same name. One drop at a time; what is dropped meanwhile is left alone.
// Every call happens on the rendering thread.
class PhotoDrop {
public:
    // Where the photos are packed: on a worker thread, or one photo in each pump() where
    // there are no threads (the page), so the game draws its progress between photos.
    enum Packing { kOnWorker, kInPump };

    // core is not owned and must outlive this.
    PhotoDrop(driver::CoreDriver& core, Packing packing) : core_(core), packing_(packing) {}
    // Waits for a packing in work to end.
    ~PhotoDrop();
    PhotoDrop(const PhotoDrop&) = delete;
    PhotoDrop& operator=(const PhotoDrop&) = delete;

    // A drop begins, brings paths, completes (SDL's drop events, the page's chosen files).
    void begin();
    void add(const std::string& path);
    void complete();
    // The player's answer to the question whether to replace (hostcmd::kPhotos).
    void answer(const std::string& answer);
    // Once a frame: hands the progress to the game, and installs a package once it is made.
    void pump();
    // From a completed drop until its outcome is shown (or the player kept the old package).
    bool busy() const { return busy_; }

private:
    // What the packing reports, under lock.
    struct Report : pack::PackListener {
        std::mutex lock;
        int done = 0, total = 0;
        std::string file;
        bool changed = false;
        std::vector<std::string> notices;
        void onPhoto(int index, int count, const std::string& path) override;
        void onNotice(const std::string& line) override;
    };

    void start(bool replace);
    // Packs the next photo; false once none is left to pack.
    bool packNext();
    // Ends the packing: the package (or why there is none) waits for install().
    void endPacking();
    void install();
    void finished(const std::string* record, const std::string& title, const std::string& detail);

    driver::CoreDriver& core_;
    const Packing packing_;
    std::vector<std::string> dropped_;
    bool collecting_ = false;
    bool busy_ = false;     // from a completed drop to its outcome
    bool waiting_ = false;  // for the player's answer
    bool replace_ = false;
    std::string name_;
    std::string selfDir_;
    int scale_ = 1;
    std::unique_ptr<Report> report_;
    // The packing: by the worker while it runs, else by pump().
    std::vector<std::string> files_;
    std::size_t next_ = 0;
    std::unique_ptr<pack::PackageBuilder> builder_;
    pack::MadePackage made_;
    bool madeOk_ = false;
    std::string why_;
    bool workerDone_ = false;  // under report_->lock
    std::thread worker_;
};

}  // namespace photos
