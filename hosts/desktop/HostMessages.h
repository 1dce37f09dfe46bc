#pragma once

#include <functional>
#include <string>

struct SDL_Window;

namespace desktop {

// What the desktop host does with a message the core sends through plat::Host::messageBox.
// "@cmd@" with "exit" asks the window to close; other "@...@" titles are host commands
// (links, downloads, analytics) for the host-command library; any other title is a message
// for the player, shown in the game's own panel, or in a system message box where the game
// cannot show it.
class HostMessages {
public:
    // quit is called for "exit"; window (not owned) parents the message boxes.
    HostMessages(SDL_Window* window, std::function<void()> quit)
        : window_(window), quit_(std::move(quit)) {}

    void handle(const std::string& text, const std::string& title);

    // The host-command library plugs in here: it gets every "@...@" command except exit
    // and returns whether it carried it out.
    void setCommandHandler(
        std::function<bool(const std::string& title, const std::string& text)> h) {
        commands_ = std::move(h);
    }

    // The game plugs in here: it gets every message for the player and returns whether it
    // showed it.
    void setMessageShower(
        std::function<bool(const std::string& title, const std::string& text)> show) {
        show_ = std::move(show);
    }

private:
    SDL_Window* window_;
    std::function<void()> quit_;
    std::function<bool(const std::string&, const std::string&)> commands_;
    std::function<bool(const std::string&, const std::string&)> show_;
};

}  // namespace desktop
