#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/Ini.h"

// Rows past this many are not shown: a longer more-games list is damage or an attack.
constexpr std::size_t kMaxMoreGames = 100;

// The records of the "Games" section `games` of the more-games list read from `list` that can
// be shown, in list order: those whose icon is a plain file name (checked as package names
// are, so it cannot lead out of the list's folder), at most kMaxMoreGames. Each refused entry
// gets one line naming list; the ones past the limit one line together. The records belong
// to games.
std::vector<CRecord*> UsableMoreGames(CSection* games, const std::string& list);
