#pragma once

#include <string>

namespace inspect {

// The one thing a test sets behind the game's back: the level settings keep the jigsaw's
// piece-rotation flag but offer no button for it. Stored and saved as their toggle stores
// it; false, saying why, when it cannot be saved.
[[nodiscard]] bool storeJigsawRotation(bool on, std::string& error);

}  // namespace inspect
