#pragma once

#include <string>

// Commands to the host travel as message boxes whose title is a tag; the host carries them
// out asynchronously and nothing comes back on this channel.
extern const char* const kHostCmd;             // "@cmd@", text "exit"
extern const char* const kHostOpenUrl;         // "@openurl@", text "self" or a link
extern const char* const kHostDownload;        // "@download@", text url + "," + path
extern const char* const kHostAnalyticsPage;   // "@analytics_page@", text the page name
extern const char* const kHostAnalyticsEvent;  // "@analytics_event@", comma-joined fields

void SendHostCommand(const char* tag, const std::string& text);

namespace Analytics {
// Records an event: category + "," + action + "," + label.
void Event(const std::string& category, const std::string& action, const std::string& label);
// Records a page view.
void Page(const std::string& name);
}  // namespace Analytics
