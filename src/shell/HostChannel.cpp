/*
 * Analytics calls join their fields into one text and go through SendHostCommand, which passes
 * that text as the box's message and the tag as its title.
 */
#include "shell/HostChannel.h"

#include "plat/system/Host.h"

void SendHostCommand(const char* tag, const std::string& text) {
    plat::Host::messageBox(text.c_str(), tag);
}

namespace Analytics {

void Event(const std::string& category, const std::string& action, const std::string& label) {
    SendHostCommand(hostcmd::kAnalyticsEvent, category + "," + action + "," + label);
}

void Page(const std::string& name) { SendHostCommand(hostcmd::kAnalyticsPage, name); }

}  // namespace Analytics
