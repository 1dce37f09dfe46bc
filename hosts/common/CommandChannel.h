#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AnalyticsLog.h"
#include "Downloader.h"
#include "LinkOpener.h"

namespace hostkit {

// True for the titles the host carries out as commands (hostcmd::kTitles).
bool isCommandTitle(const std::string& title);

// Splits the text of a "@download@" command, URL + "," + PATH, where PATH is a file below
// storageRoot (an absolute folder ending in "/"). URLs may hold commas, so the split is at
// the last comma that is followed by storageRoot: whatever a catalogue puts into a URL
// stays in the URL and cannot choose the path. False, with nothing set, when there is no
// such comma, the URL is empty, or the path ends in "/" or has a "." or ".." step.
bool splitDownloadText(const std::string& text, const std::string& storageRoot, std::string& url,
                       std::string& path);

// What a host does with the platform's message-box calls: commands by title, anything else
// an ordinary message box. Called on the rendering thread.
class CommandSink {
public:
    virtual ~CommandSink() = default;
    // True when title is one of the command tags of hostcmd::kTitles, whether or not its
    // text was acted on.
    virtual bool handle(const std::string& text, const std::string& title) = 0;
    // Rendering thread, once a frame: hands waiting download reports to deliver.
    virtual std::size_t pumpDownloads(const std::function<void(const DownloadEvent&)>& deliver) = 0;
};

struct ChannelSettings {
    // Folder every download must go below (ends in "/").
    std::string storageRoot;
    // The application's own store page, opened for "self" and "market://" links.
    std::string storeUrl;
    // The analytics JSON-lines log; empty keeps no log.
    std::string analyticsLogPath;
    // What one downloaded archive may unpack to.
    UnpackLimits unpackLimits;
};

struct ChannelHooks {
    // "@cmd@" "exit".
    std::function<void()> exit;
    // Any title that is not a command: show an ordinary message box with an OK button.
    std::function<void(const std::string& text, const std::string& title)> showMessage;
    // "@photos@" with the player's answer, hostcmd::kReplace or hostcmd::kKeep.
    std::function<void(const std::string& answer)> photosAnswer;
    // Starts xdg-open; spawnDetached by default.
    Spawner spawner = spawnDetached;
};

// The desktop host's command channel.
class CommandChannel : public CommandSink {
public:
    CommandChannel(ChannelSettings settings, ChannelHooks hooks);

    bool handle(const std::string& text, const std::string& title) override;
    std::size_t pumpDownloads(const std::function<void(const DownloadEvent&)>& deliver) override;

    Downloader& downloader() { return downloader_; }

private:
    ChannelSettings settings_;
    ChannelHooks hooks_;
    LinkOpener links_;
    std::unique_ptr<AnalyticsLog> analytics_;
    Downloader downloader_;
};

// Starts a "@download@" command's download, or reports it failed when its text is refused.
void startDownload(Downloader& downloader, const std::string& text, const std::string& storageRoot);

// The headless host's channel: keeps every (title, text) pair in arrival order and opens,
// shows and logs nothing; downloads run for real when enabled, exactly as on the desktop.
class RecordingChannel : public CommandSink {
public:
    explicit RecordingChannel(std::string storageRoot, bool performDownloads = true);

    bool handle(const std::string& text, const std::string& title) override;
    std::size_t pumpDownloads(const std::function<void(const DownloadEvent&)>& deliver) override;

    // (title, text) of every call so far.
    const std::vector<std::pair<std::string, std::string>>& commands() const { return commands_; }
    void clear() { commands_.clear(); }
    Downloader& downloader() { return downloader_; }

private:
    std::string storageRoot_;
    bool performDownloads_;
    std::vector<std::pair<std::string, std::string>> commands_;
    Downloader downloader_;
};

}  // namespace hostkit
