#include "Script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace headless {

namespace {

enum class Arg { kNumber, kCount, kWord };

// The grammar: name, the fixed arguments, and whether free text follows.
struct Syntax {
    const char* name;
    std::vector<Arg> args;
    bool text;  // the rest of the line is one argument (a path, a name, a message)
};

const std::vector<Syntax>& grammar() {
    static const std::vector<Syntax> table = {
        {"tap", {Arg::kNumber, Arg::kNumber}, false},
        {"drag", {Arg::kNumber, Arg::kNumber, Arg::kNumber, Arg::kNumber, Arg::kCount}, false},
        {"touch", {Arg::kWord, Arg::kCount, Arg::kNumber, Arg::kNumber}, false},
        {"key", {Arg::kWord}, false},
        {"frames", {Arg::kCount}, false},
        {"wait", {Arg::kNumber}, false},
        {"background", {}, false},
        {"foreground", {}, false},
        {"restore", {}, false},
        {"restart", {}, false},
        {"shot", {}, true},
        {"expect-scene", {}, true},
        {"expect-command", {}, true},
        {"expect-audio", {}, true},
        {"expect-first-play", {Arg::kWord}, false},
        {"autoplay", {}, false},
        {"autoplay", {Arg::kWord, Arg::kCount}, false},
        {"stored-option", {Arg::kWord, Arg::kWord}, false},
        {"hold-downloads", {}, false},
        {"release-downloads", {Arg::kCount}, false},
        {"wait-downloads", {}, false},
    };
    return table;
}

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

// The words a command allows, once its form is known.
bool checkWords(const ScriptCommand& cmd, std::string& why) {
    if (cmd.name == "autoplay" && !cmd.args.empty()) {
        if (cmd.args[0] != "joins") {
            why = "autoplay takes 'joins N', not '" + cmd.rest + "'";
            return false;
        }
        if (cmd.numbers[0] < 1) {
            why = "autoplay joins needs at least 1";
            return false;
        }
    }
    if (cmd.name == "stored-option") {
        if (cmd.args[0] != "rotation") {
            why = "stored-option knows only rotation, not '" + cmd.args[0] + "'";
            return false;
        }
        if (cmd.args[1] != "on" && cmd.args[1] != "off") {
            why = "stored-option rotation takes on or off, not '" + cmd.args[1] + "'";
            return false;
        }
    }
    return true;
}

bool parseLine(const std::string& raw, ScriptCommand& cmd, std::string& why) {
    std::istringstream words(raw);
    words >> cmd.name;
    std::string tail;
    std::getline(words, tail);
    cmd.rest = trim(tail);
    std::istringstream argWords(cmd.rest);
    for (std::string w; argWords >> w;) cmd.args.push_back(w);

    // A command may have more than one form; the one with as many arguments as given wins.
    const Syntax* syntax = nullptr;
    std::string counts;
    for (const Syntax& s : grammar()) {
        if (cmd.name != s.name) continue;
        counts += (counts.empty() ? "" : " or ") + std::to_string(s.args.size());
        if (!syntax || s.args.size() == cmd.args.size()) syntax = &s;
    }
    if (!syntax) {
        why = "unknown command '" + cmd.name + "'";
        return false;
    }
    if (syntax->text) {
        if (cmd.rest.empty()) {
            why = cmd.name + " needs an argument";
            return false;
        }
        return true;
    }
    if (cmd.args.size() != syntax->args.size()) {
        why =
            cmd.name + " takes " + counts + " argument(s), got " + std::to_string(cmd.args.size());
        return false;
    }
    for (std::size_t i = 0; i < syntax->args.size(); ++i) {
        if (syntax->args[i] == Arg::kWord) continue;
        double v = 0;
        if (!parseNumber(cmd.args[i], v)) {
            why = "'" + cmd.args[i] + "' is not a number";
            return false;
        }
        if (syntax->args[i] == Arg::kCount && (v < 0 || v != std::floor(v) || v > 1e7)) {
            why = "'" + cmd.args[i] + "' is not a whole number from 0 to 10000000";
            return false;
        }
        cmd.numbers.push_back(v);
    }
    if (cmd.name == "wait" && (cmd.numbers[0] < 0 || cmd.numbers[0] > 1e5)) {
        why = "wait needs 0 to 100000 seconds";
        return false;
    }
    if (cmd.name == "release-downloads" && cmd.numbers[0] > 100) {
        why = "release-downloads needs a percentage from 0 to 100";
        return false;
    }
    return checkWords(cmd, why);
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        std::size_t hash = raw.find('#');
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
