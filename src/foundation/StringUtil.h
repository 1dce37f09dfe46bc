#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fund {

// False for space, tab, line feed and carriage return; true for every other character.
bool IsNotSpace(char c);

// The text without leading and trailing characters for which IsNotSpace is false.
std::string Trim(const std::string& text);

// Clears result, then appends the trimmed pieces of text between occurrences of delimiter.
// Pieces of length 0 are skipped; a piece of blanks becomes an empty entry. An empty
// delimiter gives the whole trimmed text as one piece. Returns the number of entries.
int Split(const std::string& text, const std::string& delimiter, std::vector<std::string>& result);

// Writes "%2d.%02d.%02d" of hours, minutes and seconds (the play clock's text) into buffer.
void FormatClock(int seconds, char* buffer, std::size_t size);

}  // namespace fund
