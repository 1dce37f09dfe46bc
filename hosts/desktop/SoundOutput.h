#pragma once

#include <memory>
#include <string>

#include "plat/media/AudioBackend.h"

namespace desktop {

// What the machine says about sound before anything opens an audio device: opening one on a
// machine without a sound card makes the sound library print a screen of errors.
struct SoundProbe {
    bool driverChosen = false;  // SDL_AUDIODRIVER is set: the player's choice is kept
    bool soundServer = false;   // a PulseAudio or PipeWire socket is there
    std::string cards;          // the text of /proc/asound/cards ("" when it cannot be read)
};

// The probe of this machine, from the environment and /proc.
SoundProbe probeSound();
// Whether opening an audio device can give sound.
bool hasSoundOutput(const SoundProbe& probe);
// A backend that plays nothing, for a machine without sound.
std::unique_ptr<plat::AudioBackend> makeSilentBackend();

}  // namespace desktop
