/*
 * Writes packing progress to a stream, as a bar redrawn on one terminal line or as a plain line
 * for each photo. m_barShown records that an unfinished bar stands on the current line, so
 * onNotice and done know to wipe it first.
 */
#include "ProgressReport.h"

#include <filesystem>

namespace packtool {

namespace {

constexpr int kBarWidth = 80;
constexpr int kBarCells = 24;

}  // namespace

std::string progressBar(int done, int total, const std::string& file, int width) {
    // Rounds down: 3 of 10 gives 72 / 10 = 7 cells. done must lie within 0 to total, or one of the
    // two fill lengths below would be negative.
    const int filled = total > 0 ? done * kBarCells / total : 0;
    std::string text = "[" + std::string(std::size_t(filled), '#') +
                       std::string(std::size_t(kBarCells - filled), ' ') + "] " +
                       std::to_string(done) + "/" + std::to_string(total) + " " + file;
    if (int(text.size()) > width) text.resize(std::size_t(width));
    return text;
}

void ProgressReport::onPhoto(int index, int total, const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (m_terminal) {
        // The escape clears what a longer file name left behind. index counts from 0, so it equals
        // the pictures already done.
        std::fprintf(m_out, "\r\033[K%s", progressBar(index, total, name, kBarWidth).c_str());
        m_barShown = true;
    } else {
        std::fprintf(m_out, "packing %d/%d %s\n", index + 1, total, path.c_str());
    }
    std::fflush(m_out);
}

void ProgressReport::onNotice(const std::string& line) {
    if (m_barShown) std::fprintf(m_out, "\r\033[K");
    m_barShown = false;
    std::fprintf(m_out, "%s\n", line.c_str());
    std::fflush(m_out);
}

void ProgressReport::done() {
    if (m_barShown) std::fprintf(m_out, "\r\033[K");
    m_barShown = false;
    std::fflush(m_out);
}

}  // namespace packtool
