// What tessarion-pack prints while it works: a bar redrawn in place on a terminal, plain
// lines elsewhere, notices on lines of their own either way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ProgressReport.h"

namespace {

// The bar has 24 cells: 1 of 4 fills 6 and 2 of 3 fills 16. In the last case the whole text is cut
// to a width of 20, which loses the closing bracket, the count and the name.
TEST(ProgressReport, TheBarFillsWithThePicturesDoneAndFitsItsWidth) {
    const struct {
        int done, total, width;
        std::string file, bar;
    } cases[] = {
        {0, 4, 80, "a.jpg", "[                        ] 0/4 a.jpg"},
        {1, 4, 80, "b.jpg", "[######                  ] 1/4 b.jpg"},
        {4, 4, 80, "", "[########################] 4/4 "},
        {2, 3, 20, "long-name.jpg", "[################   "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(packtool::progressBar(c.done, c.total, c.file, c.width), c.bar) << c.done;
}

std::string printed(bool terminal) {
    char* text = nullptr;
    std::size_t size = 0;
    // The report writes to memory, so whether it faces a terminal is passed in as a flag.
    std::FILE* out = open_memstream(&text, &size);
    packtool::ProgressReport report(out, terminal);
    report.onPhoto(0, 2, "/photos/one.jpg");
    report.onNotice("/photos/one.jpg: skipped, not a JPEG or PNG picture");
    report.onPhoto(1, 2, "/photos/two.jpg");
    report.done();
    // text and size are reliable only after a flush or close, so the stream is closed before they
    // are read. The buffer is then ours to free.
    std::fclose(out);
    std::string result(text, size);
    std::free(text);
    return result;
}

// Plain lines number the photo being worked on, from 1, with its whole path; the bar counts photos
// finished, from 0, with the bare file name. "\r\033[K" returns to the start of the line and
// clears it, so a notice replaces the bar, which is drawn again below it, and done() leaves an
// empty line.
TEST(ProgressReport, PlainLinesWithoutATerminalAndOneRedrawnLineOnOne) {
    EXPECT_EQ(printed(false),
              "packing 1/2 /photos/one.jpg\n"
              "/photos/one.jpg: skipped, not a JPEG or PNG picture\n"
              "packing 2/2 /photos/two.jpg\n");
    EXPECT_EQ(printed(true),
              "\r\033[K[                        ] 0/2 one.jpg"
              "\r\033[K/photos/one.jpg: skipped, not a JPEG or PNG picture\n"
              "\r\033[K[############            ] 1/2 two.jpg"
              "\r\033[K");
}

}  // namespace
