#pragma once
// Sound effects: wave files read, checked and kept in memory at start-up, played by name without
// waiting. One effect at a time; a new one cuts off the one still sounding. Called by the host
// (loading, the device) and by the sprite table's PlayEffect.

#include <cstdint>
#include <string>

// No effect file of the game is larger than this; a file that is larger is refused before it
// is read. (The game's effects last under a second and take under 50 kB; this is some forty
// seconds of CD-quality stereo.)
constexpr int64_t kMaxSoundFileBytes = int64_t{8} << 20;
// Nor does an effect last longer than this, however its samples are packed.
constexpr int64_t kMaxSoundMilliseconds = 60 * 1000;

// Reads the wave file of the data folder (files.h), decodes it to check it (no device is
// needed) and keeps it for the run. False, with why not (naming neither file nor folder), when
// the file is missing, no regular file, too large, or no sound the game can play: empty, no
// wave file, no channels, a rate of 0, a format that cannot be decoded, no samples, too long.
bool SoundLoadEffect(const char* utf8Name, std::string* reason);
// Opens the audio device and readies the effects loaded so far for it. False with the reason
// when there is none (the game then runs silently).
bool SoundOpen(std::string* reason);
// Starts a loaded effect; an effect not loaded, or no device, is silently ignored. Never waits
// and never reads a file.
void SoundPlay(const char* utf8Name);
void SoundClose();
// The volume of every effect, 0 to 100 per cent; kept for a device opened later.
void SoundSetVolume(int32_t percent);
