#pragma once
// One headless game in this process, stepped tick by tick exactly as the program's own tick loop
// steps it, so that a key sequence found here replays identically with `nuinui --input`. The
// process plays one game at a time: the world and the tick's list are the process's own.

#include <cstdint>
#include <string>
#include <vector>

// Everything the search looks at after a tick.
struct GameView {
    int16_t screen = 0;
    int16_t difficulty = 0;
    int16_t clock = 0;        // the stage clock; 0 when no stage script lives
    bool angelAlive = false;  // in a game, the angel exists and has not been struck
    bool angelStruck = false; // an enemy shot has set the angel's latch, or it is dying
    int16_t angelX = 0;
    int16_t angelY = 0;
    bool captain = false;     // the captain lives
    int16_t captainX = 0;
    int16_t captainY = 0;
    bool battleship = false;
    bool companion = false;   // a companion lives
    int16_t companionHits = 0; // shots the first living companion has cleared
    int16_t bossLife = 0;
    int16_t shipGone = 0;
    int32_t score = 0;
    int16_t loveCount = 0;
    // Squared distance from the angel's collision centre to the nearest enemy shot's, or a large
    // number when there is none.
    int32_t nearestShot2 = 0;
};

class Session {
public:
    // Start-up with the seed, as the program makes it; the key history is emptied.
    void Restart(uint64_t seed);
    // One tick with these keys held (KeyBits); appended to the history.
    void Step(uint8_t keys);
    // Starts again from the seed and replays the first `ticks` ticks of the history.
    void RewindTo(int64_t ticks);

    GameView View() const;
    int64_t Ticks() const { return static_cast<int64_t>(keys_.size()); }
    const std::vector<uint8_t>& Keys() const { return keys_; }
    uint64_t Seed() const { return seed_; }

private:
    uint64_t seed_ = 0;
    std::vector<uint8_t> keys_;
};

// Writes the history as an input script: the seed line, then a key line for tick 1 and for
// every tick whose keys differ from the tick before.
std::string ScriptText(uint64_t seed, const std::vector<uint8_t>& keys, const std::string& note);
