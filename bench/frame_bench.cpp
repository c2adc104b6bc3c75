// What one tick costs: the walk of the display list into the tick's list and the drawing of the
// list into the back buffer (headless), on recorded moments of the game. Beside each moment, its
// floor: clearing the back buffer and copying as many pixels as the tick draws with one memcpy,
// the least any way of drawing that picture could cost; and the same tick's walk with its list
// not drawn, which is what the game's own logic costs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "bench/scenes.h"
#include "host/headless.h"
#include "render/display.h"

namespace {

constexpr int64_t kScreenPixels = int64_t{kScreenWidth} * kScreenHeight;
constexpr double kTicksPerSecond = 30.0;
constexpr uint16_t kSkyBlue = 0x075F;
// The machine is shared, so each benchmark runs several times and the least time counts.
constexpr int kRepetitions = 5;
// Each iteration is timed by itself, so that putting the scene back between ticks is not counted.
using Clock = std::chrono::steady_clock;
// Ticks, then as many floors, in turn.
constexpr int kBlock = 64;

struct Scene {
    SceneChoice choice;
    SceneDrawing drawing{};
    bool measured = false;
};

std::vector<Scene> scenes;

Scene& Enter(size_t index) {
    Scene& scene = scenes[index];
    EnterScene(scene.choice);
    if (!scene.measured) {
        scene.drawing = MeasureSceneDrawing();
        scene.measured = true;
    }
    return scene;
}

// The widest fill the C library has, as the display's clear uses.
void FillSky(uint16_t* pixels) {
    const uint32_t pair = (uint32_t{kSkyBlue} << 16) | kSkyBlue;
    std::wmemset(reinterpret_cast<wchar_t*>(pixels), static_cast<wchar_t>(pair), kScreenPixels / 2);
}

// The floor of a tick that draws `pixels`: a buffer the size of the back buffer cleared, then
// that many pixels copied into it in screen-sized pieces from another buffer. Returns seconds.
double TimeFloor(int64_t pixels) {
    alignas(64) static std::array<uint16_t, kScreenPixels> target;
    // Filled, so that its pages are real memory and not the zero page.
    alignas(64) static std::array<uint16_t, kScreenPixels> source = [] {
        std::array<uint16_t, kScreenPixels> filled;
        filled.fill(0x1234);
        return filled;
    }();
    const Clock::time_point start = Clock::now();
    FillSky(target.data());
    for (int64_t left = pixels; left > 0; left -= kScreenPixels) {
        const int64_t count = std::min(left, kScreenPixels);
        std::memcpy(target.data(), source.data(), static_cast<size_t>(count) * 2);
    }
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
    const Clock::time_point end = Clock::now();
    return std::chrono::duration<double>(end - start).count();
}

// Drawn ticks alternate with their floor in blocks, so that whatever else the machine is doing
// weighs on both alike, while each block runs with the caches as it leaves them, as a loop of
// its own would; the floor's mean time is the counter "floor_ns".
void Tick(benchmark::State& state, size_t index, bool drawing) {
    const Scene& scene = Enter(index);
    double floorSeconds = 0.0;
    int64_t floors = 0;
    int64_t ticks = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (drawing) {
            PlaySceneTick();
        } else {
            WalkSceneTick();
        }
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        RewindScene();
        ++ticks;
        if (drawing && ticks % kBlock == 0) {
            for (int i = 0; i < kBlock; ++i) floorSeconds += TimeFloor(scene.drawing.pixels);
            floors += kBlock;
        }
    }
    if (drawing && floors == 0) {  // too few ticks for a block: one floor per tick after all
        for (int64_t i = 0; i < ticks; ++i) floorSeconds += TimeFloor(scene.drawing.pixels);
        floors = ticks;
    }
    if (floors > 0) {
        state.counters["floor_ns"] = floorSeconds * 1e9 / static_cast<double>(floors);
    }
    state.counters["pixels"] = static_cast<double>(drawing ? scene.drawing.pixels : 0);
    state.counters["blits"] = scene.drawing.blits;
    state.counters["entities"] = scene.drawing.entities;
    state.counters["tick"] = static_cast<double>(scene.choice.tick);
    if (scene.drawing.makesSurface) state.SetLabel("makes a surface");
}

double Least(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// A benchmark's figures over its repetitions: the least, what the work costs when nothing else
// gets in its way, and the median, what it usually costs on this machine.
struct Figures {
    double leastNs = 0.0;
    double medianNs = 0.0;
    double leastFloorNs = 0.0;
    double medianFloorNs = 0.0;
};

double CounterOf(const benchmark::BenchmarkReporter::Run& run, const char* name) {
    const auto found = run.counters.find(name);
    return found == run.counters.end() ? 0.0 : found->second.value;
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// Prints the console report and, at the end, each scene's tick against its floor.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            if (run.run_type != Run::RT_Aggregate) continue;
            const double ns = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e9;
            Figures& figures = figures_[run.run_name.function_name];
            if (run.aggregate_name == "min") {
                figures.leastNs = ns;
                figures.leastFloorNs = CounterOf(run, "floor_ns");
            } else if (run.aggregate_name == "median") {
                figures.medianNs = ns;
                figures.medianFloorNs = CounterOf(run, "floor_ns");
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nleast of %d repetitions (the median's ratio beside it)\n", kRepetitions);
        std::printf("%-8s %6s %8s %8s %10s %10s %10s %9s %9s %12s\n", "scene", "tick", "entities",
                    "pixels", "tick ns", "floor ns", "no-draw ns", "x floor", "(median)",
                    "x real time");
        for (const Scene& scene : scenes) {
            const std::string name = scene.choice.name;
            const auto tick = figures_.find("Tick/" + name);
            if (tick == figures_.end()) continue;
            const Figures& t = tick->second;
            const Figures walk = figures_.count("NoDraw/" + name) ? figures_["NoDraw/" + name]
                                                                  : Figures{};
            std::printf("%-8s %6lld %8d %8lld %10.0f %10.0f %10.0f %9.2f %9.2f %12.0f\n",
                        name.c_str(), static_cast<long long>(scene.choice.tick),
                        scene.drawing.entities, static_cast<long long>(scene.drawing.pixels),
                        t.leastNs, t.leastFloorNs, walk.leastNs, Ratio(t.leastNs, t.leastFloorNs),
                        Ratio(t.medianNs, t.medianFloorNs), Ratio(1e9 / kTicksPerSecond, t.leastNs));
        }
    }

private:
    std::map<std::string, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::string error;
    if (!OpenHeadlessGame(NUI_ASSET_DIR, &error)) {
        std::fprintf(stderr, "nuinui_bench: %s\n", error.c_str());
        return 1;
    }
    const SceneTicks ticks = ChooseSceneTicks();
    for (const SceneChoice& choice : {ticks.title, ticks.sky, ticks.sea, ticks.battle}) {
        scenes.push_back(Scene{choice});
    }
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string name = scenes[i].choice.name;
        auto* tick = benchmark::RegisterBenchmark(("Tick/" + name).c_str(), Tick, i, true);
        auto* walk = benchmark::RegisterBenchmark(("NoDraw/" + name).c_str(), Tick, i, false);
        for (auto* registered : {tick, walk}) {
            registered->UseManualTime()
                ->Unit(benchmark::kNanosecond)
                ->Repetitions(kRepetitions)
                ->DisplayAggregatesOnly(true)
                ->ComputeStatistics("min", Least);
        }
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
