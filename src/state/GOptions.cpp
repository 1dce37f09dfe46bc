#include "state/GOptions.h"

#include <fstream>

#include "plat/system/AtomicFile.h"
#include "plat/system/FileUtils.h"
#include "shell/Audio.h"
#include "shell/GameWorld.h"

CGOptions* CGOptions::Instance() {
    return &CGameWorld::Current().options.Get([] { return new CGOptions(); });
}

CGOptions::CGOptions() {
    SetFileName("options.dat");
    Load();
}

void CGOptions::ToggleMusic() {
    music = !music;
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
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    char byte = 0;
    if (!in.get(byte)) return false;
    music = byte != 0;
    if (!in.get(byte)) return false;
    soundFx = byte != 0;
    return true;
}

bool CGOptions::Save() {
    if (!changed || fileName.empty()) return false;
    const char bytes[2] = {static_cast<char>(music ? 1 : 0), static_cast<char>(soundFx ? 1 : 0)};
    return plat::writeFileAtomically(fileName, bytes, sizeof bytes);
}
