/*
 * Keeps the music and effects switches of the current game and their file. The constructor loads
 * them, toggles change them in memory, and nothing reaches the disk until Save is called.
 */
#include "state/GOptions.h"

#include <vector>

#include "plat/system/AtomicFile.h"
#include "plat/system/FileRead.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Host.h"
#include "shell/Audio.h"
#include "shell/GameWorld.h"

namespace {

// The music flag and the effects flag.
constexpr std::size_t kFileBytes = 2;
// Anything longer is no options file at all.
constexpr std::size_t kMaxFileBytes = 64;

}  // namespace

CGOptions* CGOptions::Instance() {
    return &CGameWorld::Current().options.Get([] { return new CGOptions(); });
}

CGOptions::CGOptions() {
    // The name must be set first, because Load gives up on an empty fileName.
    SetFileName("options.dat");
    Load();
}

void CGOptions::ToggleMusic() {
    music = !music;
    // Nothing clears this flag, so after the first toggle each Save writes the file again.
    changed = true;
    CAudio::Instance()->TurnMusic(music);
}

void CGOptions::ToggleSoundFx() {
    soundFx = !soundFx;
    changed = true;
}

void CGOptions::SetFileName(const char* name) {
    fileName = plat::FileUtils::getWritablePath() + (name ? name : "");
}

bool CGOptions::Load() {
    if (fileName.empty()) return false;
    std::vector<unsigned char> bytes;
    const plat::FileReadResult read =
        plat::readWholeFile(fileName, kMaxFileBytes, bytes, "options");
    if (read != plat::FileReadResult::kRead) return false;
    if (bytes.size() != kFileBytes) {
        plat::Host::log(
            "options", "%s is damaged: %zu bytes instead of %zu; %s", fileName.c_str(),
            bytes.size(), kFileBytes,
            bytes.size() < kFileBytes ? "the missing options stay on" : "the first two are used");
    }
    if (bytes.empty()) return false;
    music = bytes[0] != 0;
    // With a single byte, music has already been taken over although the result is false; effects
    // keep their value.
    if (bytes.size() < 2) return false;
    soundFx = bytes[1] != 0;
    return true;
}

bool CGOptions::Save() {
    // False also means there was nothing to write, so it does not prove a failed write.
    if (!changed || fileName.empty()) return false;
    const char bytes[2] = {static_cast<char>(music ? 1 : 0), static_cast<char>(soundFx ? 1 : 0)};
    return plat::writeFileAtomically(fileName, bytes, sizeof bytes);
}
