// Sound effects through SDL_mixer: each wave file of the data folder is read and checked once at
// start-up and kept in memory for the run; all play on one channel so a new effect cuts off the
// one still sounding.

#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/system.h"

namespace {

constexpr int kEffectChannel = 0;
constexpr int kChannelCount = 1;
constexpr int kChunkBytes = 1024;  // small, so an effect starts with little delay
constexpr int kSoundCapacity = 64;
constexpr int64_t kBitsPerByte = 8;
constexpr int64_t kMillisecondsPerSecond = 1000;

struct AudioFormat {
    int frequency;
    int channels;
};
// Tried in order until the device takes one.
constexpr std::array<AudioFormat, 2> kFormats{{{44100, 2}, {22050, 1}}};

// A file is known by its folder and name, as a picture is.
struct Sound {
    std::string folder;
    std::string name;
    std::vector<uint8_t> bytes;  // the whole wave file
    Mix_Chunk* chunk = nullptr;  // made from the bytes once the device is open
};

std::array<Sound, kSoundCapacity> sounds;
int soundCount = 0;
bool audioOpen = false;
int32_t volumePercent = 100;

void ApplyVolume() {
    if (audioOpen) Mix_Volume(-1, MIX_MAX_VOLUME * volumePercent / 100);
}

bool OpenDevice(std::string* reason) {
    // ALSA reports every device it fails to open, many lines for a machine without sound.
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *reason = SDL_GetError();
        return false;
    }
    for (const AudioFormat& format : kFormats) {
        if (Mix_OpenAudio(format.frequency, AUDIO_S16SYS, format.channels, kChunkBytes) == 0) {
            return true;
        }
        *reason = Mix_GetError();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

Sound* Find(const char* name) {
    const std::string& folder = DataFolder();
    for (int i = 0; i < soundCount; ++i) {
        if (sounds[i].name == name && sounds[i].folder == folder) return &sounds[i];
    }
    return nullptr;
}

// Reads the whole file when it is a regular file no larger than an effect can be. A FIFO or a
// device under the sound's name is refused rather than waited on.
bool ReadSoundFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* reason) {
    int64_t size = 0;
    const int fd = OpenDataFile(path, &size, reason);
    if (fd < 0) return false;
    bool ok = size <= kMaxSoundFileBytes;
    if (!ok) {
        *reason = "too large (" + std::to_string(size) + " bytes; a sound file holds at most " +
                  std::to_string(kMaxSoundFileBytes) + ")";
    } else {
        bytes->resize(static_cast<size_t>(size));
        ok = ReadDataBytes(fd, bytes->data(), bytes->size());
        if (!ok) *reason = "cannot read the file";
    }
    CloseDataFile(fd);
    return ok;
}

int64_t Milliseconds(const SDL_AudioSpec& spec, Uint32 length) {
    const int64_t bytesPerSecond = static_cast<int64_t>(spec.freq) * spec.channels *
                                   SDL_AUDIO_BITSIZE(spec.format) / kBitsPerByte;
    return bytesPerSecond > 0 ? static_cast<int64_t>(length) * kMillisecondsPerSecond / bytesPerSecond : 0;
}

// Decodes the file as SDL will when it plays it, and throws the samples away again.
bool CheckDecodes(const std::vector<uint8_t>& bytes, std::string* reason) {
    if (bytes.empty()) {
        *reason = "not a sound: the file is empty";
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &spec, &samples, &length) == nullptr) {
        *reason = std::string("not a sound the game can play: ") + SDL_GetError();
        return false;
    }
    SDL_FreeWAV(samples);
    if (length == 0) {
        *reason = "not a sound the game can play: it holds no samples";
        return false;
    }
    if (Milliseconds(spec, length) > kMaxSoundMilliseconds) {
        *reason = "too long (" + std::to_string(Milliseconds(spec, length) / kMillisecondsPerSecond) +
                  " seconds; a sound lasts at most " +
                  std::to_string(kMaxSoundMilliseconds / kMillisecondsPerSecond) + ")";
        return false;
    }
    return true;
}

void MakeChunk(Sound& sound) {
    SDL_RWops* stream = SDL_RWFromConstMem(sound.bytes.data(), static_cast<int>(sound.bytes.size()));
    sound.chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

}  // namespace

bool SoundLoadEffect(const char* utf8Name, std::string* reason) {
    if (Find(utf8Name) != nullptr) return true;
    if (soundCount >= kSoundCapacity) {
        *reason = "too many sounds";
        return false;
    }
    Sound& sound = sounds[soundCount];
    try {
        if (!ReadSoundFile(DataPath(utf8Name), &sound.bytes, reason) ||
            !CheckDecodes(sound.bytes, reason)) {
            sound.bytes = {};
            return false;
        }
    } catch (const std::bad_alloc&) {
        sound.bytes = {};
        *reason = "not enough memory";
        return false;
    }
    sound.folder = DataFolder();
    sound.name = utf8Name;
    if (audioOpen) MakeChunk(sound);
    ++soundCount;
    return true;
}

bool SoundOpen(std::string* reason) {
    if (audioOpen) return true;
    if (!OpenDevice(reason)) return false;
    Mix_AllocateChannels(kChannelCount);
    audioOpen = true;
    for (int i = 0; i < soundCount; ++i) MakeChunk(sounds[i]);
    ApplyVolume();
    return true;
}

void SoundPlay(const char* utf8Name) {
    if (!audioOpen || utf8Name == nullptr) return;
    const Sound* sound = Find(utf8Name);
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
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOpen = false;
}

void SoundSetVolume(int32_t percent) {
    volumePercent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    ApplyVolume();
}
