#pragma once
// A game that nobody watches or hears, started the one way every program that plays one starts
// it: the game itself with --headless, the benchmarks, the replay search and the tests. Its
// devices are the null ones (platform/devices.h); the text rasteriser and the bitmap loader stay
// the real ones, so its frames, trace and screenshots are those of a game in a window.

#include <cstdint>
#include <string>

struct FrameList;
struct World;

// The null devices, chosen before any device is used.
void UseHeadlessDevices();

// For a program of its own: the null devices, the data folder (the pictures and sounds) and
// the game's font. False, with the reason, when the folder is none or the font cannot open.
bool OpenHeadlessGame(const std::string& dataFolder, std::string* error);

// The game from its start with the seed, as the program makes it: the world, the tick's list
// and the sprite table's surfaces put back as they are when the program starts, then Startup.
void StartGameAfresh(World& world, FrameList& frame, uint64_t seed);
