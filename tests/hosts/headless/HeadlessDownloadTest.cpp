/*
 * Runs the start-up catalogue download against a local server and checks what one frame leaves
 * behind. The server and its reply are set up first, because starting the host already sends the
 * request. A recorder registered for the same URL then collects reports as text, so their order
 * can be compared, and the unpacked files are read back from the temporary storage folder.
 */
#include <gtest/gtest.h>

#include "HeadlessHost.h"
#include "LoopbackServer.h"
#include "ZipFixtures.h"
#include "pictures/DownloadMgr.h"

namespace {

class Recorder : public DownloadCallback {
public:
    std::vector<std::string> events;
    void OnProgress(const std::string&, int percent) override {
        events.push_back("progress " + std::to_string(percent));
    }
    void OnComplete(const std::string&, RESULT result) override {
        events.push_back(result == success ? "complete success" : "complete failed");
    }
};

TEST(HeadlessDownloads, MoreGamesArchiveArrivesUnpackedBeforeTheNextFrame) {
    LoopbackServer server;
    TempDir storage;
    const std::string query = "/a_more.php?app=com.tessarion.jigsaw&scale=1&os=android&version=0";
    server.serve(query, zipBytes({{"zzz.txt.cpt", "sealed catalogue"}, {"img/0.png", "png"}}));
    headless::Options options;
    options.storage = storage.path();
    options.catalogueUrl = server.base() + "/";
    headless::HeadlessHost host(options);
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    // The reports reach the game from the next frame on.
    Recorder recorder;
    ASSERT_TRUE(CDownloadMgr::Instance()->AddCallBack(&recorder, server.base() + query));

    const std::string self = storage.path() + "Brumo/com.tessarion.jigsaw/";
    const std::string more = self + "More/";
    bool sent = false;
    for (const auto& m : host.messages()) {
        // The message text is the URL, a comma and the target path. The path holds a double slash,
        // since self already ends in one, and the comparison is exact.
        sent = sent || (m.title == "@download@" &&
                        m.text == server.base() + query + "," + self + "/More/more.zip");
    }
    EXPECT_TRUE(sent);
    host.stepFrames(1);
    EXPECT_EQ(readFile(more + "zzz.txt.cpt"), "sealed catalogue");
    EXPECT_EQ(readFile(more + "img/0.png"), "png");
    EXPECT_TRUE(exists(more + "more.zip"));
    EXPECT_FALSE(exists(more + "more.zip.part"));
    // Guards the size() - 2 index below, which would wrap around with fewer than two events.
    ASSERT_GE(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events.back(), "complete success");
    EXPECT_EQ(recorder.events[recorder.events.size() - 2], "progress 100");
    CDownloadMgr::Instance()->DelCallBack(&recorder);
}

}  // namespace
