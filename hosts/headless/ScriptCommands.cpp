// The shot script language: one row a command form, read by the parser, the host's
// dispatcher and the program's help.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "HeadlessHost.h"
#include "Script.h"

namespace headless {

namespace {

// The index i counts in numbers, not in args, so word arguments before the point are not counted.
// Both i and i + 1 must exist, which the parser's count check ensures for the forms that use this.
plat::Point pointAt(const ScriptCommand& c, std::size_t i) {
    return plat::Point(static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1]));
}

bool runTap(HeadlessHost& host, const ScriptCommand& c, std::string&) {
    host.tap(pointAt(c, 0));
    return true;
}

// "drag 10 20 110 20 5" goes from (10, 20) to (110, 20) in 5 moves. The parser lets a count of 0
// through, and max raises it to 1 so that the host always gets at least one move.
bool runDrag(HeadlessHost& host, const ScriptCommand& c, std::string&) {
    host.drag(pointAt(c, 0), pointAt(c, 2), std::max(1, static_cast<int>(c.numbers[4])));
    return true;
}

// The phase is a word and so is missing from numbers, which therefore starts with the id and has
// the point at 1 and 2. The form has no check, so a wrong phase is reported when the command runs,
// after the earlier commands have taken effect.
bool runTouch(HeadlessHost& host, const ScriptCommand& c, std::string& error) {
    const int id = static_cast<int>(c.numbers[0]);
    const plat::Point p = pointAt(c, 1);
    const std::string& phase = c.args[0];
    if (phase == "began") {
        host.touchBegan(id, p);
    } else if (phase == "moved") {
        host.touchMoved(id, p);
    } else if (phase == "ended") {
        host.touchEnded(id, p);
    } else if (phase == "cancelled") {
        host.touchCancelled(id, p);
    } else {
        error = "touch phase must be began, moved, ended or cancelled, not '" + phase + "'";
        return false;
    }
    return true;
}

// The distances stay in the order given: FROM greater than TO brings the fingers together, FROM
// less than TO spreads them. As with drag, a step count of 0 becomes 1.
bool runPinch(HeadlessHost& host, const ScriptCommand& c, std::string&) {
    host.pinch(pointAt(c, 0), static_cast<float>(c.numbers[2]), static_cast<float>(c.numbers[3]),
               std::max(1, static_cast<int>(c.numbers[4])));
    return true;
}

bool runWheel(HeadlessHost& host, const ScriptCommand& c, std::string&) {
    host.wheel(pointAt(c, 0), static_cast<float>(c.numbers[2]));
    return true;
}

// The argument is declared as a word so that "back" gets past the parser, which leaves the number
// syntax to be checked here. Whether a scene consumed the key is not passed on: the command
// succeeds either way.
bool runKey(HeadlessHost& host, const ScriptCommand& c, std::string& error) {
    const std::string& word = c.args[0];
    if (word == "back") {
        host.key(4);
        return true;
    }
    char* end = nullptr;
    const long code = std::strtol(word.c_str(), &end, 10);
    // The end pointer must have moved and must have reached the end of the word, so "4x" is
    // refused. The range is tested while the value is still a long, before it is narrowed to int.
    if (*end != '\0' || end == word.c_str() || code < 0 || code > 100000) {
        error = "key must be 'back' or a key code, not '" + word + "'";
        return false;
    }
    host.key(static_cast<int>(code));
    return true;
}

bool runFrames(HeadlessHost& host, const ScriptCommand& c, std::string&) {
    host.stepFrames(static_cast<int>(c.numbers[0]));
    return true;
}

// Rounds to the nearest whole frame: 1.5 seconds gives 90 frames, 0.01 gives 1 (from 0.6) and
// 0.005 gives none (from 0.3). Since 1/60 has no exact binary value, cutting off the fraction
// instead could lose a frame when the quotient falls just below a whole number.
bool runWait(HeadlessHost& host, const ScriptCommand& c, std::string&) {
    host.stepFrames(static_cast<int>(std::llround(c.numbers[0] / HeadlessHost::kFrameStep)));
    return true;
}

// The argument is a plain number so that fractions are allowed, which means the parser has not
// ruled out negative values. The upper bound comes to 6,000,000 frames, which fits the int that
// runWait casts to.
bool checkWait(const ScriptCommand& c, std::string& why) {
    if (c.numbers[0] >= 0 && c.numbers[0] <= 1e5) return true;
    why = "wait needs 0 to 100000 seconds";
    return false;
}

bool runBackground(HeadlessHost& host, const ScriptCommand&, std::string&) {
    host.background();
    return true;
}

bool runForeground(HeadlessHost& host, const ScriptCommand&, std::string&) {
    host.foreground();
    return true;
}

// SDL keeps its last error text until another call replaces it, so it is read straight after the
// failure.
bool runRestore(HeadlessHost& host, const ScriptCommand&, std::string& error) {
    if (host.restore()) return true;
    error = std::string("cannot make the offscreen renderer again: ") + SDL_GetError();
    return false;
}

bool runRestart(HeadlessHost& host, const ScriptCommand&, std::string& error) {
    return host.restart(error);
}

bool runShot(HeadlessHost& host, const ScriptCommand& c, std::string& error) {
    return host.shot(c.rest, error);
}

// The name must match in full. "CPlayScene" is compared with the bare class name,
// "Jigsaw::CPlayScene" with the qualified one, so the short form accepts a class of that name from
// any namespace. With no scene running the host gives an empty name, shown as "none" in the error.
bool expectScene(HeadlessHost& host, const ScriptCommand& c, std::string& error) {
    const std::string& expected = c.rest;
    const bool qualified = expected.find("::") != std::string::npos;
    const std::string running =
        qualified ? host.runningSceneQualifiedName() : host.runningSceneName();
    if (running == expected) return true;
    error = "expected scene " + expected + ", running " + (running.empty() ? "none" : running);
    return false;
}

// "TITLE" matches any message with that title, "TITLE TEXT" only that exact text.
bool expectCommand(HeadlessHost& host, const ScriptCommand& c, std::string& error) {
    const std::string& wanted = c.rest;
    const std::size_t space = wanted.find(' ');
    // Without a space, find returns npos and substr takes the whole string as the title. Otherwise
    // the first space divides the two: "open a b" looks for the title "open" with the text "a b".
    const std::string title = wanted.substr(0, space);
    const bool anyText = space == std::string::npos;
    const std::string text = anyText ? std::string() : wanted.substr(space + 1);
    const std::vector<HostMessage>& messages = host.messages();
    for (const HostMessage& m : messages) {
        // The search covers every message recorded so far, not just those since the last command,
        // so an early message can satisfy a later expectation.
        if (m.title == title && (anyText || m.text == text)) return true;
    }
    error = "no host message '" + wanted + "' among " + std::to_string(messages.size());
    if (!messages.empty()) {
        error += ", last '" + messages.back().title + " " + messages.back().text + "'";
    }
    return false;
}

// Looks for the text anywhere within a single event, so part of a line is enough: "click.wav"
// matches "effect play click.wav". Case counts, and a text spread over two events does not match.
bool expectAudio(HeadlessHost& host, const ScriptCommand& c, std::string& error) {
    const std::vector<std::string> events = host.audioEvents();
    for (const std::string& e : events) {
        if (e.find(c.rest) != std::string::npos) return true;
    }
    error = "no audio event '" + c.rest + "' among " + std::to_string(events.size());
    if (!events.empty()) error += ", last '" + events.back() + "'";
    return false;
}

bool expectFirstPlay(HeadlessHost& host, const ScriptCommand& c, std::string& error) {
    return host.expectFirstPlay(c.args[0], error);
}

// Serves both autoplay forms. The plain one has no numbers and passes 0, which means no limit on
// joins; "autoplay joins 3" passes 3.
bool runAutoplay(HeadlessHost& host, const ScriptCommand& c, std::string& error) {
    return autoplay(host, error, c.numbers.empty() ? 0 : static_cast<int>(c.numbers[0]));
}

// The parser accepts any word and a count of 0, so both are narrowed here. Zero has to be refused
// because autoplay reads it as no limit and would play on to the end. The count is numbers[0]
// although it is args[1], as the word before it adds no number.
bool checkAutoplayJoins(const ScriptCommand& c, std::string& why) {
    if (c.args[0] != "joins") {
        why = "autoplay takes 'joins N', not '" + c.rest + "'";
        return false;
    }
    if (c.numbers[0] < 1) {
        why = "autoplay joins needs at least 1";
        return false;
    }
    return true;
}

// Compares with "on" alone, relying on checkStoredOption having already refused anything but "on"
// and "off" while the script was parsed.
bool runStoredOption(HeadlessHost& host, const ScriptCommand& c, std::string& error) {
    return host.setStoredRotation(c.args[1] == "on", error);
}

bool checkStoredOption(const ScriptCommand& c, std::string& why) {
    if (c.args[0] != "rotation") {
        why = "stored-option knows only rotation, not '" + c.args[0] + "'";
        return false;
    }
    if (c.args[1] != "on" && c.args[1] != "off") {
        why = "stored-option rotation takes on or off, not '" + c.args[1] + "'";
        return false;
    }
    return true;
}

bool holdDownloads(HeadlessHost& host, const ScriptCommand&, std::string&) {
    host.holdDownloads();
    return true;
}

// The host hands over the reports without running a frame, so one is stepped here to let the game
// act on them before the next command, such as a shot.
bool releaseDownloads(HeadlessHost& host, const ScriptCommand& c, std::string&) {
    host.releaseDownloads(static_cast<int>(c.numbers[0]));
    host.stepFrames(1);
    return true;
}

// Only the upper bound needs testing, as the argument is a count and the parser has already
// refused negative values and fractions.
bool checkPercent(const ScriptCommand& c, std::string& why) {
    if (c.numbers[0] <= 100) return true;
    why = c.name + " needs a percentage from 0 to 100";
    return false;
}

// Unlike releaseDownloads, this also ends the holding, so later reports reach the game without
// another command. The frame afterwards lets the game respond to what it was given.
bool waitDownloads(HeadlessHost& host, const ScriptCommand&, std::string&) {
    host.finishDownloads();
    host.stepFrames(1);
    return true;
}

using A = Arg;

}  // namespace

// The table is built on the first call and lives until the program ends, so the pointers formOf
// returns stay valid. Row order matters: it is the order of the help, and for a name with several
// rows the first is the fallback when no argument count fits. Handlers index args and numbers
// without testing sizes, so a row's argument kinds must agree with what its run and check
// functions read.
const std::vector<CommandForm>& scriptCommands() {
    // X Y are design units (origin bottom left) at any scale; each tap, drag step
    // and key is followed by one frame. Taps and drags first wait for a cross-fade of
    // scenes to end, as a player would.
    static const std::vector<CommandForm> table = {
        {"tap",
         {A::kNumber, A::kNumber},
         false,
         "X Y",
         "a touch down and up at X Y, a frame after each (after a scene fade)",
         runTap,
         nullptr},
        {"drag",
         {A::kNumber, A::kNumber, A::kNumber, A::kNumber, A::kCount},
         false,
         "X1 Y1 X2 Y2 STEPS",
         "a touch from X1 Y1 to X2 Y2 in STEPS moves (after a scene fade)",
         runDrag,
         nullptr},
        {"touch",
         {A::kWord, A::kCount, A::kNumber, A::kNumber},
         false,
         "began|moved|ended|cancelled ID X Y",
         "one touch event, no frame, not waiting for a scene fade",
         runTouch,
         nullptr},
        {"pinch",
         {A::kNumber, A::kNumber, A::kNumber, A::kNumber, A::kCount},
         false,
         "X Y FROM TO STEPS",
         "two fingers across X Y, FROM apart to TO apart in STEPS moves of both",
         runPinch,
         nullptr},
        {"wheel",
         {A::kNumber, A::kNumber, A::kNumber},
         false,
         "X Y STEPS",
         "the mouse wheel at X Y, STEPS notches away from the player, then a frame",
         runWheel,
         nullptr},
        {"key", {A::kWord}, false, "back|CODE", "a key, then a frame", runKey, nullptr},
        {"frames", {A::kCount}, false, "N", "N frames of 1/60 s", runFrames, nullptr},
        {"wait",
         {A::kNumber},
         false,
         "SECONDS",
         "the frames of SECONDS of frame time",
         runWait,
         checkWait},
        {"background", {}, false, "", "the app goes to the background", runBackground, nullptr},
        {"foreground", {}, false, "", "the app comes back", runForeground, nullptr},
        {"restore",
         {},
         false,
         "",
         "the rendering device is lost and made again, then a frame",
         runRestore,
         nullptr},
        {"restart",
         {},
         false,
         "",
         "ends the game and starts another in this process over the same storage",
         runRestart,
         nullptr},
        {"shot", {}, true, "PATH", "the last drawn frame as a PNG", runShot, nullptr},
        {"expect-scene",
         {},
         true,
         "NAME",
         "the running scene's class; \"::\" in NAME compares namespaces too",
         expectScene,
         nullptr},
        {"expect-command",
         {},
         true,
         "TITLE [TEXT]",
         "a host message received so far (any text when omitted)",
         expectCommand,
         nullptr},
        {"expect-audio",
         {},
         true,
         "TEXT",
         "an audio event containing TEXT (\"effect play click.wav\")",
         expectAudio,
         nullptr},
        {"expect-first-play",
         {A::kWord},
         false,
         "yes|no",
         "the game's first-start flag",
         expectFirstPlay,
         nullptr},
        {"autoplay",
         {},
         false,
         "",
         "solves the running game through real touches; a zoomed jigsaw stays zoomed",
         runAutoplay,
         nullptr},
        {"autoplay",
         {A::kWord, A::kCount},
         false,
         "joins N",
         "a jigsaw only: stops once N joins are made, the game running",
         runAutoplay,
         checkAutoplayJoins},
        {"stored-option",
         {A::kWord, A::kWord},
         false,
         "rotation on|off",
         "the jigsaw's stored piece rotation, saved as the level settings do",
         runStoredOption,
         checkStoredOption},
        {"hold-downloads",
         {},
         false,
         "",
         "from now on keeps the download reports from the game",
         holdDownloads,
         nullptr},
        {"release-downloads",
         {A::kCount},
         false,
         "PERCENT",
         "hands it the held progress up to PERCENT, then a frame",
         releaseDownloads,
         checkPercent},
        {"wait-downloads",
         {},
         false,
         "",
         "hands it everything and stops holding, then a frame",
         waitDownloads,
         nullptr},
    };
    return table;
}

}  // namespace headless
