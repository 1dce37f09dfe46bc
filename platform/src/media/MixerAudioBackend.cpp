/*
 * Plays music and sound effects through SDL_mixer, opening the audio device on first need. isOpen,
 * playing and preloading go through ensureOpen, while pausing, resuming, stopping and the two
 * music queries do nothing, or answer false, unless the device is already open. One music track
 * and a cache of effects by path stay loaded until shutdown frees them and sets the state back to
 * untried.
 */
#include "plat/media/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "plat/system/FileUtils.h"

namespace plat {

MixerAudioBackend::~MixerAudioBackend() { shutdown(); }

bool MixerAudioBackend::ensureOpen() {
    if (state_ == State::kOpen) return true;
    if (state_ == State::kFailed) return false;
    // Set before the attempt, so each early return below leaves the failure recorded and later
    // calls give up at once until shutdown resets the state.
    state_ = State::kFailed;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        ownsAudioSubsystem_ = true;
    }
    // Decoders that are not built in simply stay unavailable; WAV always works.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
        return false;
    }
    Mix_AllocateChannels(16);
    state_ = State::kOpen;
    return true;
}

bool MixerAudioBackend::isOpen() { return ensureOpen(); }

bool MixerAudioBackend::isMusicPlaying() const {
    return state_ == State::kOpen && Mix_PlayingMusic() != 0;
}

bool MixerAudioBackend::isMusicPaused() const {
    return state_ == State::kOpen && Mix_PausedMusic() != 0;
}

void MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!ensureOpen()) return;
    // The same path starts the loaded track over without reading it again. A failed load leaves
    // music_ null, so the next call tries again, unlike a failed effect.
    if (!music_ || path != musicPath_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(FileUtils::fullPathForFilename(path).c_str());
        musicPath_ = music_ ? path : std::string();
    }
    if (music_) Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudioBackend::pauseMusic() {
    if (state_ == State::kOpen) Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    if (state_ == State::kOpen) Mix_ResumeMusic();
}

void MixerAudioBackend::stopMusic() {
    if (state_ == State::kOpen) Mix_HaltMusic();
}

Mix_Chunk* MixerAudioBackend::effect(const std::string& path) {
    auto it = effects_.find(path);
    if (it != effects_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(FileUtils::fullPathForFilename(path).c_str());
    // A missing sound is not retried on every play.
    effects_.emplace(path, chunk);
    return chunk;
}

void MixerAudioBackend::preloadEffect(const std::string& path) {
    if (ensureOpen()) effect(path);
}

unsigned MixerAudioBackend::playEffect(const std::string& path, bool loop) {
    if (!ensureOpen()) return 0;
    Mix_Chunk* chunk = effect(path);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Channels count from 0, so ids are shifted by one to keep 0 for failure: channel 3 gives 4,
    // and -1, when no channel is free, gives 0.
    return channel < 0 ? 0 : static_cast<unsigned>(channel) + 1;
}

void MixerAudioBackend::stopAllEffects() {
    if (state_ == State::kOpen) Mix_HaltChannel(-1);
}

void MixerAudioBackend::shutdown() {
    if (state_ == State::kOpen) {
        // Playback stops before the sounds are freed, and they are freed before the mixer closes.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& entry : effects_) {
            if (entry.second) Mix_FreeChunk(entry.second);
        }
        if (music_) Mix_FreeMusic(music_);
        Mix_CloseAudio();
        Mix_Quit();
        if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    effects_.clear();
    music_ = nullptr;
    musicPath_.clear();
    ownsAudioSubsystem_ = false;
    state_ = State::kUntried;
}

}  // namespace plat
