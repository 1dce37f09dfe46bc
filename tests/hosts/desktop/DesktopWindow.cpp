/*
 * Starts the desktop program with a private environment, then drives and observes it through short
 * xdotool and xwd runs. open has to succeed first: it records the window id that captures, presses
 * and keys name, and the size that press uses to turn design points into pixels. Presses and pixel
 * checks share one mapping, so at an unchanged window size both mean the same pixel.
 */
#include "DesktopWindow.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>

#include "VirtualDisplay.h"

namespace {

constexpr float kDesignW = 320, kDesignH = 480;
constexpr std::chrono::seconds kHelperLimit(30);

}  // namespace

// The smaller ratio wins, so the whole design fits and spare room is split evenly. At 640 x 480, f
// is min(2, 1) = 1 and the design starts 160 pixels in. At 640 x 960, f is 2 and (160, 170) gives
// py = 620, exactly on a boundary, so the result is (320, 619).
WindowPoint designToWindow(float x, float y, int w, int h) {
    const float f = std::min(static_cast<float>(w) / kDesignW, static_cast<float>(h) / kDesignH);
    const float px = (static_cast<float>(w) - kDesignW * f) / 2 + x * f;
    const float py = (static_cast<float>(h) - kDesignH * f) / 2 + (kDesignH - y) * f;
    WindowPoint p{static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py))};
    // A point on a row boundary belongs to the row above it: design y grows upwards.
    if (p.y > 0 && static_cast<float>(p.y) == py) --p.y;
    // The right edge needs this: x = 320 in a 320 x 480 window gives column 320, one past the
    // last, and becomes 319.
    p.x = std::clamp(p.x, 0, w - 1);
    p.y = std::clamp(p.y, 0, h - 1);
    return p;
}

Rgb designPixel(const XwdImage& frame, float x, float y) {
    const WindowPoint p = designToWindow(x, y, frame.width(), frame.height());
    return frame.at(p.x, p.y);
}

DesktopWindow::DesktopWindow(const VirtualDisplay& display, std::string folder)
    : display_(display), folder_(std::move(folder)) {}

bool DesktopWindow::open(const std::vector<std::string>& args, std::string& why) {
    for (const char* sub : {"home", "config", "data", "cache", "storage"}) {
        // folder_ is joined as a plain prefix here and below, so it must end in a slash.
        std::filesystem::create_directories(folder_ + sub);
    }
    // Nothing of the person's own session: no display, sound card, home or settings of theirs.
    std::vector<std::string> env = {
        inheritedVariable("PATH", "/usr/bin:/bin"),
        "HOME=" + folder_ + "home",
        "DISPLAY=" + display_.name(),
        "XDG_CONFIG_HOME=" + folder_ + "config",
        "XDG_DATA_HOME=" + folder_ + "data",
        "XDG_CACHE_HOME=" + folder_ + "cache",
        "SDL_VIDEODRIVER=x11",
        "SDL_AUDIODRIVER=dummy",
    };
    // A sanitizer build's settings still reach the program. The X11 and D-Bus libraries that
    // SDL opens keep memory until exit, which the leak checker would report as the program's
    // exit status; leaks are the unit tests' business, the window's exit is this test's.
    for (const char* name : {"UBSAN_OPTIONS", "LSAN_OPTIONS", "LD_LIBRARY_PATH"}) {
        if (std::getenv(name)) env.push_back(inheritedVariable(name, ""));
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                  "detect_leaks=0");
    std::vector<std::string> argv = {TESSARION_DESKTOP, "--storage", folder_ + "storage"};
    argv.insert(argv.end(), args.begin(), args.end());

    const UniqueFd output = openLog(folder_ + "desktop.log");
    // Both descriptors come from one open and share its file offset, so output and errors follow
    // each other in the log and don't overwrite one another.
    if (output.get() < 0 || !program_.start(argv, env, {{output.get(), 1}, {output.get(), 2}})) {
        why = "cannot start " TESSARION_DESKTOP;
        return false;
    }

    // --sync makes xdotool itself wait for the window; a program that never shows one can cost the
    // whole helper limit before open gives up.
    const ProgramRun search = runProgram({findProgram("xdotool"), "search", "--sync",
                                          "--onlyvisible", "--pid", std::to_string(program_.pid())},
                                         display_.helperEnvironment(), kHelperLimit);
    // More than one window may match, and only the first id is kept. Without a newline, find gives
    // npos and the whole output is taken.
    window_ = search.output.substr(0, search.output.find('\n'));
    if (!search.succeeded() || window_.empty()) {
        why = "no visible window of tessarion-desktop: " + log();
        return false;
    }
    XwdImage frame;
    if (!capture(frame, why)) return false;
    width_ = frame.width();
    height_ = frame.height();
    return true;
}

bool DesktopWindow::capture(XwdImage& frame, std::string& why) {
    const ProgramRun dump = runProgram({findProgram("xwd"), "-silent", "-id", window_},
                                       display_.helperEnvironment(), kHelperLimit);
    if (!dump.succeeded()) {
        why = "xwd could not dump window " + window_;
        return false;
    }
    if (!frame.parse(dump.output, why)) {
        why = "xwd's dump: " + why;
        return false;
    }
    return true;
}

// The clock is checked after the body, so even a zero limit gets one try, and a slow capture can
// overrun the limit. A failed capture is just a complaint and is tried again, while an ended
// program stops the wait at once.
bool DesktopWindow::waitUntil(const Check& check, std::string& why, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string complaint = "no capture";
    do {
        if (!program_.running()) {
            why = "tessarion-desktop ended: " + log();
            return false;
        }
        XwdImage frame;
        if (capture(frame, complaint)) {
            complaint = check(frame);
            if (complaint.empty()) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    why = complaint;
    return false;
}

bool DesktopWindow::xdotool(const std::vector<std::string>& args, std::string& why) {
    std::vector<std::string> argv = {findProgram("xdotool")};
    argv.insert(argv.end(), args.begin(), args.end());
    if (runProgram(argv, display_.helperEnvironment(), kHelperLimit).succeeded()) return true;
    why = "xdotool " + args.front() + " failed";
    return false;
}

bool DesktopWindow::press(float x, float y, std::string& why) {
    // What the test waited for may be a scene still fading in, which takes no touch until its
    // quarter of a second is over; a player's finger comes later too.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    const WindowPoint p = designToWindow(x, y, width_, height_);
    // The move comes first in the same run so the press lands on the point, and no mouseup is sent
    // until release.
    return xdotool({"mousemove", "--window", window_, "--sync", std::to_string(p.x),
                    std::to_string(p.y), "mousedown", "1"},
                   why);
}

bool DesktopWindow::release(std::string& why) { return xdotool({"mouseup", "1"}, why); }

bool DesktopWindow::click(float x, float y, std::string& why) {
    return press(x, y, why) && release(why);
}

bool DesktopWindow::key(const std::string& name, std::string& why) {
    // Without a window of its own, key goes to whichever window has the focus, so the focus has to
    // be moved first.
    return xdotool({"windowfocus", "--sync", window_, "key", name}, why);
}

bool DesktopWindow::exitsCleanly(std::chrono::seconds limit, std::string& why) {
    // This also returns true at once when waitUntil has already noticed the end, since the status
    // is kept after reaping.
    if (!program_.waitFor(limit)) {
        why = "still running after " + std::to_string(limit.count()) + " s";
        return false;
    }
    const int status = program_.status();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    why = "ended with wait status " + std::to_string(status);
    return false;
}

std::string DesktopWindow::log() const { return fileText(folder_ + "desktop.log"); }
