#pragma once

#include <mutex>

namespace plat {

// Held while a file of the game is replaced and while a folder is installed, so that a save
// written during an install lands in the folder that stays.
std::recursive_mutex& fileReplaceLock();

}  // namespace plat
