// Held download reports: a script can show a finished download part of the way, then let it
// finish.
#include <gtest/gtest.h>

#include <cstdint>

#include "HeadlessHost.h"
#include "LoopbackServer.h"
#include "ZipFixtures.h"
#include "pictures/DownloadMgr.h"

namespace {

// Keeps percentages and completions apart, so a test can see that progress was let through while
// the completion was still held back.
struct Reports : DownloadCallback {
    std::vector<int> percents;
    int completions = 0;
    void OnProgress(const std::string&, int percent) override { percents.push_back(percent); }
    void OnComplete(const std::string&, RESULT) override { ++completions; }
};

// Bytes that do not compress, so the archive arrives in many pieces with many reports.
std::string Noise(std::size_t size) {
    std::string bytes(size, '\0');
    // A fixed seed and wrapping 32-bit arithmetic give the same bytes on every run. The top byte
    // is used because the low bits of such a generator repeat after short cycles.
    std::uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    return bytes;
}

TEST(HeadlessHeldDownloads, ReportsWaitUntilReleasedThenArriveInOrder) {
    LoopbackServer server;
    TempDir storage;
    const std::string query = "/a_more.php?app=com.tessarion.jigsaw&scale=1&os=android&version=0";
    server.serve(query, zipBytes({{"zzz.txt.cpt", Noise(4 << 20)}}));
    headless::Options options;
    options.storage = storage.path();
    options.catalogueUrl = server.base() + "/";
    headless::HeadlessHost host(options);
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    Reports reports;
    ASSERT_TRUE(CDownloadMgr::Instance()->AddCallBack(&reports, server.base() + query));
    // The more-games download starts with the game, before any frame.
    ASSERT_TRUE(host.runScript("hold-downloads\nframes 3\n", error)) << error;
    EXPECT_TRUE(reports.percents.empty());
    EXPECT_EQ(reports.completions, 0);

    ASSERT_TRUE(host.runScript("release-downloads 50\n", error)) << error;
    ASSERT_FALSE(reports.percents.empty()) << "a 4 MiB archive reports on its way";
    EXPECT_LE(reports.percents.back(), 50);
    EXPECT_EQ(reports.completions, 0);
    // Releasing up to 50 a second time, with frames in between, must add no report: the limit is
    // an absolute percentage, not a further 50 on top of the first.
    const std::size_t halfway = reports.percents.size();
    ASSERT_TRUE(host.runScript("frames 2\nrelease-downloads 50\n", error)) << error;
    EXPECT_EQ(reports.percents.size(), halfway) << "nothing new up to 50";

    // Lets out everything still held, so the single completion and the final 100 arrive only here.
    ASSERT_TRUE(host.runScript("wait-downloads\n", error)) << error;
    EXPECT_EQ(reports.completions, 1);
    EXPECT_EQ(reports.percents.back(), 100);
    for (std::size_t i = 1; i < reports.percents.size(); ++i)
        EXPECT_LT(reports.percents[i - 1], reports.percents[i]) << "in order, none twice";
    // The manager was given a pointer to this local object, so it is unregistered before it goes
    // out of scope.
    CDownloadMgr::Instance()->DelCallBack(&reports);
}

}  // namespace
