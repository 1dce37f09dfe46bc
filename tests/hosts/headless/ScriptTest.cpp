/*
 * Checks the parser that turns script text into a list of commands, without starting a host or a
 * game. Accepted scripts are compared through the fields of each command: its name, source line,
 * numbers, words and the raw rest of the line. Refused scripts must give an exact message with the
 * line number and leave the list empty. Blank and comment lines yield no command but still count
 * as lines.
 */
#include "Script.h"

#include <gtest/gtest.h>

namespace {

using headless::parseScript;
using headless::ScriptCommand;

TEST(ShotScript, ParsesEveryCommandWithItsArguments) {
    const std::string script =
        "# a demo run\n"
        "tap 160 170\n"
        "\n"
        "drag 100 300 200.5 300 10   # trailing comment\n"
        "touch began 2 10 20\n"
        "key back\n"
        "frames 30\n"
        "wait 2.5\n"
        "background\n"
        "foreground\n"
        "restore\n"
        "shot out/menu one.png\n"
        "expect-scene CModeScene\n"
        "expect-command @cmd@ exit\n"
        "expect-audio music play background1.mp3 loop\n"
        "autoplay\n"
        "hold-downloads\n"
        "release-downloads 40\n"
        "wait-downloads\n";
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(parseScript(script, cmds, error)) << error;
    ASSERT_EQ(cmds.size(), 17u);
    EXPECT_EQ(cmds[0].name, "tap");
    EXPECT_EQ(cmds[0].line, 2);
    EXPECT_EQ(cmds[0].numbers, (std::vector<double>{160, 170}));
    EXPECT_EQ(cmds[1].line, 4);
    EXPECT_EQ(cmds[1].numbers, (std::vector<double>{100, 300, 200.5, 300, 10}));
    // The phase word goes to args while the three values after it go to numbers, so numbers[0] is
    // 2 and not the word's position.
    EXPECT_EQ(cmds[2].args[0], "began");
    EXPECT_EQ(cmds[2].numbers, (std::vector<double>{2, 10, 20}));
    EXPECT_EQ(cmds[3].args, (std::vector<std::string>{"back"}));
    EXPECT_EQ(cmds[5].numbers[0], 2.5);
    // Commands that take free text keep it whole in rest, so a file name may contain a space.
    EXPECT_EQ(cmds[9].rest, "out/menu one.png");
    EXPECT_EQ(cmds[11].rest, "@cmd@ exit");
    EXPECT_EQ(cmds[13].name, "autoplay");
    EXPECT_EQ(cmds[15].numbers, std::vector<double>{40});
}

TEST(ShotScript, BadLinesAreRefusedNamingTheLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Covers unknown names, wrong argument counts, malformed numbers and values out of range. A
    // comment is cut off before arguments are checked, which is why expect-scene followed only by
    // a comment counts as having none.
    const Case cases[] = {
        {"frames 1\njump 3\n", "line 2: unknown command 'jump'"},
        {"tap 10\n", "line 1: tap takes 2 argument(s), got 1"},
        {"tap 10 20 30\n", "line 1: tap takes 2 argument(s), got 3"},
        {"tap ten 20\n", "line 1: 'ten' is not a number"},
        {"\n\nframes -1\n", "line 3: '-1' is not a whole number from 0 to 10000000"},
        {"frames 1.5\n", "line 1: '1.5' is not a whole number from 0 to 10000000"},
        {"drag 1 2 3 4 nan\n", "line 1: 'nan' is not a number"},
        {"wait -2\n", "line 1: wait needs 0 to 100000 seconds"},
        {"shot\n", "line 1: shot needs an argument"},
        {"expect-scene   # nothing left\n", "line 1: expect-scene needs an argument"},
        {"background now\n", "line 1: background takes 0 argument(s), got 1"},
        {"release-downloads 101\n", "line 1: release-downloads needs a percentage from 0 to 100"},
        {"release-downloads\n", "line 1: release-downloads takes 1 argument(s), got 0"},
        {"wait-downloads 5\n", "line 1: wait-downloads takes 0 argument(s), got 1"},
        {"autoplay 4\n", "line 1: autoplay takes 0 or 2 argument(s), got 1"},
        {"autoplay moves 4\n", "line 1: autoplay takes 'joins N', not 'moves 4'"},
        {"autoplay joins 0\n", "line 1: autoplay joins needs at least 1"},
        {"autoplay joins 2.5\n", "line 1: '2.5' is not a whole number from 0 to 10000000"},
        {"stored-option rotation\n", "line 1: stored-option takes 2 argument(s), got 1"},
        {"stored-option numbers on\n", "line 1: stored-option knows only rotation, not 'numbers'"},
        {"stored-option rotation 1\n", "line 1: stored-option rotation takes on or off, not '1'"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> cmds;
        std::string error;
        EXPECT_FALSE(parseScript(c.script, cmds, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
        EXPECT_TRUE(cmds.empty());
    }
}

TEST(ShotScript, AutoplayTakesAJoinLimitAndStoredOptionAnOnOrOff) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(
        parseScript("autoplay joins 4\nautoplay\nstored-option rotation on\n"
                    "stored-option rotation off\n",
                    cmds, error))
        << error;
    ASSERT_EQ(cmds.size(), 4u);
    // The word joins is checked but only its limit lands in numbers; a plain autoplay leaves
    // numbers empty, which is how the two forms are told apart.
    EXPECT_EQ(cmds[0].numbers, std::vector<double>{4});
    EXPECT_TRUE(cmds[1].numbers.empty());
    EXPECT_EQ(cmds[2].args, (std::vector<std::string>{"rotation", "on"}));
    EXPECT_EQ(cmds[3].args[1], "off");
}

TEST(ShotScript, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    // An indented comment and a line holding just a carriage return count as empty too, so scripts
    // with Windows line ends parse.
    for (const char* text : {"", "\n\n", "# only\n   # words\n", "\r\n"}) {
        std::vector<ScriptCommand> cmds;
        std::string error;
        EXPECT_TRUE(parseScript(text, cmds, error)) << error;
        EXPECT_TRUE(cmds.empty());
    }
}

}  // namespace
