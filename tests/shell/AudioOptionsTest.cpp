// The options file and the audio that obeys it, heard through the recording backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "plat/media/AudioPlayer.h"
#include "plat/system/FileUtils.h"
#include "plat/system/Runtime.h"
#include "shell/Audio.h"
#include "shell/GameWorld.h"
#include "state/GOptions.h"

namespace {

// A platform and a game of each test's own, the writable folder fixed before the options
// are first used.
struct AudioWorld {
    // Members are built top to bottom and destroyed in reverse, so the platform outlives the game,
    // and both exist before the constructor body touches any singleton.
    plat::Runtime platform;
    CGameWorld game;
    TempDir dir;
    // Borrowed: the constructor hands ownership to the audio player, so this pointer is good only
    // while the player keeps that backend.
    plat::RecordingAudioBackend* backend = nullptr;
    AudioWorld() {
        plat::FileUtils::setWritablePath(dir.path());
        auto recording = std::make_unique<plat::RecordingAudioBackend>();
        // Taken before the move below, which leaves the unique_ptr empty.
        backend = recording.get();
        plat::AudioPlayer::instance().setBackend(std::move(recording));
        // Called for its side effect: the first use creates the audio and issues the preloads. It
        // has to follow setBackend, or the recording backend would not hear them.
        CAudio::Instance();
        preloads = backend->events();
    }
    std::vector<std::string> preloads;  // what creating the audio asked for
};

class AudioOptions : public ::testing::Test {
protected:
    // The world must come first, since the options and the audio are fetched from the current
    // game. Each test then starts with both options on and an empty event log, which is why the
    // preloads are kept aside in AudioWorld.
    void SetUp() override {
        setup = std::make_unique<AudioWorld>();
        options = CGOptions::Instance();
        audio = CAudio::Instance();
        useFile("options.dat", {1, 1});
        backend().clearEvents();
    }
    // Points the options at a file of the given bytes (or no file) and loads it.
    bool useFile(const std::string& name, const std::vector<unsigned char>& bytes,
                 bool exists = true) {
        // Removed first so that exists = false really means a missing file, even when an earlier
        // call wrote the same name.
        std::filesystem::remove(setup->dir.path() + name);
        if (exists) WriteBytes(setup->dir.path() + name, bytes);
        options->SetFileName(name.c_str());
        // The result is true only when both option bytes were read. A one-byte file still sets the
        // music and yet returns false.
        return options->Load();
    }
    plat::RecordingAudioBackend& backend() { return *setup->backend; }
    std::vector<std::string> events() { return backend().events(); }

    std::unique_ptr<AudioWorld> setup;
    CGOptions* options = nullptr;
    CAudio* audio = nullptr;
};

// The comparison is exact, so an added, dropped or reordered preload fails here.
TEST_F(AudioOptions, CreationPreloadsTheEffects) {
    EXPECT_EQ(setup->preloads,
              (std::vector<std::string>{"effect preload click.wav", "effect preload slide.wav",
                                        "effect preload victory.mp3", "effect preload hit.wav",
                                        "effect preload placed.wav"}));
}

TEST_F(AudioOptions, OptionsFileCases) {
    struct Case {
        const char* what;
        bool exists;
        std::vector<unsigned char> bytes;
        bool loaded, music, soundFx;
    };
    // Byte 0 is the music and byte 1 the effects, with 0 for off and 1 for on. A byte the file
    // does not supply leaves its option on: {0} gives music off and effects on, and {1, 0, 7, 7}
    // is decided by its first two bytes.
    const Case cases[] = {
        {"no file", false, {}, false, true, true},
        {"empty file", true, {}, false, true, true},
        {"music off", true, {0, 1}, true, false, true},
        {"both off", true, {0, 0}, true, false, false},
        {"one byte sets only music", true, {0}, false, false, true},
        {"extra bytes ignored", true, {1, 0, 7, 7}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both options go back on before each case, so an option found off can only come from the
        // case's own bytes.
        ASSERT_TRUE(useFile("options.dat", {1, 1}));
        EXPECT_EQ(useFile("case.dat", c.bytes, c.exists), c.loaded);
        EXPECT_EQ(options->GetMusic(), c.music);
        EXPECT_EQ(options->GetSoundFx(), c.soundFx);
    }
}

TEST_F(AudioOptions, SavingWritesOnlyAfterAToggle) {
    // The load fails because there is no file, and with nothing changed since, Save refuses and
    // creates none.
    ASSERT_FALSE(useFile("fresh.dat", {}, false));
    EXPECT_FALSE(options->Save());
    EXPECT_FALSE(std::filesystem::exists(setup->dir.path() + "fresh.dat"));

    options->ToggleMusic();
    ASSERT_TRUE(options->Save());
    EXPECT_EQ(ReadBytes(setup->dir.path() + "fresh.dat"), (std::vector<unsigned char>{0, 1}));
    // The file last held {0, 1}. Toggling both options turns the music on and the effects off,
    // hence {1, 0} below.
    options->ToggleSoundFx();
    options->ToggleMusic();
    ASSERT_TRUE(options->Save()) << "saves go on writing once changed";
    EXPECT_EQ(ReadBytes(setup->dir.path() + "fresh.dat"), (std::vector<unsigned char>{1, 0}));
    // The folder does not exist, so the write itself fails. Options that have been toggled are no
    // guarantee that Save returns true.
    options->SetFileName("missing/folder.dat");
    EXPECT_FALSE(options->Save());
}

TEST_F(AudioOptions, MusicOffAtStartThenTurnedOn) {
    ASSERT_TRUE(useFile("quiet.dat", {0, 0}));
    // Drops anything the load may have caused, leaving only the three calls below to be judged.
    backend().clearEvents();
    // With the music off this plays nothing but still records the track, and that is how the later
    // toggle knows what to start.
    audio->StartMusic();
    audio->ButtonClick();
    audio->Victory();
    EXPECT_TRUE(events().empty()) << "nothing plays while both options are off";
    EXPECT_EQ(audio->GetCurrentMusic(), "background1.mp3");

    // The toggle alone starts and stops the music. The test makes no further call on the audio, so
    // the option change has to reach it by itself.
    options->ToggleMusic();
    EXPECT_EQ(events(), std::vector<std::string>{"music play background1.mp3 loop"});
    backend().clearEvents();
    options->ToggleMusic();
    EXPECT_EQ(events(), std::vector<std::string>{"music stop"});
}

TEST_F(AudioOptions, EffectsFollowTheirOption) {
    audio->StartMusic();
    audio->ButtonClick();
    audio->Slide();
    audio->Hit();
    audio->Placed();
    audio->Victory();
    // From here the click must be silent while PlayMusic is still heard, which shows that the two
    // options act separately. The expected list therefore has one click, not two, and ends with
    // the music.
    options->ToggleSoundFx();
    audio->ButtonClick();
    audio->PlayMusic("other.mp3", false);
    EXPECT_EQ(events(), (std::vector<std::string>{
                            "music play background1.mp3 loop", "effect play click.wav once",
                            "effect play slide.wav once", "effect play hit.wav once",
                            "effect play placed.wav once", "effect play victory.mp3 once",
                            "music play other.mp3 once"}));
    options->ToggleSoundFx();
}

TEST_F(AudioOptions, PauseAndResume) {
    audio->StartMusic();
    backend().clearEvents();
    // Pausing stops the effects outright but only suspends the music, so there is just the music
    // to bring back on resume.
    audio->Pause();
    audio->Resume();
    EXPECT_EQ(events(), (std::vector<std::string>{"effects stop", "music pause", "music resume"}));
}

TEST_F(AudioOptions, TurningMusicOnWithoutATrackDoesNothing) {
    // Forget any track asked for earlier in this process, with the music off so nothing plays.
    ASSERT_TRUE(useFile("quiet.dat", {0, 1}));
    audio->PlayMusic("", true);
    backend().clearEvents();
    // The option itself still changes. An empty track name only means that there is nothing to
    // start.
    options->ToggleMusic();
    EXPECT_TRUE(options->GetMusic());
    EXPECT_TRUE(events().empty());
}

}  // namespace
