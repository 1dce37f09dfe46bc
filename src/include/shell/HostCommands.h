#pragma once

#include <string>

// The titles of the host channel and the words they carry. The core sends a command as a
// message box whose title is one of these tags; every host reads the same constants, so a
// host cannot drift from what the core sends.
namespace hostcmd {

// Text kExit: the host closes the application.
inline constexpr char kCmd[] = "@cmd@";
inline constexpr char kExit[] = "exit";
// Text a link to open, or kSelf for the application's own store page.
inline constexpr char kOpenUrl[] = "@openurl@";
inline constexpr char kSelf[] = "self";
// Text the URL, a comma and the destination path below the storage root.
inline constexpr char kDownload[] = "@download@";
// Text the name of the page shown.
inline constexpr char kAnalyticsPage[] = "@analytics_page@";
// Text the event's category, action and label joined by ",".
inline constexpr char kAnalyticsEvent[] = "@analytics_event@";

// Text kReplace or kKeep: the player's answer whether the package of photos the host is
// making replaces the installed package of the same name.
inline constexpr char kPhotos[] = "@photos@";
inline constexpr char kReplace[] = "replace";
inline constexpr char kKeep[] = "keep";

// Every command title; any other title is an ordinary message box.
inline constexpr const char* kTitles[] = {kCmd,           kOpenUrl,        kDownload,
                                          kAnalyticsPage, kAnalyticsEvent, kPhotos};

// Whether title has the form of a command ("@" at both ends), known or not; any other title
// is a message for the player.
inline bool IsCommandTitle(const std::string& title) {
    return title.size() >= 2 && title.front() == '@' && title.back() == '@';
}

}  // namespace hostcmd
