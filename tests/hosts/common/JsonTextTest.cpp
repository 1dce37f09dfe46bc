/*
 * Checks the JSON escaping of arbitrary bytes, and the analytics log built of one JSON object per
 * line. The log tests write through page and event and compare the complete file, so field order,
 * separators and line ends are all fixed by them.
 */
#include "AnalyticsLog.h"
#include "JsonText.h"

#include <gtest/gtest.h>

#include "ZipFixtures.h"

namespace {

TEST(JsonText, EscapesWhatJsonForbidsAndKeepsValidUtf8) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"main", "main"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"a\\b", "a\\\\b"},
        {"line\nnext\r\t", "line\\nnext\\r\\t"},
        {std::string("\x01\x1f\b\f", 4), "\\u0001\\u001f\\b\\f"},
        {std::string("nul\0x", 5), "nul\\u0000x"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\xa9", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\xa9"},
        {"bad \xff end", "bad \\ufffd end"},
        {"cut \xe2\x82", "cut \\ufffd\\ufffd"},
        {"overlong \xc0\xaf", "overlong \\ufffd\\ufffd"},
        {"surrogate \xed\xa0\x80", "surrogate \\ufffd\\ufffd\\ufffd"},
        {"past max \xf4\x90\x80\x80", "past max \\ufffd\\ufffd\\ufffd\\ufffd"},
    };
    for (const auto& c : cases) EXPECT_EQ(hostkit::jsonEscape(c.in), c.out) << c.in;
}

TEST(AnalyticsLog, AppendsOneJsonObjectPerLine) {
    TempDir dir;
    const std::string path = dir.path() + "analytics.jsonl";
    // A fixed clock makes the time field predictable.
    hostkit::AnalyticsLog log(path, [] { return std::int64_t{1700000000}; });
    ASSERT_TRUE(log.page("main"));
    // An event is split at its commas and keeps its spaces, so the third field below is "
    // 0.01.02". An empty event still yields one empty field, not an empty list.
    ASSERT_TRUE(log.event("play0,builtin_3_4, 0.01.02"));
    ASSERT_TRUE(log.event("main,jigsaw,https://x.example/a?b=\"1\",2"));
    ASSERT_TRUE(log.event(""));
    EXPECT_EQ(readFile(path),
              "{\"time\":1700000000,\"kind\":\"page\",\"name\":\"main\"}\n"
              "{\"time\":1700000000,\"kind\":\"event\",\"fields\":[\"play0\",\"builtin_3_4\","
              "\" 0.01.02\"]}\n"
              "{\"time\":1700000000,\"kind\":\"event\",\"fields\":[\"main\",\"jigsaw\","
              "\"https://x.example/a?b=\\\"1\\\"\",\"2\"]}\n"
              "{\"time\":1700000000,\"kind\":\"event\",\"fields\":[\"\"]}\n");
}

TEST(AnalyticsLog, ReportsAFolderThatCannotHoldTheLog) {
    TempDir dir;
    // The log does not create the missing folder; the failure shows in the result of page.
    hostkit::AnalyticsLog log(dir.path() + "missing/analytics.jsonl");
    EXPECT_FALSE(log.page("main"));
}

}  // namespace
