#pragma once

// Sounds made at run time for the media tests, with the shared picture and folder fixtures.

#include <cstdint>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "TempDir.h"

namespace fixtures {

// A 16-bit mono PCM WAV file image of `samples` samples of a square wave.
std::vector<unsigned char> makeWav(int sampleRate, int samples);

}  // namespace fixtures
