/*
 * Checks how text and title pairs sent by the core become host actions. A channel picks the action
 * by title: quit, open a link, log analytics, start a download, or show a message box when the
 * title is no command. The link opener, the process spawner and the download text splitter are
 * also tested alone. Hooks and spawner lambdas record calls instead of acting, while temporary
 * folders hold the files that are really written. Download results wait in the channel until
 * pumpDownloads hands them over.
 */
#include "CommandChannel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ZipFixtures.h"
#include "shell/HostCommands.h"

namespace {

using Argv = std::vector<std::string>;
const std::string kStore = "https://store.example/app?id=com.brumo.jigsaw";

TEST(LinkOpener, OpensOnlyWebLinksAndMapsStoreLinks) {
    const struct {
        const char* link;
        std::string opened;  // "" = refused
    } cases[] = {
        {"http://example.com/a", "http://example.com/a"},
        {"HTTPS://example.com/a?b=1,2", "HTTPS://example.com/a?b=1,2"},
        {"self", kStore},
        {"market://details?id=com.brumo.other", kStore},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.com/", ""},
        {"-http://example.com", ""},
        {"http://", ""},
        {"http:///etc/passwd", ""},
        {"http://example.com/a b", ""},
        {"http://example.com/\n--help", ""},
        {"/usr/bin/xterm", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::vector<Argv> spawned;
        // Stands in for starting a process. It reports success, so the result of open depends on
        // the link check alone.
        hostkit::LinkOpener opener(kStore, [&](const Argv& argv) {
            spawned.push_back(argv);
            return true;
        });
        EXPECT_EQ(opener.open(c.link), !c.opened.empty()) << c.link;
        if (c.opened.empty()) {
            EXPECT_TRUE(spawned.empty()) << c.link;
        } else {
            // The link travels as one argument, with its commas, query and letter case unchanged.
            EXPECT_EQ(spawned, std::vector<Argv>({{"xdg-open", c.opened}})) << c.link;
        }
    }
}

TEST(LinkOpener, RefusesStoreLinksWhenTheStoreAddressIsNoWebLink) {
    int calls = 0;
    // The comma operator counts the call and still returns true, so a spawn would show in both
    // expectations. Here "self" maps to a market address, which then fails the web link check.
    hostkit::LinkOpener opener("market://details?id=x", [&](const Argv&) { return ++calls, true; });
    EXPECT_FALSE(opener.open("self"));
    EXPECT_EQ(calls, 0);
}

TEST(SpawnDetached, PassesArgumentsWithoutAShell) {
    TempDir dir;
    // A shell would split this into several words and files; exec makes one odd name.
    const std::string odd = dir.path() + "a b;c $(id) `d` 'e' \"f\" *";
    ASSERT_TRUE(hostkit::spawnDetached({"touch", odd}));
    // The program runs detached, so its file may appear after the call returns; the loop waits up
    // to 1000 times 10 ms, about ten seconds.
    for (int i = 0; i < 1000 && !exists(odd); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(exists(odd));
    // A shell would have cut the path at the first space and created this file.
    EXPECT_FALSE(exists(dir.path() + "a"));
    EXPECT_FALSE(exists(dir.path() + "c"));
    // A program that cannot be started is reported to the caller as false, as is an empty argument
    // list.
    EXPECT_FALSE(hostkit::spawnDetached({"/nonexistent/program"}));
    EXPECT_FALSE(hostkit::spawnDetached({}));
}

TEST(DownloadText, SplitsAtTheLastCommaBeforeTheStorageRoot) {
    // The closing slash matters: without it, /data/tessera/file would pass as a path under the
    // root.
    const std::string root = "/data/tess/";
    // Commas may occur in the URL, so the split is at the last comma that the root follows. In
    // "a=1,2,3&b=,x,/data/tess/p.zip" that is the one after x. A path is refused if a whole
    // segment is "." or "..", while "..file" is an ordinary name, and a path ending in a slash
    // names no file.
    const struct {
        std::string text;
        bool ok;
        std::string url;
        std::string path;
    } cases[] = {
        {"http://h/a_more.php?app=x&version=0,/data/tess/Brumo/x//More/more.zip", true,
         "http://h/a_more.php?app=x&version=0", "/data/tess/Brumo/x//More/more.zip"},
        {"http://h/f.php?a=1,2,3&b=,x,/data/tess/p.zip", true, "http://h/f.php?a=1,2,3&b=,x",
         "/data/tess/p.zip"},
        // A URL that carries its own path cannot pick the destination.
        {"http://h/x,/data/tess/../../home/u/.bashrc,/data/tess/Brumo/p/a.zip", true,
         "http://h/x,/data/tess/../../home/u/.bashrc", "/data/tess/Brumo/p/a.zip"},
        {"http://h/x,/data/tess/Brumo/../../../etc/cron.d/x", false, "", ""},
        {"http://h/x,/data/tess/.", false, "", ""},
        {"http://h/x,/data/tess/./a/file", false, "", ""},
        {"http://h/x,/data/tess/a/..", false, "", ""},
        {"http://h/x,/data/tess/.hidden/..file", true, "http://h/x", "/data/tess/.hidden/..file"},
        {"http://h/x,/etc/passwd", false, "", ""},
        {"http://h/x,/data/tessera/file", false, "", ""},
        {"http://h/x,data/tess/file", false, "", ""},
        {"http://h/x,/data/tess/Brumo/", false, "", ""},
        {"http://h/x,/data/tess/", false, "", ""},
        {",/data/tess/file", false, "", ""},
        {"http://h/x", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        // Marker values show that a refused text leaves both outputs untouched.
        std::string url = "unchanged";
        std::string path = "unchanged";
        EXPECT_EQ(hostkit::splitDownloadText(c.text, root, url, path), c.ok) << c.text;
        EXPECT_EQ(url, c.ok ? c.url : "unchanged") << c.text;
        EXPECT_EQ(path, c.ok ? c.path : "unchanged") << c.text;
    }
    std::string url;
    std::string path;
    // The root itself must be absolute: an empty one and a relative one are refused, even though
    // "rel/f" begins with "rel/".
    EXPECT_FALSE(hostkit::splitDownloadText("http://h/x,/f", "", url, path));
    EXPECT_FALSE(hostkit::splitDownloadText("http://h/x,rel/f", "rel/", url, path));
}

// Collects what a channel asks of its host. The hooks capture this object's address, so the probe
// must be declared before the channel and must not move.
struct ChannelProbe {
    int exits = 0;
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<Argv> spawned;

    hostkit::ChannelHooks hooks() {
        hostkit::ChannelHooks h;
        h.exit = [this] { ++exits; };
        h.showMessage = [this](const std::string& text, const std::string& title) {
            // Stored title first, although the hook receives the text first.
            messages.emplace_back(title, text);
        };
        h.spawner = [this](const Argv& argv) {
            spawned.push_back(argv);
            return true;
        };
        return h;
    }
};

// Runs one pump and returns what it delivered. The callback fills a local vector, so events must
// arrive before pumpDownloads returns.
std::vector<hostkit::DownloadEvent> drain(hostkit::CommandSink& sink) {
    std::vector<hostkit::DownloadEvent> events;
    sink.pumpDownloads([&](const hostkit::DownloadEvent& e) { events.push_back(e); });
    return events;
}

TEST(CommandChannel, DispatchesEachCommandByTitle) {
    TempDir dir;
    ChannelProbe probe;
    hostkit::CommandChannel channel({dir.path(), kStore, dir.path() + "analytics.jsonl", {}},
                                    probe.hooks());

    // Text that the command title doesn't know is ignored, without a message box.
    channel.handle("restart", "@cmd@");
    EXPECT_EQ(probe.exits, 0);
    channel.handle("exit", "@cmd@");
    EXPECT_EQ(probe.exits, 1);

    channel.handle("self", "@openurl@");
    channel.handle("file:///etc/passwd", "@openurl@");
    channel.handle("http://more.example/game", "@openurl@");
    EXPECT_EQ(probe.spawned,
              std::vector<Argv>({{"xdg-open", kStore}, {"xdg-open", "http://more.example/game"}}));

    channel.handle("main", "@analytics_page@");
    channel.handle("main,jigsaw,self", "@analytics_event@");
    const std::string log = readFile(dir.path() + "analytics.jsonl");
    EXPECT_NE(log.find("\"kind\":\"page\",\"name\":\"main\"}\n"), std::string::npos) << log;
    // The event text is split at its commas into three fields, and the record ends with a newline,
    // one per line.
    EXPECT_NE(log.find("\"fields\":[\"main\",\"jigsaw\",\"self\"]}\n"), std::string::npos) << log;

    EXPECT_FALSE(channel.handle("Download failed.", "Tessarion"));
    // Without the closing @ this is no command title, so "exit" is shown as a message and the exit
    // count stays at 1.
    EXPECT_FALSE(channel.handle("exit", "@cmd"));
    // The result tells whether the title was a command, not whether its text led to anything.
    EXPECT_TRUE(channel.handle("unknown", "@cmd@"));
    EXPECT_EQ(probe.messages, (std::vector<std::pair<std::string, std::string>>{
                                  {"Tessarion", "Download failed."}, {"@cmd", "exit"}}));
    EXPECT_EQ(probe.exits, 1);
}

// A tag added to the core's list without a branch here would end up in a message box.
TEST(CommandChannel, CarriesOutEveryTitleTheCoreSends) {
    TempDir dir;
    ChannelProbe probe;
    hostkit::CommandChannel channel({dir.path(), kStore, "", {}}, probe.hooks());
    // The text is empty because only the recognition of the title is under test.
    for (const char* tag : hostcmd::kTitles) EXPECT_TRUE(channel.handle("", tag)) << tag;
    EXPECT_TRUE(probe.messages.empty());
}

TEST(CommandChannel, ReportsARefusedDownloadAsFailedOnThePump) {
    TempDir dir;
    ChannelProbe probe;
    hostkit::CommandChannel channel({dir.path(), kStore, "", {}}, probe.hooks());
    // Three reasons for refusal: a path outside the storage root, a URL that is no web link, and a
    // relative path. The URL is still recovered in each case, so the failure can be matched to its
    // request.
    channel.handle("http://h/x,/etc/cron.d/evil", "@download@");
    channel.handle("file:///etc/passwd," + dir.path() + "copy", "@download@");
    channel.handle("http://h/y,Brumo//More/more.zip", "@download@");
    const auto events = drain(channel);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].url, "http://h/x");
    EXPECT_EQ(events[1].url, "file:///etc/passwd");
    EXPECT_EQ(events[2].url, "http://h/y");
    for (const auto& e : events) {
        EXPECT_EQ(e.kind, hostkit::DownloadEvent::kComplete);
        // A value of 0 in a completion event means the download failed.
        EXPECT_EQ(e.value, 0);
    }
    EXPECT_FALSE(exists(dir.path() + "copy"));
    // Events are handed over once; a second pump finds nothing.
    EXPECT_TRUE(drain(channel).empty());
}

TEST(RecordingChannel, RecordsEveryCallAndPerformsNothingElse) {
    TempDir dir;
    hostkit::RecordingChannel channel(dir.path(), false);
    EXPECT_TRUE(channel.handle("exit", "@cmd@"));
    EXPECT_TRUE(channel.handle("self", "@openurl@"));
    EXPECT_TRUE(channel.handle("http://h/a," + dir.path() + "a.zip", "@download@"));
    EXPECT_FALSE(channel.handle("Download failed.", "Tessarion"));
    // The plain message is recorded too, although handle returned false for it.
    EXPECT_EQ(channel.commands(), (std::vector<std::pair<std::string, std::string>>{
                                      {"@cmd@", "exit"},
                                      {"@openurl@", "self"},
                                      {"@download@", "http://h/a," + dir.path() + "a.zip"},
                                      {"Tessarion", "Download failed."}}));
    // The download was only noted, so no completion event follows.
    EXPECT_TRUE(drain(channel).empty());
}

}  // namespace
