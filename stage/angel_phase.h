#pragma once
// The angel's phases, which the companion also asks about.

#include <cstdint>

constexpr int16_t kAngelAlive = 0;
constexpr int16_t kAngelDying = 1;
