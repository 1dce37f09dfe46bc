// Whether the desktop host opens an audio device, from what the machine says about sound.
#include "SoundOutput.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundOutputTest, SoundIsOffOnlyWithoutCardServerOrChosenDriver) {
    // A card takes two lines: one that starts with its number and an indented one with details.
    const char* kCard =
        " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
        "                      HDA Intel PCH at 0xf7f10000 irq 32\n";
    struct Case {
        const char* name;
        desktop::SoundProbe probe;
        bool sound;
    };
    // Each source of sound is tried alone, so it must be enough by itself. Card 10 starts its line
    // without the space that card 0 has, which covers both forms.
    const Case cases[] = {
        {"no /proc/asound", {false, false, ""}, false},
        {"no cards listed", {false, false, "--- no soundcards ---\n"}, false},
        {"a card", {false, false, kCard}, true},
        {"a second card only", {false, false, "10 [USB            ]: USB-Audio - Headset\n"}, true},
        {"a sound server", {false, true, ""}, true},
        {"a driver chosen by the player", {true, false, ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desktop::hasSoundOutput(c.probe), c.sound);
    }
}

}  // namespace
