// What one tick costs: the walk of the display list and the drawing into the back buffer
// (FrameTick, headless, blit log off), on recorded moments of the game. Beside each moment, its
// floor: clearing the back buffer and copying as many pixels as the tick draws with one memcpy,
// the least any way of drawing that picture could cost; and the same tick with its blits
// skipped, which is what the game's own logic costs.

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
#include "platform/display.h"

namespace {

constexpr int64_t kScreenPixels = int64_t{kScreenWidth} * kScreenHeight;
constexpr double kTicksPerSecond = 30.0;
constexpr uint16_t kSkyBlue = 0x075F;
// The machine is shared, so each benchmark runs several times and the least time counts.
constexpr int kRepetitions = 5;
// Each iteration is timed by itself, so that putting the scene back between ticks is not counted.
using Clock = std::chrono::steady_clock;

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

void Tick(benchmark::State& state, size_t index, bool drawing) {
    const Scene& scene = Enter(index);
    ddSuspendDrawing(!drawing);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        PlaySceneTick();
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        RewindScene();
    }
    ddSuspendDrawing(false);
    state.counters["pixels"] = static_cast<double>(drawing ? scene.drawing.pixels : 0);
    state.counters["blits"] = scene.drawing.blits;
    state.counters["entities"] = scene.drawing.entities;
    state.counters["tick"] = static_cast<double>(scene.choice.tick);
    if (scene.drawing.makesSurface) state.SetLabel("makes a surface");
}

// The widest fill the C library has, as the display's clear uses.
void FillSky(uint16_t* pixels) {
    const uint32_t pair = (uint32_t{kSkyBlue} << 16) | kSkyBlue;
    std::wmemset(reinterpret_cast<wchar_t*>(pixels), static_cast<wchar_t>(pair), kScreenPixels / 2);
}

// A buffer the size of the back buffer cleared, then the scene's pixel count copied into it in
// screen-sized pieces from another buffer.
void Floor(benchmark::State& state, size_t index) {
    const int64_t pixels = Enter(index).drawing.pixels;
    alignas(64) static std::array<uint16_t, kScreenPixels> target;
    alignas(64) static std::array<uint16_t, kScreenPixels> source;
    source.fill(0x1234);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        FillSky(target.data());
        for (int64_t left = pixels; left > 0; left -= kScreenPixels) {
            const int64_t count = std::min(left, kScreenPixels);
            std::memcpy(target.data(), source.data(), static_cast<size_t>(count) * 2);
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}

double Least(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// Prints the console report and, at the end, each scene's tick against its floor.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            // The least of the repetitions: what the work costs when nothing else gets in its way.
            const bool least = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (run.run_type == Run::RT_Aggregate && !least) continue;
            const double ns = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e9;
            const std::string& name = run.run_name.function_name;
            if (least || !nanoseconds_.count(name)) nanoseconds_[name] = ns;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %6s %8s %8s %10s %10s %10s %9s %12s\n", "scene", "tick", "entities",
                    "pixels", "tick ns", "floor ns", "no-draw ns", "x floor", "x real time");
        for (const Scene& scene : scenes) {
            const std::string name = scene.choice.name;
            const auto tick = nanoseconds_.find("Tick/" + name);
            const auto floor = nanoseconds_.find("Floor/" + name);
            const auto walk = nanoseconds_.find("NoDraw/" + name);
            if (tick == nanoseconds_.end()) continue;
            const double floorNs = floor == nanoseconds_.end() ? 0.0 : floor->second;
            const double walkNs = walk == nanoseconds_.end() ? 0.0 : walk->second;
            std::printf("%-8s %6lld %8d %8lld %10.0f %10.0f %10.0f %9.2f %12.0f\n", name.c_str(),
                        static_cast<long long>(scene.choice.tick), scene.drawing.entities,
                        static_cast<long long>(scene.drawing.pixels), tick->second, floorNs,
                        walkNs, floorNs > 0 ? tick->second / floorNs : 0.0,
                        1e9 / kTicksPerSecond / tick->second);
        }
    }

private:
    std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::string error;
    if (!OpenHeadlessGame(&error)) {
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
        auto* floor = benchmark::RegisterBenchmark(("Floor/" + name).c_str(), Floor, i);
        auto* walk = benchmark::RegisterBenchmark(("NoDraw/" + name).c_str(), Tick, i, false);
        for (auto* registered : {tick, floor, walk}) {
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
