#pragma once
// The size of the frames the game draws and the window shows.

#include <cstdint>

constexpr int32_t kFrameWidth = 640;
constexpr int32_t kFrameHeight = 480;
