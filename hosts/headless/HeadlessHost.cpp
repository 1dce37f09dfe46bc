/*
 * Runs the game without a display, on a virtual clock, an offscreen renderer and a recording audio
 * backend. start() brings up SDL, the platform and the core in that order, and the destructor
 * takes them down in reverse. Time moves only in stepFrames, which sets the clock, delivers
 * download reports, runs the core's frame and logs what happened. Touches, keys and script
 * commands go to the core and mostly step frames themselves, so a script sees their effect at
 * once.
 */
#include "HeadlessHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "Board.h"
#include "CommandChannel.h"
#include "Downloader.h"
#include "HostPaths.h"
#include "plat/graph/Director.h"
#include "plat/graph/Scene.h"
#include "plat/graph/View.h"
#include "plat/media/AudioPlayer.h"
#include "plat/media/Image.h"
#include "plat/render/RenderDevice.h"
#include "plat/system/Host.h"
#include "plat/system/Runtime.h"
#include "shell/DesignSize.h"
#include "shell/HostCommands.h"

namespace headless {

namespace {

// 2026-01-01 00:00:00 UTC: every run starts at the same moment.
constexpr double kEpoch = 1767225600.0;

// Cuts after the last "::", so "Mode3::CPlayScene" gives "CPlayScene"; a name without one comes
// back whole.
std::string withoutNamespaces(const std::string& name) {
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

HeadlessHost::HeadlessHost(Options options) : options_(std::move(options)), clock_(kEpoch) {}

HeadlessHost::~HeadlessHost() {
    // The download worker stops before the game it reports to; the platform ends before SDL.
    downloads_.reset();
    core_.reset();
    runtime_.reset();
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Set only for a folder that start() made itself; a storage folder named in the options is
    // kept.
    if (!madeStorage_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(madeStorage_, ignored);
    }
}

bool HeadlessHost::start(std::string& error) {
    if (started_) {
        error = "the host is already running";
        return false;
    }
    if (options_.width <= 0 || options_.height <= 0) {
        error = "the surface size must be positive";
        return false;
    }
    // Nothing here may need a display or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL picks its video driver in this call, so the variable has to be set before it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;

    std::string storage = options_.storage;
    if (storage.empty()) {
        char pattern[] = "/tmp/tessarion-shot-XXXXXX";
        if (!mkdtemp(pattern)) {
            error = "cannot make a temporary storage folder";
            return false;
        }
        // mkdtemp has written the real name over the X's in pattern. Keeping it in madeStorage_
        // marks the folder for removal in the destructor.
        storage = madeStorage_ = pattern;
    }
    // Absolute, so the core's download destinations can be checked against it.
    storageRoot_ = hostkit::asFolder(storage);
    if (options_.downloads) downloads_ = std::make_unique<hostkit::Downloader>();
    // The game is not tried when the platform fails. Whatever was already made stays in the
    // members until the destructor releases it.
    started_ = startPlatform(error) && startGame(error);
    return started_;
}

// Shared by start() and restart(), so all that hangs on the Runtime is set up again here: clock,
// audio backend, message handler and renderer.
bool HeadlessHost::startPlatform(std::string& error) {
    runtime_ = std::make_unique<plat::Runtime>();
    plat::Director::instance().setDrawEveryFrame(options_.drawEveryFrame);
    plat::Clock::useVirtual(&clock_);
    auto audio = std::make_unique<plat::RecordingAudioBackend>();
    // The audio player takes ownership of the backend below; this plain pointer is kept for
    // reading its events. A new backend has an empty list, so the log position goes back to 0 with
    // it.
    audio_ = audio.get();
    audioLogged_ = 0;
    plat::AudioPlayer::instance().setBackend(std::move(audio));
    plat::Host::setMessageHandler(
        [this](const std::string& text, const std::string& title) { onMessage(text, title); });
    if (!plat::RenderDevice::createOffscreen(options_.width, options_.height)) {
        error = std::string("cannot make the offscreen renderer: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool HeadlessHost::startGame(std::string& error) {
    driver::HostSetup setup;
    setup.storageRoot = storageRoot_;
    setup.writablePath = storageRoot_ + "private/";
    setup.userId = [this] { return options_.user; };
    core_ = driver::startCore(options_, setup, options_.width, options_.height, error);
    if (!core_) return false;
    // After start-up, whatever the core seeded from its clock, so runs repeat exactly.
    srand48(options_.seed);
    return true;
}

// Replaces the core and the platform but keeps the storage folder, the frame count and the clock,
// so the new game finds the old one's files and time goes on from where it was.
bool HeadlessHost::restart(std::string& error) {
    if (downloads_) {
        (void)downloads_->waitIdle(std::chrono::seconds(120));
        // Reports of the old game's downloads are taken out and dropped, or the new core would
        // receive them.
        downloads_->pump([](const hostkit::DownloadEvent&) {});
    }
    holdingDownloads_ = false;
    heldReports_.clear();
    // The core goes before the runtime it runs on, and audio_ is cleared because its backend is
    // about to be replaced.
    core_.reset();
    audio_ = nullptr;
    runtime_.reset();
    started_ = startPlatform(error) && startGame(error);
    return started_;
}

void HeadlessHost::onMessage(const std::string& text, const std::string& title) {
    messages_.push_back({title, text});
    logEvent("message " + title + " " + text);
    if (forwarder_) forwarder_(messages_.back());
    // Without a downloader a download request is still recorded and logged, but nothing is
    // fetched.
    if (downloads_ && title == hostcmd::kDownload)
        hostkit::startDownload(*downloads_, text, storageRoot_);
    // A message for the player is shown in the game, as the other hosts show it.
    if (core_ && !hostcmd::IsCommandTitle(title)) (void)core_->showMessage(title, text);
}

// Waiting before the pump ties reports to frames rather than to network speed: a download
// requested in one frame is normally reported in full at the start of the next.
void HeadlessHost::deliverDownloadReports() {
    if (!downloads_) return;
    // Bounded so a stalled server cannot hang a script; curl gives up on its own anyway.
    (void)downloads_->waitIdle(std::chrono::seconds(120));
    downloads_->pump([this](const hostkit::DownloadEvent& e) {
        if (holdingDownloads_) {
            heldReports_.push_back(e);
        } else {
            deliver(e);
        }
    });
}

// The meaning of e.value depends on the kind: the progress figure in a progress report, otherwise
// zero for failure and non-zero for success.
void HeadlessHost::deliver(const hostkit::DownloadEvent& e) {
    if (e.kind == hostkit::DownloadEvent::kProgress) {
        logEvent("download progress " + std::to_string(e.value) + " " + e.url);
        core_->downloadProgress(e.url, e.value);
    } else {
        logEvent(std::string("download ") + (e.value ? "done " : "failed ") + e.url);
        core_->downloadComplete(e.url, e.value != 0);
    }
}

void HeadlessHost::holdDownloads() { holdingDownloads_ = true; }

// Delivers held progress reports in order, up to percent. With 10, 40, 80 and a completion held,
// releaseDownloads(50) delivers 10 and 40 and keeps the rest. A completion stops the loop whatever
// percent is, so it waits for finishDownloads. Holding stays on.
void HeadlessHost::releaseDownloads(int percent) {
    std::size_t n = 0;
    for (; n < heldReports_.size(); ++n) {
        const hostkit::DownloadEvent& e = heldReports_[n];
        if (e.kind != hostkit::DownloadEvent::kProgress || e.value > percent) break;
        deliver(e);
    }
    heldReports_.erase(heldReports_.begin(), heldReports_.begin() + long(n));
}

void HeadlessHost::finishDownloads() {
    holdingDownloads_ = false;
    std::vector<hostkit::DownloadEvent> held;
    // The list is emptied before delivery, so nothing the core does in response can change the
    // vector being walked.
    held.swap(heldReports_);
    for (const hostkit::DownloadEvent& e : held) deliver(e);
}

void HeadlessHost::stepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        // Counted, not summed, so no rounding builds up over a long run.
        ++frames_;
        clock_.set(kEpoch + static_cast<double>(frames_) * kFrameStep);
        deliverDownloadReports();
        // The clock and the download reports come first, so this frame already sees the new time
        // and the finished files.
        core_->frame();
        logFrameEvents();
    }
}

void HeadlessHost::logEvent(const std::string& line) {
    if (eventLog_) eventLog_(std::to_string(frames_) + " " + line);
}

void HeadlessHost::logFrameEvents() {
    if (!eventLog_) return;
    if (audio_) {
        const std::vector<std::string>& events = audio_->events();
        // audioLogged_ is the index of the first event not yet written, so each event is logged
        // once although the backend keeps the whole list.
        for (; audioLogged_ < events.size(); ++audioLogged_)
            logEvent("audio " + events[audioLogged_]);
    }
    const std::string scene = runningSceneName();
    if (scene != sceneLogged_) {
        sceneLogged_ = scene;
        logEvent("scene " + (scene.empty() ? std::string("none") : scene));
    }
}

// Turns design units, with y upwards, into the view's coordinates. With no view it just flips y:
// on a surface 480 high, y 100 becomes 380. Otherwise the point is first scaled to the view's own
// design size, so a view twice kDesignWidth wide turns (10, 20) into (20, 40) before
// convertToView.
plat::Point HeadlessHost::designToView(plat::Point design) const {
    const plat::View* view = plat::Director::instance().getView();
    if (!view) return plat::Point(design.x, static_cast<float>(options_.height) - design.y);
    const float scale = view->getDesignSize().width / float(kDesignWidth);
    return view->convertToView(design * scale);
}

void HeadlessHost::touchBegan(int id, plat::Point design) {
    plat::Point p = designToView(design);
    core_->touchBegan(id, p.x, p.y);
}

void HeadlessHost::touchMoved(int id, plat::Point design) {
    plat::Point p = designToView(design);
    core_->touchMoved(id, p.x, p.y);
}

void HeadlessHost::touchEnded(int id, plat::Point design) {
    plat::Point p = designToView(design);
    core_->touchEnded(id, p.x, p.y);
}

void HeadlessHost::touchCancelled(int id, plat::Point design) {
    plat::Point p = designToView(design);
    core_->touchCancelled(id, p.x, p.y);
}

void HeadlessHost::waitForSceneChange() {
    // A bound, so a scene that keeps changing cannot hold a script forever.
    const int limit = static_cast<int>(10 / kFrameStep);
    // The limit equals ten seconds of game time; after that the caller goes on even if the scene
    // is still changing.
    for (int i = 0; i < limit && plat::Director::instance().isChangingScene(); ++i) stepFrames(1);
}

// Two fingers lie level on either side of centre, each half the distance away. From 100 to 200 in
// 4 steps, the distance goes 125, 150, 175, 200, with one frame a step. Unlike tap and drag, this
// does not wait for a scene change.
void HeadlessHost::pinch(plat::Point centre, float from, float to, int steps) {
    const auto finger = [&](float apart, float side) {
        return centre + plat::Point(side * apart / 2, 0);
    };
    touchBegan(0, finger(from, -1));
    touchBegan(1, finger(from, 1));
    stepFrames(1);
    for (int i = 1; i <= steps; ++i) {
        const float apart = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        touchMoved(0, finger(apart, -1));
        touchMoved(1, finger(apart, 1));
        stepFrames(1);
    }
    touchEnded(0, finger(to, -1));
    touchEnded(1, finger(to, 1));
    stepFrames(1);
}

void HeadlessHost::wheel(plat::Point design, float steps) {
    const plat::Point p = designToView(design);
    core_->wheel(p.x, p.y, steps);
    stepFrames(1);
}

// The frame between press and release lets the game run once with the finger down. A touch during
// a scene change could miss the new scene, hence the wait.
void HeadlessHost::tap(plat::Point design) {
    waitForSceneChange();
    touchBegan(0, design);
    stepFrames(1);
    touchEnded(0, design);
    stepFrames(1);
}

void HeadlessHost::drag(plat::Point a, plat::Point b, int steps) {
    waitForSceneChange();
    touchBegan(0, a);
    stepFrames(1);
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last t exactly 1, so the touch reaches b before it is
        // released: from 0 to 60 in 3 steps it moves to 20, 40 and 60.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMoved(0, a + (b - a) * t);
        stepFrames(1);
    }
    touchEnded(0, b);
    stepFrames(1);
}

bool HeadlessHost::key(int code) {
    bool consumed = core_->keyDown(code);
    // The frame runs before returning, so the key's effect is in place when the caller looks at
    // the scene.
    stepFrames(1);
    return consumed;
}

void HeadlessHost::background() { core_->enterBackground(); }

void HeadlessHost::foreground() { core_->enterForeground(); }

bool HeadlessHost::restore() {
    // A new device, as after a lost GL context: every SDL texture is gone.
    plat::RenderDevice::reset();
    if (!plat::RenderDevice::createOffscreen(options_.width, options_.height)) return false;
    // The core is told once the new device exists, since it may make its textures again during
    // this call.
    core_->surfaceRecreated(options_.width, options_.height);
    stepFrames(1);
    return true;
}

bool HeadlessHost::capture(plat::Image& out) {
    // Frames draw only what changed; a shot draws the scene as it stands.
    plat::Director::instance().drawFrame();
    return plat::RenderDevice::readPixels(out);
}

bool HeadlessHost::expectFirstPlay(const std::string& expected, std::string& error) const {
    if (expected != "yes" && expected != "no") {
        error = "expect-first-play takes yes or no, not '" + expected + "'";
        return false;
    }
    bool firstPlay = false;
    if (!core_ || !core_->readFirstPlay(firstPlay)) {
        error = "this core keeps no first-start flag";
        return false;
    }
    if (firstPlay != (expected == "yes")) {
        error = std::string("expected first play ") + expected + ", it is " +
                (firstPlay ? "yes" : "no");
        return false;
    }
    return true;
}

bool HeadlessHost::shot(const std::string& path, std::string& error) {
    plat::Image image;
    if (!capture(image)) {
        error = "cannot read the frame";
        return false;
    }
    // "shots/a.png" needs the folder "shots", while a bare "a.png" has an empty parent and nothing
    // to make; ec then stays clear for the test below.
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec || !image.saveToPng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string HeadlessHost::runningSceneName() const {
    return withoutNamespaces(runningSceneQualifiedName());
}

std::string HeadlessHost::runningSceneQualifiedName() const { return inspect::runningSceneName(); }

std::vector<std::string> HeadlessHost::audioEvents() const {
    return audio_ ? audio_->events() : std::vector<std::string>();
}

bool HeadlessHost::runScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> commands;
    // The whole text is parsed before the first command runs, so a script with a syntax error
    // changes nothing in the game.
    if (!parseScript(text, commands, error)) return false;
    for (const ScriptCommand& command : commands) {
        std::string why;
        if (!run(command, why)) {
            // The commands before the failing one have taken effect and are not undone.
            error = "line " + std::to_string(command.line) + ": " + why;
            return false;
        }
    }
    return true;
}

bool HeadlessHost::run(const ScriptCommand& c, std::string& error) {
    // Also false after a failed restart(). Commands use core_ without testing it, so they must not
    // run then.
    if (!started_) {
        error = "the host has not started";
        return false;
    }
    const CommandForm* form = formOf(c);
    if (!form) {
        error = "unknown command '" + c.name + "'";
        return false;
    }
    return form->run(*this, c, error);
}

}  // namespace headless
