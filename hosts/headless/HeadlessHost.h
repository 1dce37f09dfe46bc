#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Script.h"
#include "StartUp.h"
#include "plat/core/Clock.h"
#include "plat/core/Geometry.h"

namespace plat {
class Image;
class RecordingAudioBackend;
class Runtime;
}  // namespace plat
namespace hostkit {
class Downloader;
struct DownloadEvent;
}  // namespace hostkit

namespace headless {

// The shared options (size, demo, catalogue; storage empty: a fresh temporary folder) and
// the headless host's own.
struct Options : driver::StartOptions {
    long seed = 1;
    std::string user = "headless-user";
    // Carry out the core's "@download@" commands as the desktop host does. Each frame
    // first waits for the running downloads, so their reports always arrive at the same
    // frame and runs repeat exactly.
    bool downloads = true;
    // Draw every frame, changed or not (frames otherwise draw only what changed): what
    // drawing costs, for the benchmarks.
    bool drawEveryFrame = false;
};

// A message the core sent through plat::Host::messageBox.
struct HostMessage {
    std::string title;
    std::string text;
};

// Runs the core offscreen with SDL's software renderer, dummy video and a recording audio
// backend; every frame advances a virtual clock by exactly 1/60 s. Positions are design
// units (origin bottom left, shell/DesignSize.h) at any scale. The host owns the platform
// (plat::Runtime) from start to its end and the core's game within it, so hosts may follow
// one another in a process; only one may run at a time.
class HeadlessHost {
public:
    static constexpr double kFrameStep = 1.0 / 60;

    explicit HeadlessHost(Options options);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    [[nodiscard]] bool start(std::string& error);

    // units (origin bottom left, shell/DesignSize.h) at any scale. The host owns the platform
    // (plat::Runtime) from start to its end and the core's game within it, so hosts may follow
    // one another in a process; only one may run at a time.
    [[nodiscard]] bool runScript(const std::string& text, std::string& error);
    // One command, by its form's handler.
    [[nodiscard]] bool run(const ScriptCommand& command, std::string& error);

    void stepFrames(int count);
    // Frames until a cross-fade of scenes is over (none when no scene is changing), as a
    // player waits for it: a touch that begins during one reaches no scene.
    void waitForSceneChange();
    // A touch that begins and ends at a design point, one frame after each event, once a
    // change of scenes is over.
    void tap(plat::Point design);
    // From a to b in steps moves, one frame after each event, once a change of scenes is over.
    void drag(plat::Point a, plat::Point b, int steps);
    // Two fingers on a line across centre, from apart to apart to, in steps moves of both at
    // once; one frame after the two begin, after each step and after the two end.
    void pinch(plat::Point centre, float from, float to, int steps);
    // The mouse wheel at a design point, steps notches away from the player, then a frame.
    void wheel(plat::Point design, float steps);
    // Single touch events at a design point, without frames or waiting.
    void touchBegan(int id, plat::Point design);
    void touchMoved(int id, plat::Point design);
    void touchEnded(int id, plat::Point design);
    void touchCancelled(int id, plat::Point design);
    // Keeps the downloads' reports back from the game, so a finished download can be shown
    // part of the way. Frames still wait for the downloads, so runs repeat exactly.
    void holdDownloads();
    // Hands the game the held progress reports, oldest first, up to the first one above
    // percent (or to the first completion).
    void releaseDownloads(int percent);
    // Hands the game every held report and stops holding.
    void finishDownloads();
    // Offers a key, then runs one frame. True when a scene consumed it.
    bool key(int code);
    void background();
    void foreground();
    // Loses the rendering device as a recreated surface does, then runs one frame. False
    // when no new device could be made.
    [[nodiscard]] bool restore();
    // The last drawn frame as RGBA / as a PNG file (folders are made as needed).
    [[nodiscard]] bool capture(plat::Image& out);
    [[nodiscard]] bool shot(const std::string& path, std::string& error);
    // Ends the game and the platform under it, then starts both again with the same options
    // and storage. Downloads still running finish first; their reports go nowhere.
    [[nodiscard]] bool restart(std::string& error);
    // Checks the game's first-start flag against "yes" or "no".
    [[nodiscard]] bool expectFirstPlay(const std::string& expected, std::string& error) const;

    // Stores the jigsaw's piece-rotation choice and saves it; false when it cannot be saved.
    [[nodiscard]] bool setStoredRotation(bool on, std::string& error);

    // Class name of the running scene without namespaces; empty without one.
    std::string runningSceneName() const;
    // The same with its namespaces ("Jigsaw::CPlayScene").
    std::string runningSceneQualifiedName() const;
    // Design point to surface pixel (origin top left) through the view's fit.
    plat::Point designToView(plat::Point design) const;

    const std::vector<HostMessage>& messages() const { return messages_; }
    std::vector<std::string> audioEvents() const;
    const Options& options() const { return options_; }
    double seconds() const { return clock_.now(); }

    // Where the host-command library plugs in: every message the core sends is recorded,
    // then handed to this forwarder (none by default).
    void setCommandForwarder(std::function<void(const HostMessage&)> forwarder) {
        forwarder_ = std::move(forwarder);
    }
    // Receives one readable line per event, prefixed with the frame number: host messages
    // ("message TITLE TEXT"), audio ("audio music play ..."), download reports as the game
    // gets them ("download progress 40 URL", "download done URL", "download failed URL"), and
    // the running scene when it changes ("scene CMainScene").
    void setEventLog(std::function<void(const std::string& line)> log) {
        eventLog_ = std::move(log);
    }

private:
    // The platform with the host's clock, audio backend, message handler and offscreen
    // device installed.
    [[nodiscard]] bool startPlatform(std::string& error);
    [[nodiscard]] bool startGame(std::string& error);
    void onMessage(const std::string& text, const std::string& title);
    void deliverDownloadReports();
    void deliver(const hostkit::DownloadEvent& event);

    Options options_;
    plat::VirtualClock clock_;
    std::unique_ptr<plat::Runtime> runtime_;
    std::unique_ptr<driver::CoreDriver> core_;      // ends before runtime_
    plat::RecordingAudioBackend* audio_ = nullptr;  // owned by the runtime's audio player
    std::vector<HostMessage> messages_;
    std::unique_ptr<hostkit::Downloader> downloads_;
    bool holdingDownloads_ = false;
    std::vector<hostkit::DownloadEvent> heldReports_;  // oldest first
    std::string storageRoot_;
    std::function<void(const HostMessage&)> forwarder_;
    std::function<void(const std::string&)> eventLog_;
    void logEvent(const std::string& line);
    void logFrameEvents();
    std::size_t audioLogged_ = 0;
    std::string sceneLogged_;
    std::string madeStorage_;  // a temporary storage folder this host made
    unsigned long frames_ = 0;
    bool started_ = false;
    bool sdlStarted_ = false;
};

// Solves the running game through real touches: the board is read only to choose the drags,
// which reach the game through the touch dispatcher. Fails, saying why, for a scene it cannot
// solve or a drag that did not do what it should. With joins above 0 a jigsaw is left running
// once that many groups have been joined (or sooner when it is won); other games refuse it.
[[nodiscard]] bool autoplay(HeadlessHost& host, std::string& error, int joins = 0);

}  // namespace headless
