#pragma once

#include <string>
#include <vector>

namespace headless {

class HeadlessHost;

// One command of a shot script, checked for its argument count and number syntax.
struct ScriptCommand {
    int line = 0;                   // 1-based line in the script
    std::string name;               // e.g. "tap"
    std::vector<std::string> args;  // words after the name
    std::vector<double> numbers;    // the numeric arguments, parsed
    std::string rest;               // everything after the name, trimmed (texts, paths)
};

// What an argument must be: any number, a whole number from 0 to 10000000, or a word.
enum class Arg { kNumber, kCount, kWord };

// One form of a script command. A command may have several forms with different argument
// counts; the parser takes the one with as many arguments as the line gives.
struct CommandForm {
    const char* name;
    std::vector<Arg> args;
    // The rest of the line is one argument (a path, a name, a message) instead of args.
    bool text;
    // The arguments as the help shows them ("X Y") and one line of help.
    const char* usage;
    const char* help;
    // Carries the command out on the host; false with error saying why.
    bool (*run)(HeadlessHost& host, const ScriptCommand& command, std::string& error);
    // What the parser checks beyond the argument kinds (ranges, allowed words); null for
    // nothing more. False with why saying what is wrong.
    bool (*check)(const ScriptCommand& command, std::string& why);
};

// Every command of the script language, in the order the help lists them.
const std::vector<CommandForm>& scriptCommands();

// The form of a parsed command; null for a name no form has.
const CommandForm* formOf(const ScriptCommand& command);

// One line a form: name, usage and help, for `tessarion-shot --help`.
std::string scriptHelp();

// Parses a whole script: one command a line, '#' starts a comment, blank lines are
// skipped. On failure returns false and error names the line ("line 3: ...").
[[nodiscard]] bool parseScript(const std::string& text, std::vector<ScriptCommand>& out,
                               std::string& error);

}  // namespace headless
