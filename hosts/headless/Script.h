#pragma once

#include <string>
#include <vector>

namespace headless {

// One command of a shot script, checked for its argument count and number syntax.
struct ScriptCommand {
    int line = 0;                   // 1-based line in the script
    std::string name;               // e.g. "tap"
    std::vector<std::string> args;  // words after the name
    std::vector<double> numbers;    // the numeric arguments, parsed
    std::string rest;               // everything after the name, trimmed (texts, paths)
};

// Parses a whole script: one command a line, '#' starts a comment, blank lines are
// skipped. On failure returns false and error names the line ("line 3: ...").
[[nodiscard]] bool parseScript(const std::string& text, std::vector<ScriptCommand>& out,
                               std::string& error);

}  // namespace headless
