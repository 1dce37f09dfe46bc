// Debian's nginx, started unprivileged-style from a folder of the test's own with
// tools/catalogue/nginx.conf.in, answers the game's requests as tessarion-catalogue does.
#include <gtest/gtest.h>

#include <algorithm>

#include "RequestTable.h"
#include "Servers.h"
#include "ZipFixtures.h"

namespace {

TEST(NginxTest, AnswersEveryRequestOfTheTableLikeTheCatalogue) {
    TestServer nginx;
    std::string error;
    ASSERT_TRUE(nginx.startNginx(TESSARION_SERVER_DIR, error)) << error;
    for (const RequestCase& c : sharedRequests()) {
        const Reply reply = get(nginx.port(), c.target);
        EXPECT_EQ(reply.status, c.status) << c.target;
        if (c.status == 200) {
            EXPECT_EQ(reply.body, readFile(std::string(TESSARION_SERVER_DIR) + c.file)) << c.target;
        }
    }
    // Every request reached this nginx, none a system-wide one.
    const auto lines = [](const std::string& log) {
        return std::size_t(std::count(log.begin(), log.end(), '\n'));
    };
    const std::size_t count = lines(nginx.logOnce(
        [&](const std::string& log) { return lines(log) >= sharedRequests().size(); }));
    EXPECT_EQ(count, sharedRequests().size());
}

}  // namespace
