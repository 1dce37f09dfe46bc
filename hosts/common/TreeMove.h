#pragma once

#include <filesystem>
#include <string>

namespace hostkit {

// Moves every file below from to the same place below into, making the folders it needs and
// replacing files of the same names, all or nothing: when a step fails, the folders it made
// and the files it moved are taken back and the files it replaced return from aside. from
// and aside must be on into's file system; aside is left for the caller to remove. False,
// with the reason, when into could not take the whole tree (a folder stands where a file
// goes, or the other way round, or a rename failed).
bool moveTreeInto(const std::filesystem::path& from, const std::filesystem::path& into,
                  const std::filesystem::path& aside, std::string& reason);

}  // namespace hostkit
