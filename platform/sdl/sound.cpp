// Sound effects through SDL's own audio: each wave file of the data folder is read and checked
// once at start-up and kept in memory for the run, converted to the device's format once the
// device is open; an effect is played by putting its samples in the device's queue, emptied
// first, so that a new effect cuts off the one still sounding.

#include "platform/sound.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_start.h"
#include "platform/system.h"

namespace {

constexpr Uint16 kDeviceSamples = 1024;  // small, so an effect starts with little delay
constexpr int32_t kFullVolume = 100;     // per cent
constexpr int kSoundCapacity = 64;
constexpr int64_t kBitsPerByte = 8;
constexpr int64_t kMillisecondsPerSecond = 1000;
constexpr uint64_t kNanosecondsPerMs = 1000000;
// An effect's last samples are still in the device's buffer, and the system's, when the queue
// has emptied: a device let rest waits this long after that.
constexpr uint64_t kLastBuffersMs = 200;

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
    std::vector<uint8_t> bytes;    // the whole wave file
    std::vector<uint8_t> samples;  // in the device's format, once the device is open
};

std::array<Sound, kSoundCapacity> sounds;
int soundCount = 0;
SDL_AudioDeviceID device = 0;
SDL_AudioSpec deviceFormat{};
// Closed while the game is paused and nothing sounds; the effects stay in deviceFormat.
bool resting = false;
// When the effect queued last will have been heard to its end, on SDL's clock.
Uint64 quietFromMs = 0;
int32_t volumePercent = kFullVolume;
// An effect at less than full volume is scaled into this, as large as the longest effect, so
// that playing one takes no memory.
std::vector<uint8_t> scaled;

bool OpenDevice(std::string* reason) {
    // ALSA reports every device it fails to open, many lines for a machine without sound.
    const QuietStandardError quiet;
    if (StartSdlSubsystem(SDL_INIT_AUDIO) != 0) {
        *reason = SDL_GetError();
        return false;
    }
    for (const AudioFormat& format : kFormats) {
        SDL_AudioSpec wanted{};
        wanted.freq = format.frequency;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = static_cast<Uint8>(format.channels);
        wanted.samples = kDeviceSamples;
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &deviceFormat, 0);
        if (device != 0) return true;
        *reason = SDL_GetError();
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
    return ReadCappedDataFile(path, kMaxSoundFileBytes, "sound file", bytes, reason);
}

int64_t Milliseconds(const SDL_AudioSpec& wavFormat, Uint32 length) {
    const int64_t bytesPerSecond = static_cast<int64_t>(wavFormat.freq) * wavFormat.channels *
                                   SDL_AUDIO_BITSIZE(wavFormat.format) / kBitsPerByte;
    return bytesPerSecond > 0 ? static_cast<int64_t>(length) * kMillisecondsPerSecond / bytesPerSecond : 0;
}

// Decodes the file as SDL will when it plays it, and throws the samples away again.
bool CheckDecodes(const std::vector<uint8_t>& bytes, std::string* reason) {
    if (bytes.empty()) {
        *reason = "not a sound: the file is empty";
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &wavFormat, &samples, &length) == nullptr) {
        *reason = std::string("not a sound the game can play: ") + SDL_GetError();
        return false;
    }
    SDL_FreeWAV(samples);
    if (length == 0) {
        *reason = "not a sound the game can play: it holds no samples";
        return false;
    }
    const int64_t milliseconds = Milliseconds(wavFormat, length);
    if (milliseconds > kMaxSoundMilliseconds) {
        *reason = "too long (" + std::to_string(milliseconds / kMillisecondsPerSecond) +
                  " seconds; a sound lasts at most " +
                  std::to_string(kMaxSoundMilliseconds / kMillisecondsPerSecond) + ")";
        return false;
    }
    return true;
}

// The sound's samples in the device's format; none when they cannot be made (the effect is
// then silent).
void ConvertForDevice(Sound& sound) {
    sound.samples.clear();
    SDL_RWops* stream = SDL_RWFromConstMem(sound.bytes.data(), static_cast<int>(sound.bytes.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* wave = nullptr;
    Uint32 length = 0;
    if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &wavFormat, &wave, &length) == nullptr) {
        return;
    }
    SDL_AudioCVT cvt{};
    const int built =
        SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                          deviceFormat.format, deviceFormat.channels, deviceFormat.freq);
    if (built >= 0) {
        cvt.len = static_cast<int>(length);
        sound.samples.resize(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(sound.samples.data(), wave, length);
        cvt.buf = sound.samples.data();
        if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
            sound.samples.resize(static_cast<size_t>(built == 0 ? cvt.len : cvt.len_cvt));
        } else {
            sound.samples.clear();
        }
    }
    SDL_FreeWAV(wave);
    if (scaled.size() < sound.samples.size()) scaled.resize(sound.samples.size());
}

// The effect's samples at the volume set: as they are at full volume, else scaled by SDL's
// mixer into the buffer kept for it.
const uint8_t* AtVolume(const Sound& sound) {
    if (volumePercent >= kFullVolume) return sound.samples.data();
    std::fill(scaled.begin(), scaled.begin() + static_cast<std::ptrdiff_t>(sound.samples.size()),
              static_cast<uint8_t>(deviceFormat.silence));
    const int volume = SDL_MIX_MAXVOLUME * volumePercent / kFullVolume;
    SDL_MixAudioFormat(scaled.data(), sound.samples.data(), deviceFormat.format,
                       static_cast<Uint32>(sound.samples.size()), volume);
    return scaled.data();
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
    if (device != 0) ConvertForDevice(sound);
    ++soundCount;
    return true;
}

namespace {

bool Open(std::string* reason) {
    SoundWake();
    if (device != 0) return true;
    if (!OpenDevice(reason)) return false;
    for (int i = 0; i < soundCount; ++i) ConvertForDevice(sounds[i]);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

// When the samples queued now will have been heard to their end, on SDL's clock.
Uint64 HeardToTheEndAt(Uint32 queuedBytes) {
    return SDL_GetTicks64() + static_cast<Uint64>(Milliseconds(deviceFormat, queuedBytes)) +
           kLastBuffersMs;
}

void Play(const char* utf8Name) {
    SoundWake();
    if (device == 0 || utf8Name == nullptr) return;
    const Sound* sound = Find(utf8Name);
    if (sound == nullptr || sound->samples.empty()) return;
    const auto size = static_cast<Uint32>(sound->samples.size());
    SDL_ClearQueuedAudio(device);
    SDL_QueueAudio(device, AtVolume(*sound), size);
    quietFromMs = HeardToTheEndAt(size);
}

void Close() {
    if (device == 0 && !resting) return;
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    resting = false;
    for (int i = 0; i < soundCount; ++i) sounds[i].samples = {};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SetVolume(int32_t percent) {
    volumePercent = std::clamp(percent, 0, kFullVolume);
}

}  // namespace

const SoundDevice kSdlSound{.open = Open, .play = Play, .close = Close, .setVolume = SetVolume};

uint64_t SoundRestWhenQuiet() {
    if (device == 0) return 0;
    // A device that takes its samples late has them still queued past the time worked out.
    const Uint32 queued = SDL_GetQueuedAudioSize(device);
    if (queued > 0) quietFromMs = std::max(quietFromMs, HeardToTheEndAt(queued));
    const Uint64 now = SDL_GetTicks64();
    if (now < quietFromMs) return (quietFromMs - now) * kNanosecondsPerMs;
    SDL_CloseAudioDevice(device);
    device = 0;
    resting = true;
    return 0;
}

void SoundWake() {
    if (!resting) return;
    resting = false;
    const QuietStandardError quiet;
    SDL_AudioSpec wanted = deviceFormat;
    wanted.callback = nullptr;
    // The very format the effects were made for, converted by SDL if the device now differs.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &deviceFormat, 0);
    if (device == 0) {
        for (int i = 0; i < soundCount; ++i) sounds[i].samples = {};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device, 0);
}
