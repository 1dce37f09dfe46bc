/*
 * Checks audio at two levels: the shared player that forwards calls to a replaceable backend, and
 * the SDL mixer backend itself. The first test swaps in a recorder and compares its event log with
 * the calls made. The others drive the mixer directly, once on SDL's dummy driver with a generated
 * WAV file and once with a driver name that cannot open. The player, the resource paths and the
 * environment are shared by the whole process, so the tests put them back or set them anew.
 */
#include "platform/AudioPlayer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>

#include "Fixtures.h"
#include "platform/FileUtils.h"
#include "platform/MixerAudioBackend.h"

using plat::AudioPlayer;

// No sound file is needed, because names reach the recorder unchanged, the absolute path included.
TEST(AudioPlayer, OperationsReachTheBackendInOrder) {
    auto recorder = std::make_unique<plat::RecordingAudioBackend>();
    // The raw pointer is taken before the move empties the unique_ptr. It is used for the last
    // time before setBackend(nullptr) takes the recorder's place.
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

    // Effect ids must differ from each other and from 0, which the mixer tests below use as the
    // sign of an effect that did not start.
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
    // SDL reads this variable when its audio starts, so it has to be set before the mixer is
    // constructed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fixtures::TempDir dir;
    // At 22050 samples a second, 44100 samples last two seconds.
    dir.write("normal/beep.wav", fixtures::makeWav(22050, 22050 * 2));
    plat::FileUtils::setResourceRoot(dir.path());
    // Root and directory together turn "beep.wav" into the file written above. The second
    // playEffect below passes a full path instead.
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
    // A name that cannot be loaded must leave the music stopped, even with looping asked for.
    mixer.playMusic("missing.mp3", true);
    EXPECT_FALSE(mixer.isMusicPlaying());

    // Shut down, then usable again.
    mixer.shutdown();
    EXPECT_FALSE(mixer.isMusicPlaying());
    // Playing after a shutdown opens the device again, so a second shutdown is needed before SDL
    // can report its audio subsystem as closed.
    EXPECT_NE(mixer.playEffect("beep.wav", false), 0u);
    mixer.shutdown();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the audio subsystem it opened is closed again";

    plat::FileUtils::setResourceRoot("");
    plat::FileUtils::setResourceDirectory("");
}

// Without a device each call must still return normally: music never counts as playing and effects
// give id 0.
TEST(MixerAudioBackend, StaysSilentWhenNoDeviceOpens) {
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
    // The variable outlives this test, so a usable driver is put back for whatever runs next.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
