/*
 * Takes a drop from its paths to an installed picture package. complete picks the name and may
 * wait for answer; start lists the files and sets up the packing, which runs on a worker or one
 * photo per pump. pump passes on the progress and calls install when the packing has ended, and
 * finished reports the outcome and makes room for the next drop. From the worker's launch to its
 * join, files_, next_ and builder_ belong to it alone; progress and result cross over under the
 * report's lock.
 */
#include "PhotoDrop.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "CoreDriver.h"
#include "PackageName.h"
#include "PhotoFiles.h"
#include "StorageInstall.h"
#include "shell/HostCommands.h"

namespace photos {

PhotoDrop::~PhotoDrop() {
    // The worker uses this object's members, and destroying a thread that is still joinable would
    // end the program.
    if (worker_.joinable()) worker_.join();
}

void PhotoDrop::Report::onPhoto(int index, int count, const std::string& path) {
    std::lock_guard<std::mutex> hold(lock);
    // A newer photo overwrites one that pump has not shown yet, so the game may skip some.
    done = index;
    total = count;
    file = std::filesystem::path(path).filename().string();
    changed = true;
}

void PhotoDrop::Report::onNotice(const std::string& line) {
    std::fprintf(stderr, "tessarion: %s\n", line.c_str());
    std::lock_guard<std::mutex> hold(lock);
    // install counts these lines as the skipped files.
    notices.push_back(line);
}

void PhotoDrop::begin() {
    if (busy_) return;
    collecting_ = true;
    dropped_.clear();
}

void PhotoDrop::add(const std::string& path) {
    if (busy_) return;
    // Paths that arrive without begin open a drop too.
    collecting_ = true;
    dropped_.push_back(path);
}

void PhotoDrop::complete() {
    if (busy_ || !collecting_) return;
    collecting_ = false;
    if (dropped_.empty()) return;
    selfDir_ = core_.selfStorageDir();
    scale_ = core_.pictureScale();
    if (selfDir_.empty()) return;
    // Set only after the early returns: from here on, just answer and finished clear it.
    busy_ = true;
    name_ = pack::packageNameFor(dropped_);
    std::string why;
    if (!pack::isSafePackageName(name_, why)) name_ = "My Photos";
    // Done before the check below, since finishing an earlier install may change which packages
    // exist.
    pack::finishInterruptedInstalls(selfDir_);
    if (pack::packageExists(selfDir_, name_)) {
        waiting_ = true;
        core_.photosAskReplace(name_);
        return;
    }
    start(false);
}

void PhotoDrop::answer(const std::string& answer) {
    if (!waiting_) return;
    waiting_ = false;
    if (answer == hostcmd::kReplace) {
        start(true);
    } else {
        // Any answer but the replacing one keeps the old package and drops the new photos.
        busy_ = false;
    }
}

void PhotoDrop::start(bool replace) {
    replace_ = replace;
    report_ = std::make_unique<Report>();
    // Reset before the worker starts, or the flag of the last drop would make pump install at
    // once.
    workerDone_ = false;
    std::vector<std::string> skipped;
    files_ = pack::listPhotoFiles(dropped_, skipped);
    next_ = 0;
    for (const std::string& line : skipped) report_->onNotice(line);
    builder_ = std::make_unique<pack::PackageBuilder>(name_, std::vector<int>{scale_}, *report_);
    core_.photosProgress(name_, 0, int(files_.size()), "");
    if (packing_ == kOnWorker) {
        worker_ = std::thread([this] {
            while (packNext()) {
            }
            endPacking();
        });
    }
}

bool PhotoDrop::packNext() {
    if (next_ == files_.size()) return false;
    const std::string& file = files_[next_];
    const auto load = [&file](pack::Bytes& bytes, std::string& why) {
        return pack::readPhotoFile(file, bytes, why);
    };
    // add can also end the packing early by returning false.
    const bool more = builder_->add(int(next_), int(files_.size()), file, load);
    ++next_;
    return more;
}

void PhotoDrop::endPacking() {
    pack::MadePackage made;
    std::string why;
    // Runs outside the lock, so pump is not held up meanwhile. The result and workerDone_ are then
    // set under one lock, so whoever sees the flag also sees the result.
    const bool ok = builder_->finish(made, why);
    std::lock_guard<std::mutex> hold(report_->lock);
    made_ = std::move(made);
    madeOk_ = ok;
    why_ = why;
    workerDone_ = true;
}

void PhotoDrop::pump() {
    // A report exists only from start to install; at other times there is nothing to do.
    if (!report_) return;
    if (packing_ == kInPump) {
        // Three photos take four pumps if add never stops early: three pack, and the fourth finds
        // none left, ends the packing and installs.
        if (!packNext()) {
            endPacking();
        } else if (next_ < files_.size()) {
            // The frame drawn now shows the photo the next pump packs.
            report_->onPhoto(int(next_), int(files_.size()), files_[next_]);
        }
    }
    bool done = false;
    {
        // The lock is let go before install, which destroys the report and its mutex.
        std::lock_guard<std::mutex> hold(report_->lock);
        if (report_->changed)
            core_.photosProgress(name_, report_->done, report_->total, report_->file);
        report_->changed = false;
        done = workerDone_;
    }
    if (!done) return;
    // The worker may still be releasing the report's lock, so it must have ended before install
    // runs.
    if (worker_.joinable()) worker_.join();
    install();
}

void PhotoDrop::install() {
    const std::size_t skipped = report_->notices.size();
    // The builder was handed the report, so it goes first; the notices had to be counted before
    // either.
    builder_.reset();
    files_.clear();
    report_.reset();
    const std::string skippedText =
        skipped == 0
            ? ""
            : ", " + std::to_string(skipped) + (skipped == 1 ? " file" : " files") + " skipped";
    if (!madeOk_) {
        // A null record tells the core that no package was installed.
        finished(nullptr, "No package made", why_ + skippedText);
        return;
    }
    PackageInfo installed;
    std::string why;
    if (pack::installPackage(selfDir_, made_, scale_, replace_, installed, why) !=
        pack::InstallOutcome::kInstalled) {
        std::fprintf(stderr, "tessarion: %s\n", why.c_str());
        finished(nullptr, "No package made", why);
        return;
    }
    std::ostringstream record;
    record << installed;
    const std::string line = record.str();
    finished(
        &line, "\"" + name_ + "\" is ready",
        std::to_string(made_.count) + (made_.count == 1 ? " picture" : " pictures") + skippedText);
}

void PhotoDrop::finished(const std::string* record, const std::string& title,
                         const std::string& detail) {
    // Lets go of the packed data, which is not needed once the outcome is known.
    made_ = pack::MadePackage();
    busy_ = false;
    core_.photosFinished(record, title, detail);
}

}  // namespace photos
