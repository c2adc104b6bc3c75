// Sound effects through SDL_mixer: each wave file of the data folder is loaded once and kept for
// the run, and all play on one channel so a new effect cuts off the one still sounding.

#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdio>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/files.h"

namespace {

constexpr int kEffectChannel = 0;
constexpr int kChannelCount = 1;
constexpr int kChunkBytes = 1024;  // small, so an effect starts with little delay
constexpr int kSoundCapacity = 64;

struct AudioFormat {
    int frequency;
    int channels;
};
// Tried in order until the device takes one.
constexpr std::array<AudioFormat, 2> kFormats{{{44100, 2}, {22050, 1}}};

struct Sound {
    std::string name;
    Mix_Chunk* chunk = nullptr;  // null: the file could not be loaded; not tried again
};

std::array<Sound, kSoundCapacity> sounds;
int soundCount = 0;
bool audioOpen = false;
int32_t volumePercent = 100;

void ApplyVolume() {
    if (audioOpen) Mix_Volume(-1, MIX_MAX_VOLUME * volumePercent / 100);
}

// ALSA reports every device it fails to open on standard error, many lines for a machine
// without sound; while the device is looked for, standard error goes nowhere so that the one
// line of our own is all the player sees.
#ifdef _WIN32
// Windows' audio drivers say nothing there.
struct QuietStandardError {
    QuietStandardError() {}
};
#else
class QuietStandardError {
public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        const int nowhere = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};
#endif

bool OpenDevice(std::string& reason) {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    for (const AudioFormat& format : kFormats) {
        if (Mix_OpenAudio(format.frequency, AUDIO_S16SYS, format.channels, kChunkBytes) == 0) {
            return true;
        }
        reason = Mix_GetError();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

Sound* FindOrLoad(const char* name) {
    for (int i = 0; i < soundCount; ++i) {
        if (sounds[i].name == name) return &sounds[i];
    }
    if (soundCount >= kSoundCapacity) return nullptr;
    Sound& sound = sounds[soundCount++];
    sound.name = name;
    // A FIFO or a device under the sound's name would block the reader, and the window with it.
    const std::string path = DataPath(name);
    sound.chunk = UnreadableFileReason(path).empty() ? Mix_LoadWAV(path.c_str()) : nullptr;
    return &sound;
}

}  // namespace

bool SoundOpen() {
    if (audioOpen) return true;
    std::string reason;
    if (!OpenDevice(reason)) {
        std::fprintf(stderr, "no audio device: %s; the game runs silently\n", reason.c_str());
        return false;
    }
    Mix_AllocateChannels(kChannelCount);
    audioOpen = true;
    ApplyVolume();
    return true;
}

void SoundPlay(const char* utf8Name) {
    if (!audioOpen || utf8Name == nullptr) return;
    const Sound* sound = FindOrLoad(utf8Name);
    if (sound == nullptr || sound->chunk == nullptr) return;
    Mix_PlayChannel(kEffectChannel, sound->chunk, 0);
}

void SoundClose() {
    if (!audioOpen) return;
    Mix_HaltChannel(-1);
    for (int i = 0; i < soundCount; ++i) {
        if (sounds[i].chunk) Mix_FreeChunk(sounds[i].chunk);
        sounds[i].chunk = nullptr;
    }
    soundCount = 0;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOpen = false;
}

void SoundSetVolume(int32_t percent) {
    volumePercent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    ApplyVolume();
}
