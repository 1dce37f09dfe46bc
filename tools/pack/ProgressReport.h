#pragma once

#include <cstdio>
#include <string>

#include "PackageMaker.h"

namespace packtool {

// Shows the packing on out: on a terminal one bar redrawn in place (pictures done of total
// and the file in work), otherwise one plain line a photo. Notices get lines of their own.
class ProgressReport : public pack::PackListener {
public:
    ProgressReport(std::FILE* out, bool terminal) : m_out(out), m_terminal(terminal) {}
    void onPhoto(int index, int total, const std::string& path) override;
    void onNotice(const std::string& line) override;
    // Ends the bar's line, if one is shown.
    void done();

private:
    std::FILE* m_out;
    bool m_terminal;
    bool m_barShown = false;
};

// The bar's text: "[#####     ]  3/24 name" within width columns.
std::string progressBar(int done, int total, const std::string& file, int width);

}  // namespace packtool
