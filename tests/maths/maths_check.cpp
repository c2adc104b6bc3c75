// The game's rules turn the results of atan, cos and sin into whole numbers: directions in
// whole degrees, velocities and bobbing offsets in whole pixels. The maths libraries of the
// platforms the game is built for (glibc, Emscripten's, mingw's) differ in the last bits of
// those functions, so this program proves that the whole numbers do not: it goes through every
// input the rules can reach and hashes the results, and the hashes must be the ones the native
// build made. It is built for every target and run there.
//
//   nuinui_maths_check          prints the hashes; exit status 0 when they are the expected ones

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "core/collision.h"
#include "core/numeric.h"

namespace {

// Positions on and near the screen differ by less than this on either axis: every entity that
// aims or is aimed at stays within a few hundred pixels of the 640 x 480 screen.
constexpr int32_t kReach = 2048;
// Directions after an offset (the turret's 20 degrees) and the speeds of aimed shots (lovers
// 14, bullets 15, cannonballs 50).
constexpr int32_t kLastAngle = 359 + 20;
constexpr int32_t kSpeeds[] = {14, 15, 50};
// Bobbing: the waves (5 pixels) and the battleship group (2 pixels), 20 degrees a tick, ticks
// 0 to 19, from any height on and near the screen.
constexpr double kAmplitudes[] = {5.0, 2.0};
constexpr int32_t kBobDegreesPerTick = 20;
constexpr int32_t kLastBobTick = 19;
constexpr int32_t kLowestY = -1024;
constexpr int32_t kHighestY = 1024;

// What the native build (glibc) gives.
constexpr uint64_t kExpectedAngles = 0xd6c09e103570b29cull;
constexpr uint64_t kExpectedVelocities = 0x77003517b4e6a63aull;
constexpr uint64_t kExpectedBobs = 0x2d77df10570a1b21ull;

struct Hash {
    uint64_t value = 0xcbf29ce484222325ull;  // FNV-1a
    void Add(int32_t n) {
        for (int byte = 0; byte < 4; ++byte) {
            value ^= static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * byte));
            value *= 0x100000001b3ull;
        }
    }
};

uint64_t HashAngles() {
    Hash h;
    for (int32_t dx = -kReach; dx <= kReach; ++dx) {
        for (int32_t dy = -kReach; dy <= kReach; ++dy) {
            h.Add(AngleTo(static_cast<float>(dx), static_cast<float>(dy)));
        }
    }
    return h.value;
}

// The components AimVelocity makes of a direction and a speed.
uint64_t HashVelocities() {
    Hash h;
    for (int32_t speed : kSpeeds) {
        for (int32_t a = 0; a <= kLastAngle; ++a) {
            h.Add(Round16(std::cos(Radians(a)) * speed));
            h.Add(Round16(std::sin(Radians(a)) * speed));
        }
    }
    return h.value;
}

// The new height of a bobbing entity: y + scroll + amplitude x cos(20 x tick degrees), rounded.
uint64_t HashBobs() {
    Hash h;
    for (double amplitude : kAmplitudes) {
        for (int32_t tick = 0; tick <= kLastBobTick; ++tick) {
            const double bob = amplitude * std::cos(Radians(tick * kBobDegreesPerTick));
            for (int32_t y = kLowestY; y <= kHighestY; ++y) h.Add(Round16(y + bob));
        }
    }
    return h.value;
}

bool Report(const char* what, uint64_t got, uint64_t expected) {
    const bool same = got == expected;
    std::printf("%-10s 0x%016" PRIx64 " %s\n", what, got, same ? "as expected" : "DIFFERENT");
    return same;
}

}  // namespace

int main() {
    bool same = Report("angles", HashAngles(), kExpectedAngles);
    same = Report("velocities", HashVelocities(), kExpectedVelocities) && same;
    same = Report("bobs", HashBobs(), kExpectedBobs) && same;
    return same ? 0 : 1;
}
