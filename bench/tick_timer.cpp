// What one tick of the battle costs, without Google Benchmark, so that the same measurement runs
// natively and as WebAssembly under Node.js: the battle's busiest tick (bench/scenes.h) played
// again and again from its saved state, each play timed alone, the rewind left out. Prints the
// least and the median of kPlays plays, in microseconds, for the title, the sky, the sea and the
// battle.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/scenes.h"
#include "host/headless.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPlays = 2001;

struct Timing {
    double least;
    double median;
};

std::array<double, kPlays> plays;  // filled once a scene, outside any measured play

Timing TimeEnteredScene() {
    for (double& play : plays) {
        const Clock::time_point start = Clock::now();
        PlaySceneTick();
        const Clock::time_point end = Clock::now();
        RewindScene();
        play = std::chrono::duration<double, std::micro>(end - start).count();
    }
    std::sort(plays.begin(), plays.end());
    return {plays.front(), plays[kPlays / 2]};
}

}  // namespace

int main() {
    std::string error;
    if (!OpenHeadlessGame(NUI_ASSET_DIR, &error)) {
        std::fprintf(stderr, "nuinui_tick_timer: %s\n", error.c_str());
        return 1;
    }
    const SceneTicks ticks = ChooseSceneTicks();
    for (const SceneChoice& scene : {ticks.title, ticks.sky, ticks.sea, ticks.battle}) {
        EnterScene(scene);
        const Timing timing = TimeEnteredScene();
        std::printf("%-7s tick %5lld  least %8.1f us  median %8.1f us\n", scene.name,
                    static_cast<long long>(scene.tick), timing.least, timing.median);
    }
    return 0;
}
