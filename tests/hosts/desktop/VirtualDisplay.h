#pragma once

#include <string>
#include <vector>

#include "ChildProcess.h"

// An X server of the test's own (Xvfb) on a display number the server picks itself, so
// tests running side by side and a person's own session never meet. It ends with this
// object.
class VirtualDisplay {
public:
    // Whether Xvfb is installed at all; without it the window tests skip.
    static bool available();

    // Starts the server with a screen of 1280 x 1024 at 24 bits (TrueColor) and waits until it
    // takes connections; its messages go to logPath. False, with why, when it does not come up.
    [[nodiscard]] bool start(const std::string& logPath, std::string& why);

    // ":N".
    const std::string& name() const { return name_; }
    // The environment of a helper program (xdotool, xwd) on this display.
    std::vector<std::string> helperEnvironment() const;

private:
    ChildProcess server_;
    std::string name_;
};
