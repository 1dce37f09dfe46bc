// Debian's nginx, started unprivileged-style from a folder of the test's own with
// tools/catalogue/nginx.conf.in, answers the game's requests as tessarion-catalogue does.
#include <gtest/gtest.h>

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
    std::size_t lines = 0;
    for (char ch : nginx.log()) lines += ch == '\n';
    EXPECT_EQ(lines, sharedRequests().size());
}

}  // namespace
