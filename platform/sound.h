#pragma once
// Sound effects: a wave file played by name without waiting. One effect at a time; a new one
// cuts off the one still sounding. Called by the sprite table's PlayEffect.

#include <cstdint>

// Opens the audio device. False when there is none (the game then runs silently); the reason is
// printed once on standard error.
bool SoundOpen();
// Starts the wave file of the data folder (files.h). Each file is read once and kept for the
// run; a missing or unplayable file (a FIFO or a folder too), or no device, is silently
// ignored. Never waits.
void SoundPlay(const char* utf8Name);
void SoundClose();
// The volume of every effect, 0 to 100 per cent; kept for a device opened later.
void SoundSetVolume(int32_t percent);
