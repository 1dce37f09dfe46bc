// The routes in process, against a small content folder with a file beside it that no
// request may reach, and with queries HTTP would not carry as they stand.
#include <gtest/gtest.h>

#include "Routes.h"
#include "TempDir.h"

namespace {

using catalogue::Answer;
using catalogue::Content;
using catalogue::Query;

// Each test gets a fixture and so a folder of its own. The two secret.zip files, one beside the
// content folder and one inside it but outside packages, are there to be missed by every request.
class RoutesTest : public ::testing::Test {
protected:
    // The bytes do not matter, as the tests compare the path of the chosen file and not what is in
    // it.
    void SetUp() override {
        for (const char* file :
             {"content/1/more/more.zip", "content/1/jigsaw/info.zip",
              "content/1/jigsaw/packages/Good.zip", "content/1/jigsaw/secret.zip",
              "content/2/jigsaw/packages/Large.zip", "secret.zip"})
            dir.write(file, std::string("zip"));
        // A folder where an archive would be is not a file to send.
        dir.write("content/1/jigsaw/packages/Folder.zip/inside", std::string("x"));
    }
    // Path and query are handed over already decoded, which is how a NUL or a line end can reach
    // the checks behind the head reader.
    Answer ask(const std::string& path, const Query& query) const {
        return catalogue::route(Content(dir.path() + "content"), path, query);
    }
    // Answers are compared with this as text, so it has to be put together from the same content
    // folder that ask passes.
    std::string served(const std::string& name) const { return dir.path() + "content/" + name; }

    TempDir dir;
};

// A package request that is right in every key; the tests below spoil one key at a time, so a
// refusal has one cause.
Query package(const std::string& name, const std::string& scale = "1") {
    return {{"app", "com.tessarion.jigsaw"}, {"os", "android"}, {"scale", scale}, {"name", name}};
}

// The same for the two list requests, with a version where a package has its name. That makes each
// helper's query a bad one for the other's route.
Query listing(const std::string& version, const std::string& scale = "1") {
    return {
        {"app", "com.tessarion.jigsaw"}, {"os", "android"}, {"scale", scale}, {"version", version}};
}

TEST_F(RoutesTest, GoodRequestsGetTheirFile) {
    EXPECT_EQ(ask("/a_more.php", listing("0")).file, served("1/more/more.zip"));
    // The two ends of a 32-bit int. The version is checked but does not choose the file: both get
    // the same info.zip.
    EXPECT_EQ(ask("/jigsaw/jigsaw.php", listing("2147483647")).file, served("1/jigsaw/info.zip"));
    EXPECT_EQ(ask("/jigsaw/jigsaw.php", listing("-2147483648")).file, served("1/jigsaw/info.zip"));
    EXPECT_EQ(ask("/jigsaw/file.php", package("Good")).file, served("1/jigsaw/packages/Good.zip"));
    EXPECT_EQ(ask("/jigsaw/file.php", package("Large", "2")).file,
              served("2/jigsaw/packages/Large.zip"));
    // Keys the server does not know are no reason to refuse.
    Query extra = package("Good");
    extra.insert({"lang", "en"});
    const Answer a = ask("/jigsaw/file.php", extra);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.file, served("1/jigsaw/packages/Good.zip"));
}

TEST_F(RoutesTest, WellFormedRequestsForNothingGet404) {
    // Paths match exactly, so a slash at the end or capitals find no route. There is no falling
    // back between scales either: more.zip exists at scale 1, yet a request for scale 2 gets
    // nothing.
    const std::vector<std::pair<std::string, Query>> cases = {
        {"/jigsaw/file.php", package("Missing")},
        {"/jigsaw/file.php", package("Folder")},
        {"/jigsaw/file.php", package("Large")},  // only drawn at scale 2
        {"/a_more.php", listing("0", "2")},
        {"/jigsaw/file.php/", package("Good")},
        {"/JIGSAW/file.php", package("Good")},
        {"/jigsaw/secret.zip", package("Good")},
        {"", {}},
    };
    for (const auto& [path, query] : cases) {
        const Answer a = ask(path, query);
        EXPECT_EQ(a.status, 404) << path << " " << query.find("name")->second;
        EXPECT_TRUE(a.file.empty());
    }
}

TEST_F(RoutesTest, MalformedQueriesGet400AndNoFile) {
    std::vector<Query> cases;
    // The NUL needs the explicit length, or the string would end after "Go". 65 letters are one
    // more than a name may have; with 64 it is well formed and merely not found.
    for (const std::string& name : std::vector<std::string>{
             "../secret", "../../secret", "..", ".", "packages/../Good", "/etc/passwd",
             "..\\secret", "Good\n", std::string("Go\0od", 5), "Good ", "", std::string(65, 'g')})
        cases.push_back(package(name));
    for (const std::string& scale :
         std::vector<std::string>{"", " 1", "1 ", "+1", "-1", "1e0", "0x1", "9999", "../1"})
        cases.push_back(package("Good", scale));
    // A query can hold a key more than once, so this insert adds a second name beside Good. It is
    // refused rather than either name being picked.
    Query twice = package("Good");
    twice.insert({"name", "Large"});
    cases.push_back(twice);
    Query noApp = package("Good");
    noApp.erase("app");
    cases.push_back(noApp);
    Query tabbedApp = package("Good");
    tabbedApp.find("app")->second = "com.tessarion\tjigsaw";
    cases.push_back(tabbedApp);
    // 128 characters is the most an os value may have, so 129 is one too many.
    Query longOs = package("Good");
    longOs.find("os")->second = std::string(129, 'o');
    cases.push_back(longOs);
    for (const Query& query : cases) {
        const Answer a = ask("/jigsaw/file.php", query);
        EXPECT_EQ(a.status, 400) << query.find("scale")->second << " "
                                 << (query.count("name") ? query.find("name")->second : "-");
        EXPECT_TRUE(a.file.empty());
    }
    // Both list routes must keep the same rule: an optional minus and then digits, not too many of
    // them. A lone minus has no digits, and 12345678901 has eleven.
    for (const std::string& version :
         std::vector<std::string>{"", "-", "v1", "+1", "--1", "1-", "1.5", "12345678901"}) {
        EXPECT_EQ(ask("/a_more.php", listing(version)).status, 400) << version;
        EXPECT_EQ(ask("/jigsaw/jigsaw.php", listing(version)).status, 400) << version;
    }
    // A package request needs no version, a list request no name.
    EXPECT_EQ(ask("/jigsaw/jigsaw.php", package("Good")).status, 400);
    EXPECT_EQ(ask("/jigsaw/file.php", listing("1")).status, 400);
}

}  // namespace
