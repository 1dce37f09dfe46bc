#pragma once

#include <cstdint>

// The four ways to play a picture. The values are the mode numbers the storage, the records,
// the save files and their names keep.
enum class PlayMode : std::int32_t { Jigsaw = 0, TileSwap = 1, Sliding = 2, Rotation = 3 };

// How many play modes there are.
constexpr int kPlayModes = 4;

// The mode's number, as stored and as analytics names it ("play2").
constexpr int ModeNumber(PlayMode mode) { return static_cast<int>(mode); }

// Whether mode is one of the four (a stored or chosen value may be anything).
constexpr bool IsPlayMode(PlayMode mode) {
    return ModeNumber(mode) >= 0 && ModeNumber(mode) < kPlayModes;
}
