// nuinui_search: finds the keys that play one whole game of ヌイヌイルミポ to a chosen end and
// writes them as an input script that `nuinui --input` replays tick for tick.
//
//   nuinui_search --seed S [--difficulty easy|normal|hard] [--goal win|companion] --out FILE
//                 [--data DIR] [--horizon N] [--parallel N] [--max-ticks N]
//
// The game is played headless in this process. Before every few ticks the look-ahead tries each
// way of moving (Shift always held) a short while ahead in forked copies of the game and keeps
// the best; when every way ends with the angel struck it goes back a few ticks and tries harder.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/world.h"
#include "host/headless.h"
#include "platform/controls.h"
#include "planner.h"
#include "session.h"

namespace {

struct Options {
    uint64_t seed = 1;
    int16_t difficulty = Difficulty::Normal;
    Goal goal = Goal::Win;
    std::string out;
    std::string data = NUI_ASSET_DIR;
    int horizon = 20;
    int parallel = 4;
    int64_t maxTicks = 6000;
};

[[noreturn]] void Usage(const char* problem) {
    std::fprintf(stderr,
                 "nuinui_search: %s\n"
                 "usage: nuinui_search --seed S [--difficulty easy|normal|hard] "
                 "[--goal win|companion] --out FILE [--data DIR] [--horizon N] [--parallel N] "
                 "[--max-ticks N]\n",
                 problem);
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) Usage(("missing value after " + arg).c_str());
        const std::string value = argv[++i];
        if (arg == "--seed") {
            o.seed = std::stoull(value);
        } else if (arg == "--difficulty") {
            if (value == "easy") o.difficulty = Difficulty::Easy;
            else if (value == "normal") o.difficulty = Difficulty::Normal;
            else if (value == "hard") o.difficulty = Difficulty::Hard;
            else Usage("--difficulty is easy, normal or hard");
        } else if (arg == "--goal") {
            if (value == "win") o.goal = Goal::Win;
            else if (value == "companion") o.goal = Goal::Companion;
            else Usage("--goal is win or companion");
        } else if (arg == "--out") {
            o.out = value;
        } else if (arg == "--data") {
            o.data = value;
        } else if (arg == "--horizon") {
            o.horizon = std::stoi(value);
        } else if (arg == "--parallel") {
            o.parallel = std::max(1, std::stoi(value));
        } else if (arg == "--max-ticks") {
            o.maxTicks = std::stoll(value);
        } else {
            Usage(("unknown option " + arg).c_str());
        }
    }
    if (o.out.empty()) Usage("--out is needed");
    return o;
}

// The keys from start-up to the first frame of a game. Any difficulty but normal is chosen on
// the settings screen first: down to "設定", Shift, up to the difficulty row (row 0 wraps to
// 2), one step left (to easy) or right (to hard), Ctrl back to the title, Shift to start.
std::vector<uint8_t> Opening(int16_t difficulty) {
    if (difficulty == Difficulty::Normal) return {0, kKeyShift};
    const uint8_t step = difficulty == Difficulty::Easy ? kKeyLeft : kKeyRight;
    return {0, kKeyDown, 0, kKeyShift, 0, kKeyUp, 0, step, 0, kKeyCtrl, 0, kKeyShift};
}

const char* GoalName(Goal g) { return g == Goal::Win ? "win" : "companion"; }
const char* DifficultyName(int16_t d) {
    return d == Difficulty::Easy ? "easy" : d == Difficulty::Hard ? "hard" : "normal";
}

// Ticks of no keys after the game, so that the replay shows the title again.
constexpr int kTitleTicks = 5;
// Ticks the companion goal waits after the companion has gone, before Ctrl ends the game.
constexpr int kAfterCompanion = 10;
constexpr int kMaxEffort = 8;
constexpr int kMaxRetries = 400;
constexpr int kCalmAfter = 40;  // ticks past the dead end before the effort drops again

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    std::string error;
    if (!OpenHeadlessGame(o.data, &error)) {
        std::fprintf(stderr, "nuinui_search: %s\n", error.c_str());
        return 1;
    }

    Session s;
    s.Restart(o.seed);
    for (uint8_t k : Opening(o.difficulty)) s.Step(k);
    const int64_t gameStart = s.Ticks();
    if (s.View().screen != Screen::Game || s.View().difficulty != o.difficulty) {
        std::fprintf(stderr, "nuinui_search: the opening did not start a game\n");
        return 1;
    }

    PlannerSettings settings;
    settings.goal = o.goal;
    settings.horizon = o.horizon;
    settings.parallel = o.parallel;
    int64_t deadEnd = 0;
    int retries = 0;
    bool companionSeen = false;
    bool downed = false;
    int64_t lastReport = 0;

    for (;;) {
        const GameView v = s.View();
        if (v.screen != Screen::Game) break;
        if (s.Ticks() >= o.maxTicks) {
            std::fprintf(stderr, "nuinui_search: no end within %lld ticks\n",
                         static_cast<long long>(o.maxTicks));
            return 1;
        }
        if (s.Ticks() - lastReport >= 100) {
            lastReport = s.Ticks();
            std::fprintf(stderr, "tick %lld clock %d score %d love %d boss %d effort %d\n",
                         static_cast<long long>(s.Ticks()), v.clock, v.score, v.loveCount,
                         v.captain ? v.bossLife : -999, settings.effort);
        }
        if (v.companion) companionSeen = true;
        if (o.goal == Goal::Companion && companionSeen && !v.companion) {
            for (int n = 0; n < kAfterCompanion; ++n) s.Step(0);
            s.Step(kKeyCtrl);
            break;
        }
        // Once the captain is downed nothing can strike the angel: wait for the ship to sink.
        if (!v.captain && v.battleship && v.bossLife < 0) {
            downed = true;
            s.Step(0);
            continue;
        }
        settings.noiseSeed = static_cast<uint32_t>(o.seed) * 31u + static_cast<uint32_t>(retries);
        const Choice c = ChooseKeys(s, settings);
        if (c.doomed) {
            if (++retries > kMaxRetries) {
                std::fprintf(stderr, "nuinui_search: gave up after %d dead ends\n", kMaxRetries);
                return 1;
            }
            settings.effort = std::min(settings.effort + 1, kMaxEffort);
            deadEnd = std::max(deadEnd, s.Ticks());
            const int64_t back = 4 * settings.effort;
            std::fprintf(stderr, "dead end at tick %lld, back %lld (effort %d)\n",
                         static_cast<long long>(s.Ticks()), static_cast<long long>(back),
                         settings.effort);
            s.RewindTo(std::max(gameStart, s.Ticks() - back));
            continue;
        }
        for (int n = 0; n < settings.commit; ++n) s.Step(c.keys);
        if (settings.effort > 0 && s.Ticks() > deadEnd + kCalmAfter) settings.effort = 0;
    }
    if (o.goal == Goal::Win && !downed) {
        std::fprintf(stderr, "nuinui_search: the game ended without a win\n");
        return 1;
    }
    for (int n = 0; n < kTitleTicks; ++n) s.Step(0);

    const GameView end = s.View();
    const std::string note =
        std::string("Found by: nuinui_search --seed ") + std::to_string(o.seed) +
        " --difficulty " + DifficultyName(o.difficulty) + " --goal " + GoalName(o.goal) +
        " --horizon " + std::to_string(o.horizon) + "\n" + std::to_string(s.Ticks()) +
        " ticks; the game starts after tick " + std::to_string(gameStart) + ".";
    std::ofstream out(o.out, std::ios::binary);
    out << ScriptText(s.Seed(), s.Keys(), note);
    std::fprintf(stderr, "wrote %s: %lld ticks, screen %d at the end\n", o.out.c_str(),
                 static_cast<long long>(s.Ticks()), end.screen);
    return out ? 0 : 1;
}
