/*
 * Routes the platform's message-box calls by title: known titles become actions such as opening a
 * link, logging or downloading, and other titles are shown as ordinary messages. Both channels
 * send downloads through startDownload, and the reports come back later through pumpDownloads.
 */
#include "CommandChannel.h"

#include "shell/HostCommands.h"

namespace hostkit {

namespace {

// "." and ".." steps: the core never writes them, and with them a path can name a folder.
bool hasDotStep(const std::string& path) {
    // Walks the pieces between slashes, the one after the last slash included. In "/a/../b" the
    // piece ".." has length 2 and equals two dots, while ".a" and "..." pass.
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::size_t len = end - start;
        if ((len == 1 || len == 2) && path.compare(start, len, std::string(len, '.')) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

bool isCommandTitle(const std::string& title) {
    for (const char* tag : hostcmd::kTitles) {
        if (title == tag) return true;
    }
    return false;
}

bool splitDownloadText(const std::string& text, const std::string& storageRoot, std::string& url,
                       std::string& path) {
    if (storageRoot.empty() || storageRoot.front() != '/' || storageRoot.back() != '/') {
        return false;
    }
    const std::string marker = "," + storageRoot;
    const std::size_t comma = text.rfind(marker);
    if (comma == std::string::npos || comma == 0) return false;
    std::string candidate = text.substr(comma + 1);
    // A candidate that is just the root ends in "/" and is refused here too. url and path are set
    // only after this last check.
    if (candidate.back() == '/' || hasDotStep(candidate)) return false;
    url = text.substr(0, comma);
    path = std::move(candidate);
    return true;
}

void startDownload(Downloader& downloader, const std::string& text,
                   const std::string& storageRoot) {
    std::string url;
    std::string path;
    if (!splitDownloadText(text, storageRoot, url, path) || !isWebLink(url)) {
        // The core waits for a completion; tell it the download failed, under the URL
        // it most likely sent (the text before the path it gave).
        if (url.empty()) {
            // url is empty only when the split failed; a URL refused by isWebLink is reported as
            // it was split off. Text without a comma is reported whole.
            std::size_t comma = text.rfind(",/");
            if (comma == std::string::npos) comma = text.find(',');
            url = text.substr(0, comma);
        }
        downloader.refuse(url);
        return;
    }
    downloader.request(url, path);
}

// links_ is built from the members settings_ and hooks_, not from the moved-from parameters, so
// those two must stay declared before it.
CommandChannel::CommandChannel(ChannelSettings settings, ChannelHooks hooks)
    : settings_(std::move(settings)),
      hooks_(std::move(hooks)),
      links_(settings_.storeUrl, hooks_.spawner),
      downloader_(settings_.unpackLimits) {
    if (!settings_.analyticsLogPath.empty()) {
        analytics_ = std::make_unique<AnalyticsLog>(settings_.analyticsLogPath);
    }
}

bool CommandChannel::handle(const std::string& text, const std::string& title) {
    if (title == hostcmd::kCmd) {
        // Other texts under this title, or a missing exit hook, do nothing, yet the call still
        // counts as a command and returns true.
        if (text == hostcmd::kExit && hooks_.exit) hooks_.exit();
    } else if (title == hostcmd::kOpenUrl) {
        links_.open(text);
    } else if (title == hostcmd::kDownload) {
        startDownload(downloader_, text, settings_.storageRoot);
    } else if (title == hostcmd::kAnalyticsPage) {
        if (analytics_) analytics_->page(text);
    } else if (title == hostcmd::kAnalyticsEvent) {
        if (analytics_) analytics_->event(text);
    } else if (title == hostcmd::kPhotos) {
        if (hooks_.photosAnswer) hooks_.photosAnswer(text);
    } else {
        if (hooks_.showMessage) hooks_.showMessage(text, title);
        return false;
    }
    return true;
}

std::size_t CommandChannel::pumpDownloads(
    const std::function<void(const DownloadEvent&)>& deliver) {
    return downloader_.pump(deliver);
}

RecordingChannel::RecordingChannel(std::string storageRoot, bool performDownloads)
    : storageRoot_(std::move(storageRoot)), performDownloads_(performDownloads) {}

bool RecordingChannel::handle(const std::string& text, const std::string& title) {
    // Stored as (title, text), the reverse of the parameter order, and before any download starts.
    commands_.emplace_back(title, text);
    if (title == hostcmd::kDownload && performDownloads_) {
        startDownload(downloader_, text, storageRoot_);
    }
    return isCommandTitle(title);
}

std::size_t RecordingChannel::pumpDownloads(
    const std::function<void(const DownloadEvent&)>& deliver) {
    return downloader_.pump(deliver);
}

}  // namespace hostkit
