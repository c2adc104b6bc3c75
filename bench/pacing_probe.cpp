// The game in its window, paced as it always is, with the moment each frame was shown written
// down: plays an input script for a number of seconds, then prints how evenly the frames came.
// A measuring tool for the frame-pacing script; the game itself has no such option.
//
//   nuinui_pacing_probe --input SCRIPT [--fps N] [--scale N] [--seconds N] [--skip N]
//
// Prints the presentation path, then for the moments the ticks began and the moments their frames
// had been shown: the mean interval, its deviation from the period at the 99th percentile and at
// most, all after the first --skip seconds (default 2).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/pacing_report.h"
#include "core/world.h"
#include "game/frame.h"
#include "host/input_script.h"
#include "platform/files.h"
#include "platform/controls.h"
#include "platform/loop.h"
#include "platform/pacer.h"
#include "platform/sound.h"
#include "platform/text_canvas.h"
#include "platform/window.h"
#include "presentation/frame_list.h"

namespace {

constexpr uint64_t kSeedWithoutScriptSeed = 5;

struct Settings {
    std::string input;
    int fps = 30;
    int scale = 1;
    int seconds = 22;
    int skip = 2;
};

bool ParseArguments(int argc, char** argv, Settings* s) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--input") {
            s->input = value;
            continue;
        }
        const int number = std::atoi(value.c_str());
        if (number < 0) return false;
        if (option == "--fps") {
            s->fps = number;
        } else if (option == "--scale") {
            s->scale = number;
        } else if (option == "--seconds") {
            s->seconds = number;
        } else if (option == "--skip") {
            s->skip = number;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !s->input.empty() && s->fps >= 1 && s->skip < s->seconds;
}

// Readings of the pacer's clock: when each tick began (its wait over) and when its frame had been
// shown (just after the flip).
std::vector<uint64_t> began;
std::vector<uint64_t> shown;

void Note(std::vector<uint64_t>& moments) {
    if (moments.size() < moments.capacity()) moments.push_back(PacerNow());
}

void NoteFlip(const World&, const FrameList&) { Note(shown); }

// Each frame shown in the window, then the moment noted.
constexpr FrameHandoff kShowAndNote{WindowPresentFrame, NoteFlip};

// The world played and the list of its tick.
World world{};
FrameList frame{};

// What the frame loop's ticks need: the script and how many ticks to play.
struct Playing {
    ScriptCursor cursor;
    int64_t tick = 0;
    int64_t ticks = 0;
};

bool PlayTick(void* context) {
    auto* playing = static_cast<Playing*>(context);
    ++playing->tick;
    Note(began);
    const uint8_t keys = playing->cursor.KeysAt(playing->tick);
    const bool quit = RunTick(world, keys, frame, kShowAndNote) == TickResult::Quit;
    return !quit && playing->tick < playing->ticks;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!ParseArguments(argc, argv, &settings)) {
        std::fprintf(stderr, "usage: nuinui_pacing_probe --input SCRIPT [--fps N] [--scale N] "
                             "[--seconds N] [--skip N]\n");
        return 2;
    }
    std::ifstream in(settings.input);
    std::stringstream text;
    text << in.rdbuf();
    InputScript script;
    std::string error;
    if (!in || !ParseInputScript(text.str(), settings.input, &script, &error)) {
        std::fprintf(stderr, "nuinui_pacing_probe: cannot read %s %s\n", settings.input.c_str(),
                     error.c_str());
        return 2;
    }
    SetDataFolder(NUI_ASSET_DIR);
    if (!CanvasOpenFont(&error)) {
        std::fprintf(stderr, "nuinui_pacing_probe: %s\n", error.c_str());
        return 1;
    }
    WindowSettings window;
    window.scale = settings.scale;
    if (!WindowOpen(window, &error)) {
        std::fprintf(stderr, "nuinui_pacing_probe: %s\n", error.c_str());
        return 1;
    }
    std::string noSound;
    SoundOpen(&noSound);
    OpenGamePads();  // as the game opens them with the sound
    std::printf("%s\n", WindowDescribe().c_str());
    std::fflush(stdout);
    const int64_t ticks = static_cast<int64_t>(settings.fps) * settings.seconds;
    began.reserve(static_cast<size_t>(ticks));
    shown.reserve(static_cast<size_t>(ticks));
    ResetGameMemory(world, frame);
    // The script's own seed, so that a recorded game plays as it was recorded.
    Startup(world, frame, script.seed.value_or(kSeedWithoutScriptSeed));
    Playing playing{ScriptCursor(script), 0, ticks};
    RunFrameLoop(settings.fps, PlayTick, &playing);
    constexpr double frequency = kPacerClockFrequency;
    ReportPacing("began", began, frequency, settings.fps, settings.skip);
    ReportPacing("shown", shown, frequency, settings.fps, settings.skip);
    SoundClose();
    CanvasCloseFont();
    WindowClose();
    return 0;
}
