#include "host/run.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "entities/random.h"
#include "host/autopilot.h"
#include "render/display.h"
#include "game/frame.h"
#include "host/input_script.h"
#include "host/options.h"
#include "host/trace.h"
#include "platform/keys.h"
#include "platform/loop.h"
#include "platform/screenshot.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text_canvas.h"
#include "platform/window.h"
#include "presentation/sprites.h"

#ifndef NUI_VERSION
#define NUI_VERSION "0"
#endif
#ifndef NUI_INSTALL_DATA_DIR
#define NUI_INSTALL_DATA_DIR "/usr/local/share/nuinui"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCannotStart = 1;
constexpr int kExitBadInput = 2;
// A picture every data folder holds, by which the folder is recognised.
constexpr const char* kProbePicture = "天使.bmp";

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f && f != stdout) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Everything the tick loop and the after-flip hook need.
struct Run {
    Options options;
    InputScript script;
    bool hasScript = false;
    uint64_t seed = 0;
    File trace;
    File record;
    int64_t tick = 0;
    uint8_t keys = 0;
    uint8_t recordedKeys = 0;
};

Run* run = nullptr;

int BadInput(const std::string& message) {
    std::fprintf(stderr, "nuinui: %s\n", message.c_str());
    return kExitBadInput;
}

std::string Absolute(const std::string& path) {
    if (path.empty() || path == "-" || path[0] == '/') return path;
    return CurrentDir() + "/" + path;
}

bool ReadWholeFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return true;
}

File OpenOutput(const std::string& path) {
    if (path == "-") return File(stdout);
    return File(std::fopen(path.c_str(), "w"));
}

// Opens the trace and record files and makes every path absolute, before the data folder is
// entered, so that relative paths mean what they meant where the program was started.
bool PrepareFiles(Run* r, std::string* error) {
    Options& o = r->options;
    if (!o.inputPath.empty()) {
        std::string text;
        if (!ReadWholeFile(o.inputPath, &text)) {
            *error = "--input: cannot read \"" + o.inputPath + "\"";
            return false;
        }
        if (!ParseInputScript(text, o.inputPath, &r->script, error)) return false;
        r->hasScript = true;
    }
    if (!o.tracePath.empty()) {
        r->trace = OpenOutput(o.tracePath);
        if (!r->trace) {
            *error = "--trace: cannot write \"" + o.tracePath + "\"";
            return false;
        }
    }
    if (!o.recordPath.empty()) {
        r->record = OpenOutput(o.recordPath);
        if (!r->record) {
            *error = "--record: cannot write \"" + o.recordPath + "\"";
            return false;
        }
    }
    for (ScreenshotRequest& s : o.screenshots) s.path = Absolute(s.path);
    return true;
}

bool HoldsPictures(const std::string& dir) {
    return !dir.empty() && FileExists(dir + "/" + kProbePicture);
}

// Enters the data folder: --data, else the first of the assets folder next to the program (a
// build tree), the data folder of an installation wherever it was installed (share/nuinui
// beside the program's bin/), the data folder it was built for, and the current folder that
// holds the pictures. When none does, the program stays in the current folder and the first
// picture it loads names what is missing.
bool EnterDataDir(const Options& o, std::string* error) {
    if (!o.dataDir.empty()) {
        if (ChangeDir(o.dataDir)) return true;
        *error = "--data: cannot enter the folder \"" + o.dataDir + "\"";
        return false;
    }
    const std::string programDir = ExecutableDir();
    const std::string candidates[] = {programDir + "/assets", programDir + "/../share/nuinui",
                                      NUI_INSTALL_DATA_DIR};
    for (const std::string& dir : candidates) {
        if (HoldsPictures(dir)) return ChangeDir(dir);
    }
    return true;
}

uint64_t ChooseSeed(const Run& r) {
    if (r.options.seed) return *r.options.seed;
    if (r.script.seed) return *r.script.seed;
    return ClockSeed();
}

void RecordKeys() {
    if (!run->record) return;
    if (run->tick != 1 && run->keys == run->recordedKeys) return;
    std::fprintf(run->record.get(), "%lld %s\n", static_cast<long long>(run->tick),
                 KeysToScriptText(run->keys).c_str());
    run->recordedKeys = run->keys;
}

void SaveRequestedScreenshots() {
    for (const ScreenshotRequest& s : run->options.screenshots) {
        if (s.tick != run->tick) continue;
        std::string error;
        if (!SavePng(s.path.c_str(), ddBackBuffer(), kScreenWidth, kScreenHeight, &error)) {
            std::fprintf(stderr, "nuinui: --screenshot: %s\n", error.c_str());
        }
    }
}

void AfterFlip() {
    if (run->trace) {
        WriteTraceLine(run->trace.get(), run->tick, run->keys);
        // Whole lines only, so a trace can be followed while the game runs.
        std::fflush(run->trace.get());
    }
    SaveRequestedScreenshots();
}

// Opens the window or the headless platform and the font. Returns the window handle for the
// display (0 when headless), or -1 after printing why nothing can start. The sound is opened
// after the first frame is shown: finding the sound device can take a tenth of a second, and
// nothing is heard before the stage.
int32_t OpenPlatform(const Options& o) {
    if (o.headless) {
        HeadlessOpen();
    }
    std::string error;
    if (!CanvasOpenFont(&error)) {
        std::fprintf(stderr, "nuinui: %s\n", error.c_str());
        return -1;
    }
    if (o.headless) return 0;
    WindowSettings settings;
    settings.scale = o.scale;
    settings.fullscreen = o.fullscreen;
    const int32_t window = WindowOpen(settings, &error);
    if (window == 0) {
        std::fprintf(stderr, "nuinui: no display: %s\n", error.c_str());
        return -1;
    }
    ddSetPresenter(WindowPresentFrame);
    // F12: the frame on show, saved in the pictures folder, and said so in the title.
    WindowOnScreenshotKey([](const uint16_t* frame) {
        if (frame == nullptr) return;
        const std::string path = NextScreenshotPath();
        std::string failure;
        if (SavePng(path.c_str(), frame, kFrameWidth, kFrameHeight, &failure)) {
            WindowShowTitleNote("screenshot saved: " + path);
        } else {
            WindowShowTitleNote("screenshot failed: " + failure);
        }
    });
    return window;
}

void ClosePlatform() {
    SoundClose();
    CanvasCloseFont();
    WindowClose();
}

// A window whose display could not start stays open and idle until it is closed.
void IdleUntilClosed() {
    std::fprintf(stderr, "nuinui: the display could not start; close the window to end\n");
    while (WindowPumpIdle()) {
    }
    ddQuit();
}

uint8_t KeysForTick(ScriptCursor* cursor) {
    if (run->hasScript) return cursor->KeysAt(run->tick);
    if (run->options.autopilot) return AutopilotKeys();
    return run->options.headless ? 0 : ReadKeyboard();
}

// One tick, as the frame loop calls it: the keys, the record, the game's tick, the sound after
// the first frame, the end after --frames. False when the run ends.
bool TickLoop(void* context) {
    auto* cursor = static_cast<ScriptCursor*>(context);
    ++run->tick;
    run->keys = KeysForTick(cursor);
    RecordKeys();
    if (RunTick(run->keys) == TickResult::Quit) return false;
    if (!run->options.headless && run->tick == 1) SoundOpen();
    if (run->options.frames != 0 && run->tick >= run->options.frames) {
        ddQuit();
        return false;
    }
    return true;
}

void WriteRecordSeed() {
    if (run->record) std::fprintf(run->record.get(), "seed %llu\n", static_cast<unsigned long long>(run->seed));
}

int Play(Run* r) {
    const int32_t window = OpenPlatform(r->options);
    if (window < 0) return kExitCannotStart;
    ddEnableBlitLog(static_cast<bool>(r->trace));
    SetAfterFlipHook(AfterFlip);
    WriteRecordSeed();
    if (Startup(r->seed, window)) {
        ScriptCursor cursor(r->script);
        r->tick = 0;
        if (RunFrameLoop(r->options.fps, TickLoop, &cursor) == LoopEnd::WindowClosed) ddQuit();
    } else {
        IdleUntilClosed();
    }
    ClosePlatform();
    return kExitOk;
}

}  // namespace

int RunProgram(int argc, const char* const* argv) {
    ResetGameMemory();
    ResetAutopilot();
    Run r;
    run = &r;
    std::string error;
    if (!ParseOptions(argc, argv, &r.options, &error)) return BadInput(error);
    if (r.options.help) {
        std::fputs(HelpText(), stdout);
        return kExitOk;
    }
    if (r.options.version) {
        std::printf("nuinui %s\n%s\n", NUI_VERSION, WindowDescribe().c_str());
        return kExitOk;
    }
    if (!PrepareFiles(&r, &error) || !EnterDataDir(r.options, &error)) return BadInput(error);
    r.seed = ChooseSeed(r);
    SetAutopilotDifficulty(static_cast<int16_t>(r.options.autopilotDifficulty));
    const int status = Play(&r);
    run = nullptr;
    return status;
}
