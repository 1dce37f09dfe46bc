/*
 * Sorts each message by its title, testing exit first, then host commands, then player messages,
 * and returns from the first branch that deals with it.
 */
#include "HostMessages.h"

#include <SDL.h>

#include "plat/system/Host.h"
#include "shell/HostCommands.h"

namespace desktop {

void HostMessages::handle(const std::string& text, const std::string& title) {
    if (title == hostcmd::kCmd && text == hostcmd::kExit) {
        if (quit_) quit_();
        return;
    }
    if (hostcmd::IsCommandTitle(title)) {
        if (!commands_ || !commands_(title, text)) {
            plat::Host::log("desktop", "host command not handled: %s %s", title.c_str(),
                            text.c_str());
        }
        return;
    }
    // An unset show_ or a false answer falls through to the system box, and the log remains when
    // SDL fails too.
    if (show_ && show_(title, text)) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                 window_) != 0) {
        plat::Host::log("desktop", "message box %s: %s (%s)", title.c_str(), text.c_str(),
                        SDL_GetError());
    }
}

}  // namespace desktop
