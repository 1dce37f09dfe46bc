/*
 * Judges from environment variables and files alone whether sound can be heard. probeSound
 * collects the facts and hasSoundOutput decides from that struct without looking at the machine
 * again, so a probe filled in by hand gets the same verdict.
 */
#include "SoundOutput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {

class SilentBackend : public plat::AudioBackend {
public:
    void playMusic(const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool) override { return 0; }
    void stopAllEffects() override {}
    void shutdown() override {}
};

bool exists(const std::string& path) {
    // The error_code overload returns false on an unreadable path where the plain one would throw.
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

}  // namespace

SoundProbe probeSound() {
    SoundProbe probe;
    probe.driverChosen = std::getenv("SDL_AUDIODRIVER") != nullptr;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Unset becomes empty, which skips the socket tests below; otherwise they would look in the
    // root folder.
    const std::string dir = runtime ? runtime : "";
    probe.soundServer =
        std::getenv("PULSE_SERVER") != nullptr ||
        (!dir.empty() && (exists(dir + "/pulse/native") || exists(dir + "/pipewire-0")));
    std::ifstream cards("/proc/asound/cards");
    std::ostringstream text;
    text << cards.rdbuf();
    probe.cards = text.str();
    return probe;
}

bool hasSoundOutput(const SoundProbe& probe) {
    if (probe.driverChosen || probe.soundServer) return true;
    // Each card's first line starts with its number: " 0 [PCH            ]: HDA-Intel ...".
    std::istringstream lines(probe.cards);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t first = line.find_first_not_of(' ');
        // "--- no soundcards ---" starts with a dash, so a readable file without cards still gives
        // false.
        if (first != std::string::npos && line[first] >= '0' && line[first] <= '9') return true;
    }
    return false;
}

std::unique_ptr<plat::AudioBackend> makeSilentBackend() {
    return std::make_unique<SilentBackend>();
}

}  // namespace desktop
