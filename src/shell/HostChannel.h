#pragma once

#include <string>

#include "shell/HostCommands.h"

// Commands to the host travel as message boxes whose title is a tag of hostcmd; the host
// carries them out asynchronously and nothing comes back on this channel.
void SendHostCommand(const char* tag, const std::string& text);

namespace Analytics {
// Records an event: category + "," + action + "," + label.
void Event(const std::string& category, const std::string& action, const std::string& label);
// Records a page view.
void Page(const std::string& name);
}  // namespace Analytics
