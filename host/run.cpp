#include "host/run.h"

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "entities/random.h"
#include "entities/world.h"
#include "host/autopilot.h"
#include "host/data_folder.h"
#include "host/fatal_screen.h"
#include "render/display.h"
#include "game/frame.h"
#include "host/input_script.h"
#include "host/options.h"
#include "host/outputs.h"
#include "host/trace.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/loop.h"
#include "platform/screenshot.h"
#include "platform/signals.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text_canvas.h"
#include "platform/window.h"
#include "presentation/frame_list.h"

#ifndef NUI_VERSION
#define NUI_VERSION "0"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCannotStart = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitCannotWrite = 3;
constexpr size_t kReadBlock = 64 * 1024;
// Far more than hours of play; a bound so that /dev/zero given as a script cannot eat memory.
constexpr size_t kLargestScript = size_t{64} << 20;

// Everything the tick loop and the after-flip hook need.
struct Run {
    Options options;
    InputScript script;
    bool hasScript = false;
    uint64_t seed = 0;
    Output trace;
    Output record;
    bool screenshotFailed = false;
    int64_t tick = 0;
    uint8_t keys = 0;
    uint8_t recordedKeys = 0;
};

Run* run = nullptr;
// The world the run plays and the list of its tick, in static storage: the list is too large
// for the stack.
World gameWorld{};
FrameList tickFrame{};

int EndWith(int status, const std::string& message) {
    std::fprintf(stderr, "nuinui: %s\n", message.c_str());
    return status;
}

int BadInput(const std::string& message) { return EndWith(kExitBadInput, message); }

// --help and --version: the text on standard output, checked to its end.
int PrintAndEnd(const std::string& text) {
    Output out;
    std::string error;
    OpenOutput("", "-", &out, &error);
    return WriteOutput(&out, text) ? kExitOk : kExitCannotWrite;
}

// A screenshot's path from where the program was started: "-" is a file of that name there,
// never standard output.
std::string Absolute(const std::string& path) {
    if (path.empty() || IsAbsolutePath(path)) return path;
    return CurrentDir() + "/" + path;
}

bool ReadWholeFile(const std::string& path, std::string* text, std::string* reason) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) {
        *reason = std::strerror(errno);
        return false;
    }
    char block[kReadBlock];
    size_t got = 0;
    while (text->size() <= kLargestScript && (got = std::fread(block, 1, sizeof block, file)) > 0) {
        text->append(block, got);
    }
    bool ok = !std::ferror(file);  // a folder opens, but reading it fails
    if (!ok) *reason = std::strerror(errno);
    if (ok && text->size() > kLargestScript) {
        ok = false;
        *reason = "larger than " + std::to_string(kLargestScript >> 20) + " MiB";
    }
    std::fclose(file);
    return ok;
}

bool ReadScript(Run* r, std::string* error) {
    const std::string& path = r->options.inputPath;
    std::string text, reason;
    if (!ReadWholeFile(path, &text, &reason)) {
        *error = "--input: cannot read " + QuotedPath(path) + ": " + reason;
        return false;
    }
    if (!ParseInputScript(text, path, &r->script, error)) return false;
    if (!r->script.cutLine.empty()) {
        std::fprintf(stderr, "nuinui: warning: %s\n", r->script.cutLine.c_str());
    }
    if (!r->script.seed && !r->options.seed) {
        std::fprintf(stderr, "nuinui: warning: %s has no seed line; the seed comes from the clock\n",
                     QuotedPath(path).c_str());
    }
    r->hasScript = true;
    return true;
}

// Every file the run reads or writes, so that no output destroys another file of the run.
std::vector<NamedFile> FilesOfTheRun(const Options& o) {
    std::vector<NamedFile> files;
    if (!o.inputPath.empty()) files.push_back({"--input", o.inputPath, false});
    if (!o.tracePath.empty()) files.push_back({"--trace", o.tracePath, true});
    if (!o.recordPath.empty()) files.push_back({"--record", o.recordPath, true});
    for (const ScreenshotRequest& s : o.screenshots) files.push_back({"--screenshot", s.path, true});
    return files;
}

// Reads the input script and checks that no output would destroy another file of the run.
bool PrepareFiles(Run* r, std::string* error) {
    if (!r->options.inputPath.empty() && !ReadScript(r, error)) return false;
    for (ScreenshotRequest& s : r->options.screenshots) s.path = Absolute(s.path);
    *error = FindSharedOutput(FilesOfTheRun(r->options));
    return error->empty();
}

// Opens the trace and record files; relative paths mean the folder the program was started in.
bool OpenOutputs(Run* r, std::string* error) {
    const Options& o = r->options;
    if (!o.tracePath.empty() && !OpenOutput("--trace", o.tracePath, &r->trace, error)) return false;
    return o.recordPath.empty() || OpenOutput("--record", o.recordPath, &r->record, error);
}

uint64_t ChooseSeed(const Run& r) {
    if (r.options.seed) return *r.options.seed;
    if (r.script.seed) return *r.script.seed;
    return ClockSeed();
}

bool OutputFailed(const Run& r) {
    return r.trace.failed || r.record.failed || r.screenshotFailed;
}

// Closes the trace and record; false when any output of the run failed.
bool CloseOutputs(Run* r) {
    const bool traceClosed = CloseOutput(&r->trace);
    const bool recordClosed = CloseOutput(&r->record);
    return traceClosed && recordClosed && !OutputFailed(*r);
}

// After a failed write the run ends with the tick it was writing: the loop stops once the tick
// reaches the frame limit.
void EndAfterThisTickIfAnOutputFailed() {
    if (OutputFailed(*run)) run->options.frames = run->tick;
}

// One line a key change, on disk as it happens, so that a killed run keeps its record.
void RecordKeys() {
    if (!run->record) return;
    if (run->tick != 1 && run->keys == run->recordedKeys) return;
    WriteOutput(&run->record, std::to_string(run->tick) + " " + KeysToScriptText(run->keys) + "\n");
    run->recordedKeys = run->keys;
    EndAfterThisTickIfAnOutputFailed();
}

void SaveRequestedScreenshots() {
    for (const ScreenshotRequest& s : run->options.screenshots) {
        if (s.tick != run->tick) continue;
        std::string error;
        if (!SavePng(s.path.c_str(), ddBackBuffer(), kScreenWidth, kScreenHeight, &error)) {
            ReportWriteFailure("--screenshot " + QuotedPath(s.path), error);
            run->screenshotFailed = true;
        }
    }
}

void AfterFlip(const World& world, const FrameList& frame) {
    if (run->trace) {
        WriteTraceLine(run->trace.file.get(), run->tick, run->keys, world, frame);
        // Whole lines only, so a trace can be followed while the game runs.
        FlushOutput(&run->trace);
    }
    SaveRequestedScreenshots();
    EndAfterThisTickIfAnOutputFailed();
}

// F12: the frame on show, saved in the pictures folder, and said so in the title.
void SaveScreenshotOnKey(const uint16_t* frame) {
    if (frame == nullptr) return;
    const std::string path = NextScreenshotPath();
    std::string failure;
    if (SavePng(path.c_str(), frame, kFrameWidth, kFrameHeight, &failure)) {
        WindowShowTitleNote("screenshot saved: " + path);
    } else {
        WindowShowTitleNote("screenshot failed: " + failure);
    }
}

// Opens the window or the headless platform and the font. Returns the window handle for the
// display (0 when headless), or -1 after printing why nothing can start. The sound is opened
// after the first frame is shown: finding the sound device can take a tenth of a second, and
// nothing is heard before the stage.
int32_t OpenPlatform(const Options& o) {
    if (o.headless) {
        HeadlessOpen();
    }
    // Set before any window opens, the error screen's included.
    WindowOnScreenshotKey(SaveScreenshotOnKey);
    std::string error;
    if (!CanvasOpenFont(&error)) FatalError(error, kExitCannotStart);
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
    while (WindowPumpIdle() && !StopRequested()) {
    }
    ddQuit();
}

uint8_t KeysForTick(ScriptCursor* cursor) {
    if (run->hasScript) return cursor->KeysAt(run->tick);
    if (run->options.autopilot) return AutopilotKeys(gameWorld);
    return run->options.headless ? 0 : ReadKeyboard();
}

// One tick, as the frame loop calls it: the keys, the record, the game's tick, the sound after
// the first frame, the end after --frames or a stop signal. False when the run ends.
bool TickLoop(void* context) {
    auto* cursor = static_cast<ScriptCursor*>(context);
    ++run->tick;
    run->keys = KeysForTick(cursor);
    RecordKeys();
    if (RunTick(gameWorld, run->keys, tickFrame) == TickResult::Quit) return false;
    if (!run->options.headless && run->tick == 1) SoundOpen();
    if (StopRequested() || (run->options.frames != 0 && run->tick >= run->options.frames)) {
        ddQuit();
        return false;
    }
    return true;
}

void WriteRecordSeed() {
    if (run->record) WriteOutput(&run->record, "seed " + std::to_string(run->seed) + "\n");
}

int Play(Run* r) {
    const int32_t window = OpenPlatform(r->options);
    if (window < 0) return kExitCannotStart;
    SetAfterFlipHook(AfterFlip);
    WriteRecordSeed();
    if (Startup(gameWorld, tickFrame, r->seed, window)) {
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
    SetStartFolder(CurrentDir());
    InstallStopSignals();
    ResetGameMemory(gameWorld, tickFrame);
    ResetAutopilot();
    Run r;
    run = &r;
    std::string error;
    if (!ParseOptions(argc, argv, &r.options, &error)) return BadInput(error);
    if (r.options.help) return PrintAndEnd(HelpText());
    if (r.options.version) {
        return PrintAndEnd("nuinui " NUI_VERSION "\n" + WindowDescribe() + "\n");
    }
    InstallFatalScreen(r.options);
    if (!PrepareFiles(&r, &error)) return BadInput(error);
    if (!OpenOutputs(&r, &error)) return EndWith(kExitCannotWrite, error);
    if (!EnterDataDir(r.options, &error)) return BadInput(error);
    r.seed = ChooseSeed(r);
    SetLanguage(r.options.language);
    SetAutopilotDifficulty(static_cast<int16_t>(r.options.autopilotDifficulty));
    const int status = Play(&r);
    const bool written = CloseOutputs(&r);
    run = nullptr;
    return written ? status : kExitCannotWrite;
}
