/*
 * Checks the audio layer from the player down to SDL. The player and the holding backend are
 * driven with a recording backend underneath, whose text log of calls is compared as a whole, so
 * order and arguments both count. The mixer backend runs for real on SDL's dummy driver, with
 * sound files written to a temporary folder. The tests share process-wide state, namely the player
 * instance, the SDL_AUDIODRIVER variable and the resource paths, so what one test leaves there is
 * what the next one finds.
 */
#include "plat/media/AudioPlayer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "SoundFixtures.h"
#include "plat/media/HeldAudioBackend.h"
#include "plat/media/MixerAudioBackend.h"
#include "plat/system/FileUtils.h"

using plat::AudioPlayer;

extern char** environ;

namespace {

// Encodes a WAV to MP3 with the lame program the resource tool also uses; false without it.
bool encodeMp3(const std::string& wav, const std::string& mp3) {
    const char* lame = "/usr/bin/lame";
    if (access(lame, X_OK) != 0) return false;
    std::string a0 = "lame", a1 = "--quiet", a2 = wav, a3 = mp3;
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, lame, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    // True needs a normal exit with code 0; a lame killed by a signal counts as a failure too.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(AudioPlayer, OperationsReachTheBackendInOrder) {
    auto recorder = std::make_unique<plat::RecordingAudioBackend>();
    // Ownership moves to the player below, so this plain pointer is kept for reading the log; it
    // must not be used once the backend is replaced.
    plat::RecordingAudioBackend* log = recorder.get();
    AudioPlayer& player = AudioPlayer::instance();
    EXPECT_EQ(&player, &AudioPlayer::instance());
    player.setBackend(std::move(recorder));
    EXPECT_EQ(&player.backend(), log);

    for (const char* fx : {"click.wav", "slide.wav", "victory.mp3", "hit.wav"})
        player.preloadEffect(fx);
    player.playBackgroundMusic("background1.mp3", true);
    const unsigned first = player.playEffect("click.wav", false);
    const unsigned second = player.playEffect("slide.wav", true);
    player.pauseBackgroundMusic();
    player.stopAllEffects();
    player.resumeBackgroundMusic();
    player.stopBackgroundMusic();
    player.playBackgroundMusic("/abs/theme.wav", false);
    player.end();

    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    const std::vector<std::string> want = {"effect preload click.wav",
                                           "effect preload slide.wav",
                                           "effect preload victory.mp3",
                                           "effect preload hit.wav",
                                           "music play background1.mp3 loop",
                                           "effect play click.wav once",
                                           "effect play slide.wav loop",
                                           "music pause",
                                           "effects stop",
                                           "music resume",
                                           "music stop",
                                           "music play /abs/theme.wav once",
                                           "end"};
    EXPECT_EQ(log->events(), want);
    player.setBackend(nullptr);
}

TEST(MixerAudioBackend, PlaysAWavOnTheDummyDriverAndIgnoresMissingFiles) {
    // SDL picks its driver from this variable when audio starts, so it has to be set before the
    // mixer is built.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    dir.write("normal/beep.wav", fixtures::makeWav(22050, 22050 * 2));
    // With these two set, the bare name beep.wav is found as normal/beep.wav inside the temporary
    // folder.
    plat::FileUtils::setResourceRoot(dir.path());
    plat::FileUtils::setResourceDirectory("normal/");

    plat::MixerAudioBackend mixer;
    ASSERT_TRUE(mixer.isOpen());
    mixer.preloadEffect("beep.wav");
    EXPECT_NE(mixer.playEffect("beep.wav", false), 0u);
    EXPECT_NE(mixer.playEffect(dir.path() + "normal/beep.wav", true), 0u);
    EXPECT_EQ(mixer.playEffect("missing.wav", false), 0u);
    mixer.preloadEffect("missing.wav");
    mixer.stopAllEffects();

    mixer.playMusic("beep.wav", true);
    EXPECT_TRUE(mixer.isMusicPlaying());
    mixer.pauseMusic();
    EXPECT_TRUE(mixer.isMusicPaused());
    mixer.resumeMusic();
    EXPECT_FALSE(mixer.isMusicPaused());
    mixer.stopMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    mixer.playMusic("missing.mp3", true);
    EXPECT_FALSE(mixer.isMusicPlaying());

    // The game's victory sound is an MP3 played as an effect, its music an MP3 track.
    if (encodeMp3(dir.path() + "normal/beep.wav", dir.path() + "normal/tune.mp3")) {
        EXPECT_NE(mixer.playEffect("tune.mp3", false), 0u);
        mixer.playMusic("tune.mp3", true);
        EXPECT_TRUE(mixer.isMusicPlaying());
        mixer.stopMusic();
    } else {
        // A missing encoder fails the test instead of skipping it, so the MP3 path cannot go
        // untested unnoticed.
        ADD_FAILURE() << "lame (installed by scripts/install-deps.sh) could not make an MP3";
    }

    // Shut down, then usable again.
    mixer.shutdown();
    EXPECT_FALSE(mixer.isMusicPlaying());
    // Playing after a shutdown opens the device again on demand, which is why a second shutdown is
    // needed before SDL can report audio as closed.
    EXPECT_NE(mixer.playEffect("beep.wav", false), 0u);
    mixer.shutdown();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the audio subsystem it opened is closed again";

    plat::FileUtils::setResourceRoot("");
    plat::FileUtils::setResourceDirectory("");
}

TEST(MixerAudioBackend, StaysSilentWhenNoDeviceOpens) {
    // SDL knows no driver by this name, so opening fails and each call below has to be harmless:
    // nothing plays and the effect id is 0.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    plat::MixerAudioBackend mixer;
    EXPECT_FALSE(mixer.isOpen());
    mixer.playMusic("background1.mp3", true);
    mixer.pauseMusic();
    mixer.resumeMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    EXPECT_EQ(mixer.playEffect("click.wav", false), 0u);
    mixer.stopAllEffects();
    mixer.shutdown();
    // Later tests in this process would inherit the bad driver name.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(HeldAudioBackend, HandsHeldCallsOverInOrderOnRelease) {
    auto recorder = std::make_unique<plat::RecordingAudioBackend>();
    plat::RecordingAudioBackend* log = recorder.get();
    plat::HeldAudioBackend held(std::move(recorder));

    held.preloadEffect("click.wav");
    held.playMusic("background1.mp3", true);
    held.pauseMusic();
    held.stopAllEffects();
    EXPECT_TRUE(log->events().empty()) << "nothing reaches the device while held";

    held.release();
    // A second release must add nothing: the expected log has each held call once. The resume
    // after it goes straight through and so comes last.
    held.release();
    held.resumeMusic();
    const std::vector<std::string> want = {"effect preload click.wav",
                                           "music play background1.mp3 loop", "music pause",
                                           "effects stop", "music resume"};
    EXPECT_EQ(log->events(), want);
}

TEST(HeldAudioBackend, AnEffectReleasesAtOnceAndShutdownForgetsWhatWasHeld) {
    auto recorder = std::make_unique<plat::RecordingAudioBackend>();
    plat::RecordingAudioBackend* log = recorder.get();
    plat::HeldAudioBackend held(std::move(recorder));

    held.preloadEffect("victory.mp3");
    // Shutdown reaches the backend at once as "end" even while calls are held, and the queued
    // preload is dropped. Holding goes on afterwards, so the music stays out of the log.
    held.shutdown();
    held.playMusic("background1.mp3", false);
    EXPECT_EQ(log->events(), std::vector<std::string>{"end"});

    // Starting an effect first hands over what is held, here the music, and then plays, so the
    // caller gets a real id back and the order of calls is kept.
    EXPECT_NE(held.playEffect("click.wav", false), 0u) << "the player's sound is not dropped";
    EXPECT_TRUE(held.released());
    const std::vector<std::string> want = {"end", "music play background1.mp3 once",
                                           "effect play click.wav once"};
    EXPECT_EQ(log->events(), want);
}
