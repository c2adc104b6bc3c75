#pragma once
// What the systems' own loops ask of the SDL sound beyond sound.h: letting the device rest while
// the game is paused. SDL's audio thread wakes for every buffer of the device as long as the
// device is open, sounding or not, so a resting device is closed, its effects kept as they were
// made for it, and opened again in the same format.

#include <cstdint>

// While the game is paused: the nanoseconds the effect still sounding has to go (it is heard
// to its end), or 0 once nothing sounds, when the device is let rest (or there is none).
uint64_t SoundRestWhenQuiet();
// Opens a resting device again, as the game goes on; nothing when it is not resting.
void SoundWake();
