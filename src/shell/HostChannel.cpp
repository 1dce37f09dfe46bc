#include "shell/HostChannel.h"

#include "plat/system/Host.h"

const char* const kHostCmd = "@cmd@";
const char* const kHostOpenUrl = "@openurl@";
const char* const kHostDownload = "@download@";
const char* const kHostAnalyticsPage = "@analytics_page@";
const char* const kHostAnalyticsEvent = "@analytics_event@";

void SendHostCommand(const char* tag, const std::string& text) {
    plat::Host::messageBox(text.c_str(), tag);
}

namespace Analytics {

void Event(const std::string& category, const std::string& action, const std::string& label) {
    SendHostCommand(kHostAnalyticsEvent, category + "," + action + "," + label);
}

void Page(const std::string& name) { SendHostCommand(kHostAnalyticsPage, name); }

}  // namespace Analytics
