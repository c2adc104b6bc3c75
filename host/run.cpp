#include "host/run.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "entities/random.h"
#include "host/autopilot.h"
#include "host/data_files.h"
#include "host/fatal_screen.h"
#include "render/display.h"
#include "game/frame.h"
#include "host/input_script.h"
#include "host/options.h"
#include "host/trace.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/screenshot.h"
#include "platform/signals.h"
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

// The data files the folder lacks, each with why: "\"天使.bmp\" (file not found)".
std::vector<std::string> MissingDataFiles(const std::string& dir) {
    std::vector<std::string> missing;
    const auto check = [&](const char* name) {
        const std::string reason = UnreadableFileReason(dir + "/" + name);
        if (!reason.empty()) missing.push_back("\"" + std::string(name) + "\" (" + reason + ")");
    };
    for (const char* name : kDataPictures) check(name);
    for (const char* name : kDataSounds) check(name);
    return missing;
}

constexpr size_t kDataFileCount = kDataPictures.size() + kDataSounds.size();

// The folders that may hold the data, in the order they are searched: --data alone, else the
// assets folder next to the program (a build tree), the data folder of an installation wherever
// it was installed (share/nuinui beside the program's bin/), the data folder it was built for,
// and the current folder.
std::vector<std::string> DataFolderCandidates(const Options& o) {
    if (!o.dataDir.empty()) return {AbsolutePath(o.dataDir)};
    std::vector<std::string> candidates;
    const std::string programDir = ExecutableDir();
    for (const std::string& dir : {programDir.empty() ? "" : programDir + "/assets",
                                   programDir.empty() ? "" : programDir + "/../share/nuinui",
                                   std::string(NUI_INSTALL_DATA_DIR), CurrentDir()}) {
        if (dir.empty()) continue;
        const std::string absolute = AbsolutePath(dir);
        if (std::find(candidates.begin(), candidates.end(), absolute) == candidates.end()) {
            candidates.push_back(absolute);
        }
    }
    return candidates;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// Why no folder can be the data folder: the files lacking from the first folder that holds
// any of them, and every folder searched.
std::string DataFolderProblem(const std::vector<std::string>& candidates) {
    const std::string searched = "\nfolders searched: " + Joined(candidates);
    for (const std::string& dir : candidates) {
        const std::vector<std::string> missing = MissingDataFiles(dir);
        if (missing.size() < kDataFileCount) {
            return "the game's data is incomplete: the folder " + dir + " lacks " +
                   Joined(missing) + searched;
        }
    }
    return "no folder holds the game's pictures and sounds (\"" + std::string(kDataPictures[0]) +
           "\" and the others)" + searched;
}

// Sets the data folder to the first candidate that holds every picture and sound. A --data
// that is no folder is a bad command line (false); a data folder that cannot be found ends the
// program with status 1, before anything opens, naming what is missing and where it was looked
// for. The files are only checked here: each is read when the game first uses it.
bool EnterDataDir(const Options& o, std::string* error) {
    if (!o.dataDir.empty() && !IsFolder(o.dataDir)) {
        *error = "--data: \"" + o.dataDir + "\" is not a folder";
        return false;
    }
    const std::vector<std::string> candidates = DataFolderCandidates(o);
    for (const std::string& dir : candidates) {
        if (MissingDataFiles(dir).empty()) {
            SetDataFolder(dir);
            return true;
        }
    }
    FatalError(DataFolderProblem(candidates), kExitCannotStart);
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
    if (!CanvasOpenFont(&error)) FatalError(error, kExitCannotStart);
    if (o.headless) return 0;
    WindowSettings settings;
    settings.scale = o.scale;
    settings.fullscreen = o.fullscreen;
    settings.fps = o.fps;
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
    if (run->options.autopilot) return AutopilotKeys();
    return run->options.headless ? 0 : ReadKeyboard();
}

void TickLoop() {
    ScriptCursor cursor(run->script);
    const bool windowed = !run->options.headless;
    for (run->tick = 1;; ++run->tick) {
        if (windowed && !WindowWaitForTick()) {
            ddQuit();  // the window was closed
            return;
        }
        run->keys = KeysForTick(&cursor);
        RecordKeys();
        if (RunTick(run->keys) == TickResult::Quit) return;
        if (windowed && run->tick == 1) SoundOpen();
        if (StopRequested() || (run->options.frames != 0 && run->tick >= run->options.frames)) {
            ddQuit();
            return;
        }
    }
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
        TickLoop();
    } else {
        IdleUntilClosed();
    }
    ClosePlatform();
    return kExitOk;
}

}  // namespace

int RunProgram(int argc, const char* const* argv) {
    InstallStopSignals();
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
    InstallFatalScreen(r.options);
    if (!PrepareFiles(&r, &error) || !EnterDataDir(r.options, &error)) return BadInput(error);
    r.seed = ChooseSeed(r);
    SetAutopilotDifficulty(static_cast<int16_t>(r.options.autopilotDifficulty));
    const int status = Play(&r);
    run = nullptr;
    return status;
}
