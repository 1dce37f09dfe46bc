/*
 * Turns the text of a shot script into checked commands and builds the help from the same table of
 * forms. parseScript cuts the text into lines and passes each to parseLine, which splits it into
 * words, finds its form through formOf and fills in the numbers while checking the arguments. No
 * command is carried out here, and parsing ends at the first line that fails.
 */
#include "Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace headless {

namespace {

// The whole word must be used up, so "12x" fails although strtod reads 12 from it. isfinite also
// turns away "inf", "nan" and values too large for a double.
bool parseNumber(const std::string& word, double& value) {
    const char* begin = word.c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    return end != begin && *end == '\0' && std::isfinite(value);
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "2", or "0 or 2" for a command of two forms.
std::string argumentCounts(const std::string& name) {
    std::string counts;
    for (const CommandForm& form : scriptCommands()) {
        if (name != form.name) continue;
        counts += (counts.empty() ? "" : " or ") + std::to_string(form.args.size());
    }
    return counts;
}

// Fills cmd in place. A text form returns before the argument checks, so its numbers stay empty
// and its check is not called. Otherwise numbers skips word arguments: "touch began 1 30 40" gives
// four args but the three numbers 1, 30 and 40.
bool parseLine(const std::string& raw, ScriptCommand& cmd, std::string& why) {
    std::istringstream words(raw);
    words >> cmd.name;
    std::string tail;
    std::getline(words, tail);
    cmd.rest = trim(tail);
    std::istringstream argWords(cmd.rest);
    for (std::string w; argWords >> w;) cmd.args.push_back(w);

    const CommandForm* form = formOf(cmd);
    if (!form) {
        why = "unknown command '" + cmd.name + "'";
        return false;
    }
    if (form->text) {
        if (cmd.rest.empty()) {
            why = cmd.name + " needs an argument";
            return false;
        }
        return true;
    }
    if (cmd.args.size() != form->args.size()) {
        why = cmd.name + " takes " + argumentCounts(cmd.name) + " argument(s), got " +
              std::to_string(cmd.args.size());
        return false;
    }
    for (std::size_t i = 0; i < form->args.size(); ++i) {
        if (form->args[i] == Arg::kWord) continue;
        double v = 0;
        if (!parseNumber(cmd.args[i], v)) {
            why = "'" + cmd.args[i] + "' is not a number";
            return false;
        }
        // The upper limit lets handlers cast a count to int without overflow. "1e3" passes as
        // 1000, while "2.5" and "-1" fail.
        if (form->args[i] == Arg::kCount && (v < 0 || v != std::floor(v) || v > 1e7)) {
            why = "'" + cmd.args[i] + "' is not a whole number from 0 to 10000000";
            return false;
        }
        cmd.numbers.push_back(v);
    }
    return !form->check || form->check(cmd, why);
}

}  // namespace

const CommandForm* formOf(const ScriptCommand& command) {
    // Without a form of the given count, the first form still says what the command takes.
    const CommandForm* found = nullptr;
    for (const CommandForm& form : scriptCommands()) {
        if (command.name != form.name) continue;
        // For "autoplay joins 5" the form without arguments is found first, then replaced by the
        // one with two. "autoplay joins" matches neither count and keeps the first, so parseLine
        // can report "takes 0 or 2 argument(s), got 1".
        if (!found || form.args.size() == command.args.size()) found = &form;
    }
    return found;
}

std::string scriptHelp() {
    std::string help;
    for (const CommandForm& form : scriptCommands()) {
        std::string call = std::string(form.name) + (*form.usage ? " " : "") + form.usage;
        // Pads to column 34, but leaves at least two spaces after a longer call.
        call.resize(std::max<std::size_t>(call.size() + 2, 34), ' ');
        help += "  " + call + form.help + "\n";
    }
    return help;
}

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        std::size_t hash = raw.find('#');
        // The cut comes before the line is split, so a path or message cannot contain '#'.
        if (hash != std::string::npos) raw.erase(hash);
        if (trim(raw).empty()) continue;
        ScriptCommand cmd;
        cmd.line = number;
        std::string why;
        if (!parseLine(raw, cmd, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            out.clear();
            return false;
        }
        out.push_back(std::move(cmd));
    }
    return true;
}

}  // namespace headless
