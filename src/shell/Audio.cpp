/*
 * Puts the player's music and effects options between the game and the platform's audio player.
 * The named effects all go through PlaySoundFx and music through PlayMusic, so each option is
 * checked in one place, at the moment of playing. The current track is remembered separately from
 * whether it sounds.
 */
#include "shell/Audio.h"

#include "plat/media/AudioPlayer.h"
#include "shell/GameWorld.h"
#include "state/GOptions.h"

namespace {

const char* const kMusicFile = "background1.mp3";
const char* const kClickFile = "click.wav";
const char* const kSlideFile = "slide.wav";
const char* const kVictoryFile = "victory.mp3";
const char* const kHitFile = "hit.wav";
const char* const kPlacedFile = "placed.wav";

plat::AudioPlayer& player() { return plat::AudioPlayer::instance(); }

}  // namespace

CAudio* CAudio::Instance() {
    return &CGameWorld::Current().audio.Get([] { return new CAudio(); });
}

CAudio::CAudio() {
    player().preloadEffect(kClickFile);
    player().preloadEffect(kSlideFile);
    player().preloadEffect(kVictoryFile);
    player().preloadEffect(kHitFile);
    player().preloadEffect(kPlacedFile);
}

CAudio::~CAudio() { player().end(); }

void CAudio::PlayMusic(const char* file, bool loop) {
    // Stored before the option is checked, so a track requested while music is off can be started
    // later by TurnMusic(true).
    currentMusic = file ? file : "";
    if (CGOptions::Instance()->GetMusic()) player().playBackgroundMusic(currentMusic, loop);
}

void CAudio::StartMusic() { PlayMusic(kMusicFile, true); }

void CAudio::TurnMusic(bool on) {
    if (!on) {
        player().stopBackgroundMusic();
        return;
    }
    if (!currentMusic.empty()) {
        // PlayMusic assigns to currentMusic, so it is given a copy's characters rather than a
        // pointer into the string being overwritten.
        const std::string track = currentMusic;
        PlayMusic(track.c_str(), true);
    }
}

void CAudio::PlaySoundFx(const char* file, bool loop) {
    if (file && CGOptions::Instance()->GetSoundFx()) player().playEffect(file, loop);
}

void CAudio::ButtonClick() { PlaySoundFx(kClickFile, false); }
void CAudio::Slide() { PlaySoundFx(kSlideFile, false); }
void CAudio::Hit() { PlaySoundFx(kHitFile, false); }
void CAudio::Placed() { PlaySoundFx(kPlacedFile, false); }
void CAudio::Victory() { PlaySoundFx(kVictoryFile, false); }

void CAudio::Pause() {
    player().stopAllEffects();
    player().pauseBackgroundMusic();
}

void CAudio::Resume() { player().resumeBackgroundMusic(); }
