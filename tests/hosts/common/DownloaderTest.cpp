/*
 * Drives real downloads from a loopback HTTP server into a temporary folder and checks the events,
 * files and log lines that result. A download is queued either as an "@download@" command holding
 * link and path, or by a direct request to a Downloader. The transfer goes on in the background
 * into path + ".part", and its events reach the test only when it pumps. Channel tests pump frame
 * by frame until the completion arrives, while Downloader tests wait for idleness and then pump
 * once. A completion carries 1 for success and 0 for failure.
 */
#include "Downloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CommandChannel.h"
#include "LogCapture.h"
#include "LoopbackServer.h"
#include "ZipFixtures.h"

namespace {

using hostkit::DownloadEvent;
using namespace std::chrono_literals;

// Pumps like a host does once a frame until a completion for url arrived.
std::vector<DownloadEvent> pumpUntilComplete(hostkit::CommandSink& sink, const std::string& url) {
    // Events pile up over all frames, since the callers check the whole sequence and not only its
    // end.
    std::vector<DownloadEvent> events;
    // 3000 frames of 10 ms give up after about 30 seconds. What has arrived by then is returned,
    // so a lost completion shows up as a failed check in the caller instead of a hang.
    for (int frame = 0; frame < 3000; ++frame) {
        sink.pumpDownloads([&](const DownloadEvent& e) { events.push_back(e); });
        for (const auto& e : events) {
            // The link is compared too, so a completion for another link does not end the wait.
            if (e.kind == DownloadEvent::kComplete && e.url == url) return events;
        }
        std::this_thread::sleep_for(10ms);
    }
    return events;
}

// Progress only grows, ends at 100 right before a successful completion, which comes once.
void expectSuccessfulReports(const std::vector<DownloadEvent>& events, const std::string& url) {
    // A success needs at least the report of 100 and the completion. The assertion also protects
    // events.back() below from an empty list, but it only leaves this helper, and the calling test
    // goes on.
    ASSERT_GE(events.size(), 2u);
    // Starting below zero lets a first report of 0 count as growth.
    int last = -1;
    // The loop leaves out the last event and demands progress from all before it, so an early or
    // doubled completion fails here. Writing i + 1 < size() rather than i < size() - 1 keeps an
    // empty list from wrapping around.
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, DownloadEvent::kProgress);
        EXPECT_EQ(events[i].url, url);
        // Strictly greater: the sequence 0, 40, 40, 100 would fail at the second 40.
        EXPECT_GT(events[i].value, last);
        last = events[i].value;
    }
    EXPECT_EQ(last, 100);
    EXPECT_EQ(events.back().kind, DownloadEvent::kComplete);
    EXPECT_EQ(events.back().value, 1);
}

class DownloadTest : public ::testing::Test {
protected:
    // The fixture's members outlive the locals of a test body, so a channel or downloader is
    // destroyed before the server it reads from and the folder it writes to.
    LoopbackServer server;
    TempDir dir;
    hostkit::ChannelHooks hooks;
};

TEST_F(DownloadTest, PlainFileArrivesWholeWithProgressToOneHundred) {
    std::string body;
    // A running alphabet instead of one repeated letter lets the comparison notice pieces that
    // were swapped or shifted, not just a wrong length.
    for (int i = 0; i < 200000; ++i) body += static_cast<char>('a' + i % 26);
    server.serve("/files/a.bin?x=1,2", body);
    hostkit::CommandChannel channel({dir.path(), "", "", {}}, hooks);
    const std::string url = server.base() + "/files/a.bin?x=1,2";
    // The link has a comma of its own, so the command reads
    // ".../a.bin?x=1,2,<folder>Brumo/p/sub/a.bin". Cutting at the first comma would give a path
    // starting with "2,". The test does not create Brumo/p/sub, so the download has to.
    channel.handle(url + "," + dir.path() + "Brumo/p/sub/a.bin", "@download@");
    const auto events = pumpUntilComplete(channel, url);
    expectSuccessfulReports(events, url);
    EXPECT_EQ(readFile(dir.path() + "Brumo/p/sub/a.bin"), body);
    EXPECT_FALSE(exists(dir.path() + "Brumo/p/sub/a.bin.part"));
}

TEST_F(DownloadTest, WritesAPartialFileAndRenamesItWhenComplete) {
    const std::string body(100000, 'z');
    server.serve("/slow.bin", body, LoopbackServer::kGated);
    hostkit::Downloader downloader;
    const std::string url = server.base() + "/slow.bin";
    const std::string path = dir.path() + "slow.bin";
    downloader.request(url, path);
    // The server holds back the second half, so the first half must sit in the .part file.
    for (int i = 0; i < 3000 && readFile(path + ".part").size() < body.size() / 2; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    // The gate is still closed, so the size must be exactly 50000 of the 100000 bytes. The loop
    // above ends either on reaching that or after about 30 seconds, and this line tells the two
    // apart.
    EXPECT_EQ(readFile(path + ".part").size(), body.size() / 2);
    // The final name must not exist yet, because whoever finds it may take the file for complete.
    EXPECT_FALSE(exists(path));
    // Opening the gate has to come before the wait, or the worker would still be held by the
    // server when the 30 seconds run out.
    server.release();
    ASSERT_TRUE(downloader.waitIdle(30s));
    EXPECT_EQ(readFile(path), body);
    EXPECT_FALSE(exists(path + ".part"));
    std::vector<DownloadEvent> events;
    // Once the downloader is idle its events are all queued, so a single pump delivers the full
    // sequence.
    downloader.pump([&](const DownloadEvent& e) { events.push_back(e); });
    expectSuccessfulReports(events, url);
}

TEST_F(DownloadTest, ArchiveIsUnpackedIntoItsFolderBeforeSuccess) {
    server.serve("/more.zip", zipBytes({{"zzz.txt.cpt", "v3"}, {"icons/1.png", "png"}}));
    hostkit::CommandChannel channel({dir.path(), "", "", {}}, hooks);
    const std::string url = server.base() + "/more.zip";
    channel.handle(url + "," + dir.path() + "Brumo/p//More/more.zip", "@download@");
    expectSuccessfulReports(pumpUntilComplete(channel, url), url);
    // Nothing waits between the completion and these reads, so the entries must be in place before
    // the success is reported. The doubled slash in the requested path leads to the same folder.
    EXPECT_EQ(readFile(dir.path() + "Brumo/p/More/zzz.txt.cpt"), "v3");
    EXPECT_EQ(readFile(dir.path() + "Brumo/p/More/icons/1.png"), "png");
    // A successful unpack keeps the archive beside its contents.
    EXPECT_TRUE(exists(dir.path() + "Brumo/p/More/more.zip"));
}

TEST_F(DownloadTest, FailuresAreReportedOnceAndLeaveNoFiles) {
    // The harmless entry comes first, so an unpack that wrote entries as it checked them would
    // leave ok.txt behind.
    server.serve("/hostile.zip", zipBytes({{"ok.txt", "ok"}, {"../../escaped.txt", "x"}}));
    server.serve("/notzip.zip", "plain text, not an archive");
    hostkit::RecordingChannel channel(dir.path());
    const struct {
        std::string route;
        std::string name;
    } cases[] = {
        {"/missing.bin", "missing.bin"},
        {"/hostile.zip", "hostile.zip"},
        {"/notzip.zip", "notzip.zip"},
    };
    // One channel serves all three cases. Each has its own link, which is what lets the pump loop
    // recognise the right completion.
    for (const auto& c : cases) {
        const std::string url = server.base() + c.route;
        const std::string folder = dir.path() + "pkg/";
        channel.handle(url + "," + folder + c.name, "@download@");
        const auto events = pumpUntilComplete(channel, url);
        // The checks below use events.back(), which needs at least one event.
        ASSERT_FALSE(events.empty()) << c.route;
        EXPECT_EQ(events.back().kind, DownloadEvent::kComplete) << c.route;
        EXPECT_EQ(events.back().value, 0) << c.route;
        // The two bad archives arrive in full, so 100 must be held back until the unpack has
        // succeeded and not be reported at the last byte.
        for (const auto& e : events) EXPECT_NE(e.value, 100) << c.route;
        EXPECT_FALSE(exists(folder + c.name)) << c.route;
        EXPECT_FALSE(exists(folder + c.name + ".part")) << c.route;
    }
    EXPECT_FALSE(exists(dir.path() + "pkg/ok.txt"));
    EXPECT_FALSE(exists(dir.path() + "escaped.txt"));
    EXPECT_EQ(channel.commands().size(), 3u);
}

TEST_F(DownloadTest, UnknownLengthStillEndsAtOneHundred) {
    // Without an announced length no percentage can be worked out along the way, yet the checks
    // still want a final 100 before the completion.
    server.serve("/stream", std::string(50000, 's'), LoopbackServer::kNoLength);
    hostkit::CommandChannel channel({dir.path(), "", "", {}}, hooks);
    const std::string url = server.base() + "/stream";
    channel.handle(url + "," + dir.path() + "stream.bin", "@download@");
    expectSuccessfulReports(pumpUntilComplete(channel, url), url);
    EXPECT_EQ(readFile(dir.path() + "stream.bin"), std::string(50000, 's'));
}

TEST_F(DownloadTest, ShuttingDownAbandonsTheRunningDownload) {
    const std::string body(100000, 'q');
    server.serve("/held.bin", body, LoopbackServer::kGated);
    const std::string path = dir.path() + "held.bin";
    {
        // The inner scope makes the destructor run while the first transfer is stuck halfway. The
        // gate is not opened in this test, so a destructor that waited for the transfer to finish
        // would not return.
        hostkit::Downloader downloader;
        downloader.request(server.base() + "/held.bin", path);
        // This request sits behind the stalled one and must be dropped at shutdown without
        // creating a file.
        downloader.request(server.base() + "/never", dir.path() + "never");
        for (int i = 0; i < 3000 && readFile(path + ".part").size() < body.size() / 2; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        // Makes sure the download was really halfway through. Otherwise the missing files checked
        // after the scope would prove nothing.
        ASSERT_EQ(readFile(path + ".part").size(), body.size() / 2);
    }
    // The server still holds the rest back, so only the shutdown can have ended it.
    EXPECT_FALSE(exists(path + ".part"));
    EXPECT_FALSE(exists(path));
    EXPECT_FALSE(exists(dir.path() + "never"));
}

TEST_F(DownloadTest, DownloadsRunOneAfterAnotherInRequestOrder) {
    server.serve("/1", "one");
    server.serve("/2", "two");
    hostkit::Downloader downloader;
    downloader.request(server.base() + "/1", dir.path() + "1");
    downloader.request(server.base() + "/2", dir.path() + "2");
    ASSERT_TRUE(downloader.waitIdle(30s));
    std::vector<std::string> completions;
    // Both downloads finish before the first pump, so this also shows that the events of several
    // requests are kept in order until someone collects them.
    downloader.pump([&](const DownloadEvent& e) {
        if (e.kind == DownloadEvent::kComplete)
            completions.push_back(e.url + ":" + std::to_string(e.value));
    });
    EXPECT_EQ(completions,
              std::vector<std::string>({server.base() + "/1:1", server.base() + "/2:1"}));
    EXPECT_EQ(readFile(dir.path() + "2"), "two");
}

TEST_F(DownloadTest, ArchiveLimitsComeFromTheChannelSettings) {
    const std::string zeros(2 << 20, '\0');
    server.serve("/big.zip", zipBytes({{"zeros.bin", zeros}}));
    const std::string url = server.base() + "/big.zip";
    // The archive unpacks to 2097152 bytes against a limit of 1048576. The zeros compress well, so
    // the refusal comes from the unpacked size and not from the size of the download.
    hostkit::CommandChannel tight({dir.path(), "", "", {1 << 20, 4096}}, hooks);
    tight.handle(url + "," + dir.path() + "tight/big.zip", "@download@");
    const auto refused = pumpUntilComplete(tight, url);
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.back().value, 0);
    EXPECT_FALSE(exists(dir.path() + "tight/zeros.bin"));
    EXPECT_FALSE(exists(dir.path() + "tight/big.zip"));

    // The same link with default limits succeeds, which pins the earlier refusal on the settings.
    // A separate folder keeps the two outcomes apart.
    hostkit::CommandChannel roomy({dir.path(), "", "", {}}, hooks);
    roomy.handle(url + "," + dir.path() + "roomy/big.zip", "@download@");
    expectSuccessfulReports(pumpUntilComplete(roomy, url), url);
    EXPECT_EQ(readFile(dir.path() + "roomy/zeros.bin"), zeros);
}

TEST_F(DownloadTest, EveryFailureLogsOneLineNamingTheLinkOrTheFile) {
    LogCapture log;  // outlives the downloader, whose worker logs
    server.serve("/plain.bin", "plain");
    server.serve("/notzip.zip", "plain text, not an archive");
    // These two obstacles make the file system refuse: no folder can be made below the plain file
    // "file", and no file can be renamed onto the non-empty folder "taken".
    dir.write("file", "a file where a folder should be");
    dir.write("taken/inner.txt", "a folder where the file should go");
    const std::string base = server.base();
    const struct {
        std::string url;
        std::string path;
        // The text the log line must contain: the link when the transfer fails, the ".part" path
        // when the file does. The bad archive is named by its ".part" path as well, so it is
        // opened before it gets its final name.
        std::string named;
    } cases[] = {
        {base + "/missing.bin", dir.path() + "missing.bin", base + "/missing.bin"},
        {"http://127.0.0.1:1/refused", dir.path() + "refused.bin", "http://127.0.0.1:1/refused"},
        {base + "/plain.bin", dir.path() + "file/plain.bin", dir.path() + "file/plain.bin.part"},
        {base + "/notzip.zip", dir.path() + "pkg/notzip.zip", dir.path() + "pkg/notzip.zip.part"},
        {base + "/plain.bin", dir.path() + "taken", dir.path() + "taken.part"},
    };
    hostkit::Downloader downloader;
    // Each request is finished and its lines taken before the next starts, so a line cannot be
    // credited to the wrong case.
    for (const auto& c : cases) {
        downloader.request(c.url, c.path);
        ASSERT_TRUE(downloader.waitIdle(30s)) << c.url;
        std::vector<int> completions;
        downloader.pump([&](const DownloadEvent& e) {
            if (e.kind == DownloadEvent::kComplete) completions.push_back(e.value);
        });
        // Comparing the whole list demands exactly one completion, and that it reports failure.
        EXPECT_EQ(completions, std::vector<int>({0})) << c.path;
        const std::vector<std::string> lines = log.take();
        ASSERT_EQ(lines.size(), 1u) << c.path;
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
        EXPECT_FALSE(exists(c.path + ".part")) << c.path;
    }
    // The failed rename must not have cleared the folder that was in its way.
    EXPECT_EQ(readFile(dir.path() + "taken/inner.txt"), "a folder where the file should go");
}

TEST(DownloadBound, CataloguesAndListsAreSmallAndPackagesAsLargeAsTheirUnpack) {
    const hostkit::UnpackLimits limits{64u << 20, 100};
    // Here the unpack limit is below the list bound, and the smaller wins: 1000 bytes instead of
    // 16 MiB.
    const hostkit::UnpackLimits tiny{1000, 100};
    const struct {
        const char* path;
        // A reference, so the limits above have to outlive the table.
        const hostkit::UnpackLimits& limits;
        std::uint64_t bound;
    } cases[] = {
        {"/s/Brumo/app/Info/info.zip", limits, 16u << 20},
        {"/s/Brumo/app/More/more.zip", limits, 16u << 20},
        {"/s/Brumo/app/Info/info.zip", tiny, 1000},
        {"/s/Brumo/app/NightSky.zip", limits, 64u << 20},
        {"/s/Brumo/app/Moreinfo.zip", limits, 64u << 20},
        {"/s/Brumo/app/Info/more.zip", limits, 64u << 20},
    };
    // The small bound needs folder and file name to match as a pair: Info/info.zip gets 16 MiB,
    // while Info/more.zip and Moreinfo.zip get the full 64 MiB.
    for (const auto& c : cases) {
        EXPECT_EQ(hostkit::downloadBound(c.path, c.limits), c.bound) << c.path;
    }
}

}  // namespace

namespace {

TEST_F(DownloadTest, ADownloadPastItsBoundStopsThereWithALineAndLeavesNothing) {
    LogCapture log;  // outlives the downloader, whose worker logs
    // Bytes that do not compress, so the archive is as large as what it holds.
    std::string big(3 << 20, '\0');
    unsigned state = 1;
    // The top byte of each state is used because the low bits of such a generator repeat after
    // short periods and would compress. Unsigned arithmetic wraps by definition and the seed is
    // fixed, so each run gets the same bytes, the first being 65.
    for (char& c : big) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    server.serve("/declared.bin", big);
    // With no length announced the excess can only be noticed by counting the bytes as they
    // arrive. The declared twin may be refused earlier, but must end the same way.
    server.serve("/undeclared.bin", big, LoopbackServer::kNoLength);
    // 1572864 bytes lie between the list bound of 1048576 and the total of 2097152, so only the
    // list bound can stop this archive.
    server.serve("/more.zip", zipBytes({{"zzz.txt.cpt", big.substr(0, 3 << 19)}}),
                 LoopbackServer::kNoLength);
    hostkit::UnpackLimits limits;
    limits.maxTotalBytes = 2 << 20;
    limits.maxListBytes = 1 << 20;
    const struct {
        std::string route;
        std::string path;
        std::uint64_t bound;
    } cases[] = {
        {"/declared.bin", "pkg/declared.bin", limits.maxTotalBytes},
        {"/undeclared.bin", "pkg/undeclared.bin", limits.maxTotalBytes},
        // A list archive is held to the smaller bound, whatever it unpacks to.
        {"/more.zip", "More/more.zip", limits.maxListBytes},
    };
    hostkit::Downloader downloader(limits);
    for (const auto& c : cases) {
        downloader.request(server.base() + c.route, dir.path() + c.path);
        ASSERT_TRUE(downloader.waitIdle(30s)) << c.route;
        std::vector<int> completions;
        downloader.pump([&](const DownloadEvent& e) {
            if (e.kind == DownloadEvent::kComplete) completions.push_back(e.value);
        });
        EXPECT_EQ(completions, std::vector<int>({0})) << c.route;
        const std::vector<std::string> lines = log.take();
        ASSERT_EQ(lines.size(), 1u) << c.route;
        // The line has to state the bound that applied: 2097152 for the two plain files, 1048576
        // for the list archive.
        EXPECT_NE(lines[0].find(std::to_string(c.bound)), std::string::npos) << lines[0];
        EXPECT_FALSE(exists(dir.path() + c.path)) << c.route;
        EXPECT_FALSE(exists(dir.path() + c.path + ".part")) << c.route;
    }
}

}  // namespace
