#include "session.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

#include "core/entity.h"
#include "core/kinds.h"
#include "render/display.h"
#include "game/frame.h"
#include "core/world.h"
#include "host/headless.h"
#include "host/input_script.h"
#include "presentation/frame_list.h"

namespace {
// The world this process plays and the list of its tick.
World world{};
FrameList frame{};
}  // namespace

void Session::Restart(uint64_t seed) {
    seed_ = seed;
    keys_.clear();
    FreeAllSurfaces();
    StartGameAfresh(world, frame, seed);
}

void Session::Step(uint8_t keys) {
    keys_.push_back(keys);
    RunTick(world, keys, frame);
}

void Session::RewindTo(int64_t ticks) {
    // Copied out first because Restart clears keys_. Rewinding to 40 after 100 ticks replays the
    // first 40 keys, so the cost grows with the target tick.
    const std::vector<uint8_t> kept(keys_.begin(), keys_.begin() + std::min(ticks, Ticks()));
    Restart(seed_);
    for (uint8_t k : kept) Step(k);
}

GameView Session::View() const {
    GameView v;
    v.screen = world.screen;
    v.difficulty = world.difficulty;
    v.bossLife = world.bossLife;
    v.shipGone = world.shipGone;
    v.score = world.score;
    v.loveCount = world.loveCount;
    // Stays at INT_MAX when no shot is found, which the planner's score caps as far away.
    v.nearestShot2 = INT_MAX;
    if (world.screen != Screen::Game) return v;
    const Entity& angel = world.entities[world.focusIndex];
    const bool isAngel = angel.kind == Kind::Angel;
    if (isAngel) {
        v.angelX = angel.x;
        v.angelY = angel.y;
        v.angelStruck = angel.latch == 1 || angel.phase != 0;
        v.angelAlive = !v.angelStruck;
    }
    const int32_t ax = angel.x + angel.hitX;
    const int32_t ay = angel.y + angel.hitY;
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        const Entity& e = world.entities[i];
        switch (e.kind) {
            case Kind::StageScript: v.clock = e.tick; break;
            case Kind::Captain:
                v.captain = true;
                v.captainX = e.x;
                v.captainY = e.y;
                break;
            case Kind::Battleship: v.battleship = true; break;
            case Kind::Companion:
                if (!v.companion) v.companionHits = e.hits;
                v.companion = true;
                break;
            case Kind::Bullet:
            case Kind::Cannonball: {
                if (!isAngel) break;
                const int32_t dx = e.x + e.hitX - ax;
                const int32_t dy = e.y + e.hitY - ay;
                // Gap from the angel's hit point to the shot's edge: offsets 30 and 40 with radius
                // 10 give 50, then 40, stored as 1600. Overlap counts as 0.
                const int32_t centres = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
                const int32_t d = std::max(0, centres - e.radius);
                v.nearestShot2 = std::min(v.nearestShot2, d * d);
                break;
            }
            default: break;
        }
    }
    return v;
}

std::string ScriptText(uint64_t seed, const std::vector<uint8_t>& keys, const std::string& note) {
    std::ostringstream out;
    if (!note.empty()) {
        std::istringstream lines(note);
        std::string line;
        while (std::getline(lines, line)) out << "# " << line << "\n";
    }
    out << "seed " << seed << "\n";
    for (size_t t = 0; t < keys.size(); ++t) {
        // Only changes are written, with ticks counted from 1: keys A, A, B give lines for ticks 1
        // and 3.
        if (t != 0 && keys[t] == keys[t - 1]) continue;
        out << (t + 1) << " " << KeysToScriptText(keys[t]) << "\n";
    }
    return out.str();
}
