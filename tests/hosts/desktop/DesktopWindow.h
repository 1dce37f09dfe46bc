#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "XwdImage.h"

class VirtualDisplay;

struct WindowPoint {
    int x = 0, y = 0;
};

// The pixel of a w x h window that shows a design point (320 x 480 units, origin bottom
// left) when the design is fitted into the window with one factor and centred.
WindowPoint designToWindow(float x, float y, int w, int h);

// The window's pixel at a design point.
Rgb designPixel(const XwdImage& frame, float x, float y);

// tessarion-desktop in a window on a VirtualDisplay, driven with xdotool's pointer and keys
// and read back with xwd, as a person would see it. Its home, config, data and storage
// folders and its log live in folder (which outlives this); the program ends with this.
class DesktopWindow {
public:
    DesktopWindow(const VirtualDisplay& display, std::string folder);

    // Starts the program with args and waits until its window is visible. False, with why.
    [[nodiscard]] bool open(const std::vector<std::string>& args, std::string& why);

    // Returns "" when the window's pixels are as wanted, or what is wrong with them.
    using Check = std::function<std::string(const XwdImage& frame)>;
    // Captures the window until check passes; false, with the last complaint, when it has not
    // passed within limit (which only stops a hung run) or the program has ended.
    [[nodiscard]] bool waitUntil(const Check& check, std::string& why,
                                 std::chrono::seconds limit = std::chrono::seconds(30));

    // The left button pressed at / released at / clicked at a design point; a press comes a
    // little after the call, once a cross-fade of scenes would be over.
    [[nodiscard]] bool press(float x, float y, std::string& why);
    [[nodiscard]] bool release(std::string& why);
    [[nodiscard]] bool click(float x, float y, std::string& why);
    // A key by its X name ("Escape").
    [[nodiscard]] bool key(const std::string& name, std::string& why);

    // True when the program ended by itself within limit with exit status 0.
    [[nodiscard]] bool exitsCleanly(std::chrono::seconds limit, std::string& why);

    // What the program printed so far.
    std::string log() const;

private:
    bool capture(XwdImage& frame, std::string& why);
    bool xdotool(const std::vector<std::string>& args, std::string& why);

    const VirtualDisplay& display_;
    std::string folder_;
    std::string window_;  // X window id, decimal
    int width_ = 0, height_ = 0;
    ChildProcess program_;
};
