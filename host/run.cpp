#include "host/run.h"

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/world.h"
#include "host/autopilot.h"
#include "host/control_hints.h"
#include "host/data_folder.h"
#include "host/fatal_screen.h"
#include "host/headless.h"
#include "render/display.h"
#include "game/frame.h"
#include "host/input_script.h"
#include "host/kept_runs.h"
#include "host/settings_file.h"
#include "host/command_line.h"
#include "host/options_screen.h"
#include "host/outputs.h"
#include "host/pause_label.h"
#include "host/printable.h"
#include "host/run_viewer.h"
#include "host/trace.h"
#include "host/verify.h"
#include "platform/files.h"
#include "platform/controls.h"
#include "platform/loop.h"
#include "platform/run_store.h"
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
constexpr int kExitBadClaim = 1;  // --verify: a claim of the file does not hold

// Everything the tick loop and the after-flip step need.
struct Run {
    CommandLine options;
    InputScript script;
    bool hasScript = false;
    uint64_t seed = 0;
    Output trace;
    Output record;
    bool screenshotFailed = false;
    int64_t tick = 0;
    uint8_t keys = 0;
    uint8_t recordedKeys = 0;
    SettingsFile settings;     // the player's, as kept
    PlayerOptions inEffect;   // ...with the command line's over them
    std::vector<Claim> claims;  // --verify: the claims of the file
    GameLog games;              // --verify: the games played
    FrameHandoff handoff;       // the window's presenter (none when headless), then AfterFlip
    WindowPlace openedAt;       // where the window opened
    bool openedAfterFirstFrame = false;  // the sound and the pads
};

Run* run = nullptr;
// The world the run plays and the list of its tick, in static storage: the list is too large
// for the stack.
World gameWorld{};
FrameList tickFrame{};

int EndWith(int status, const std::string& message) {
    PrintMessage(message);
    return status;
}

int BadInput(const std::string& message) { return EndWith(kExitBadInput, message); }

// What the start-up steps give back: go on, or end the program with this status.
constexpr int kGoOn = -1;

std::string Shown(const std::string& text) { return Printable(text, text.size()); }

// --help and --version: the text on standard output, checked to its end.
int PrintAndEnd(const std::string& text) {
    Output out = StandardOutput();
    return WriteOutput(&out, text) ? kExitOk : kExitCannotWrite;
}

// A script recorded by another version may play differently: it still plays, with a warning
// that shows the version named as any other value from outside, cut short.
void WarnOfAnotherRecorder(const InputScript& script, const std::string& path) {
    if (script.recordedBy.empty() || script.recordedBy == NUI_VERSION) return;
    PrintMessage("warning: " + QuotedPath(path) + " was recorded by nuinui " +
                 Printable(script.recordedBy) + " and this is nuinui " NUI_VERSION "; its trace may differ");
}

// --verify: a run made by another version may play differently, so its claims cannot be
// checked here; each claim must read as one.
int ReadClaims(Run* r, const std::string& path) {
    const InputScript& script = r->script;
    if (!script.recordedBy.empty() && script.recordedBy != NUI_VERSION) {
        return BadInput("--verify: " + QuotedPath(path) + " was made by nuinui " + Shown(script.recordedBy) +
                        " and this is nuinui " NUI_VERSION "; its games may play differently here, "
                        "so its claims cannot be checked (verify it with nuinui " +
                        Shown(script.recordedBy) + ")");
    }
    if (!script.seed) {
        return BadInput("--verify: " + QuotedPath(path) + " has no seed line, so its games cannot be played again");
    }
    for (const ClaimLine& line : script.claims) {
        Claim claim;
        std::string error;
        if (!ParseClaim(line.text, &claim, &error)) {
            return BadInput(Printable(path, path.size()) + ":" + std::to_string(line.line) + ": " + error);
        }
        r->claims.push_back(claim);
    }
    r->hasScript = true;
    return kGoOn;
}

// Reads the input script. A stop signal while it waits for the script (a FIFO nobody writes)
// ends the program as a stop signal would have ended the run.
int ReadScript(Run* r) {
    const std::string& path = r->options.inputPath;
    const std::string option = r->options.verify ? "--verify" : "--input";
    std::string text, reason;
    const FileResult read = ReadWholeFile(path, kLargestScript, &text, &reason);
    if (read == FileResult::Stopped) return kExitOk;
    if (read == FileResult::Failed) {
        return BadInput(option + ": cannot read " + QuotedPath(path) + ": " + Shown(reason));
    }
    std::string error;
    if (!ParseInputScript(text, path, &r->script, &error)) return BadInput(error);
    if (!r->script.cutLine.empty()) PrintMessage("warning: " + r->script.cutLine);
    if (r->options.verify) return ReadClaims(r, path);
    WarnOfAnotherRecorder(r->script, path);
    if (!r->script.seed && !r->options.seed) {
        PrintMessage("warning: " + QuotedPath(path) + " has no seed line; the seed comes from the clock");
    }
    r->hasScript = true;
    return kGoOn;
}

// The run named on the command line, read before anything opens: one that cannot be watched
// is a bad command line.
int ReadRunToWatch(const std::string& path) {
    std::string error;
    return ReadRunForViewer(path, &error) ? kGoOn : BadInput(error);
}

// Every file the run writes, and every file it reads that an output could destroy: the input
// script, the pictures and sounds, the font.
std::vector<NamedFile> FilesOfTheRun(const CommandLine& o) {
    std::vector<NamedFile> files;
    if (!o.inputPath.empty()) files.push_back({o.verify ? "--verify" : "--input", o.inputPath, false});
    if (!o.tracePath.empty()) files.push_back({"--trace", o.tracePath, true});
    if (!o.recordPath.empty()) files.push_back({"--record", o.recordPath, true});
    for (const ScreenshotRequest& s : o.screenshots) files.push_back({"--screenshot", s.path, true});
    for (const std::string& path : DataFilePaths()) files.push_back({"the data file", path, false});
    const std::string& font = CanvasFacePath();
    if (!font.empty()) files.push_back({"the font", font, false});
    const SettingsPlace settings = PlaceOfSettings(o);
    if (settings.kind == SettingsPlace::Kind::File) {
        files.push_back({o.configPath.empty() ? "the settings" : "--config", settings.path, true, true});
    }
    return files;
}

// The data folder, each of its pictures and sounds decoded, and the font: a failure ends the
// program (status 1) before anything is opened.
int LoadData(const CommandLine& o) {
    std::string error;
    if (!ChooseDataFolder(o, &error)) return BadInput(error);
    LoadDataFiles();
    CanvasRememberFaceIn(FaceChoicePlace(o));
    if (!CanvasOpenFont(&error)) {
        const std::string& face = CanvasFacePath();
        FatalError(Shown(error) + (face.empty() ? "" : " (the face " + QuotedPath(face) + ")"),
                   kExitCannotStart);
    }
    return kGoOn;
}

// No output may destroy a file of the run, and each must have a place it can be made in.
int CheckOutputs(const CommandLine& o) {
    const std::vector<NamedFile> files = FilesOfTheRun(o);
    const std::string shared = FindSharedOutput(files);
    if (!shared.empty()) return BadInput(shared);
    const std::string unwritable = FindUnwritableOutput(files);
    if (!unwritable.empty()) return EndWith(kExitCannotWrite, unwritable);
    return kGoOn;
}

// Opens the trace and record, and only once both are open (and locked) cuts them to nothing:
// an output that cannot be opened leaves the others as they were, and takes away what was made.
// Relative paths mean the folder the program was started in.
int OpenOutputs(Run* r) {
    const CommandLine& o = r->options;
    const struct {
        const char* option;
        const std::string& path;
        Output* out;
    } outputs[] = {{"--trace", o.tracePath, &r->trace}, {"--record", o.recordPath, &r->record}};
    std::string error;
    FileResult opened = FileResult::Done;
    for (const auto& output : outputs) {
        if (output.path.empty()) continue;
        opened = OpenOutput(output.option, output.path, output.out, &error);
        if (opened != FileResult::Done) break;
    }
    for (const auto& output : outputs) {
        if (opened == FileResult::Done && *output.out && !StartOutput(output.out, &error)) {
            opened = FileResult::Failed;
        }
    }
    if (opened == FileResult::Done) return kGoOn;
    DiscardOutput(&r->trace);
    DiscardOutput(&r->record);
    return opened == FileResult::Stopped ? kExitOk : EndWith(kExitCannotWrite, error);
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

// A screenshot asked of standard output ("-", /dev/stdout) goes there as a stream: there is no
// file beside which it could be written and renamed into place.
bool WriteScreenshotToStandardOutput() {
    std::vector<uint8_t> png;
    std::string error;
    Output out = StandardOutput();
    if (!EncodeScreenshot(BackBuffer(), kScreenWidth, kScreenHeight, &png, &error)) {
        ReportWriteFailure(out.name, error);
        return false;
    }
    return WriteOutput(&out, std::string(png.begin(), png.end()));
}

void SaveRequestedScreenshots() {
    for (const ScreenshotRequest& s : run->options.screenshots) {
        if (s.tick != run->tick) continue;
        std::string error;
        if (NamesStandardOutput(s.path)) {
            if (!WriteScreenshotToStandardOutput()) run->screenshotFailed = true;
        } else if (!SavePng(s.path.c_str(), BackBuffer(), kScreenWidth, kScreenHeight, &error)) {
            ReportWriteFailure("--screenshot " + QuotedPath(s.path), error);
            run->screenshotFailed = true;
        }
    }
}

void AfterFlip(const World& world, const FrameList& frame) {
    if (run->options.verify) NoteDrawnTick(&run->games, run->tick, world);
    NoteKeptRunDrawnTick(run->tick, world);
    if (run->trace) {
        WriteTraceLine(&run->trace.pending, run->tick, run->keys, world, frame);
        // Whole lines only, so a trace can be followed while the game runs.
        FlushOutput(&run->trace);
    }
    SaveRequestedScreenshots();
    EndAfterThisTickIfAnOutputFailed();
}

// F12: the frame on show, saved under a new name in the pictures folder, and said so in the
// title.
void SaveScreenshotOnKey(const uint16_t* frame) {
    if (frame == nullptr) return;
    std::string path, failure;
    if (SaveNewScreenshot(frame, kFrameWidth, kFrameHeight, &path, &failure)) {
        WindowShowTitleNote("screenshot saved: " + Shown(SystemFormOfPath(path)));
    } else {
        WindowShowTitleNote("screenshot failed: " + Shown(failure));
    }
}

// Why no window opened, with the displays that were tried.
std::string NoDisplay(const std::string& reason) {
    std::string tried;
    bool anySet = false;
    const std::vector<DisplayVariable> variables = WindowDisplayVariables();
    for (const DisplayVariable& v : variables) {
        if (v.value.empty()) continue;
        tried += (anySet ? ", " : "; tried the display ") + QuotedPath(v.value) + " (" + v.name + ")";
        anySet = true;
    }
    if (!variables.empty() && !anySet) {
        tried = " (";
        for (size_t n = 0; n < variables.size(); ++n) {
            tried += (n == 0 ? "" : n + 1 == variables.size() ? " and " : ", ") + variables[n].name;
        }
        tried += variables.size() == 1 ? " is not set)" : " are not set)";
    }
    return "no display: " + Shown(reason) + tried;
}

// A scale too large for the desktop was lowered: said so, naming what asked for it (--scale, or
// the settings file's line).
void NoteLoweredScale() {
    const WindowFit fit = WindowChosenFit();
    if (!fit.lowered) return;
    PrintMessage(DescribeScaleSource(run->settings, run->options) + " does not fit the desktop (" +
                 std::to_string(fit.desktopWidth) + " x " + std::to_string(fit.desktopHeight) +
                 "); the window is scaled " + std::to_string(fit.scale) + " times instead");
}

// Opens the window, or the headless platform; the frames go to the window's presenter. False
// after printing why nothing can start. The sound and the pads are opened after the first frame
// is shown: finding the sound device can take a tenth of a second, and nothing is heard before
// the stage.
bool OpenPlatform(const CommandLine& o) {
    if (o.headless) return true;
    WindowSettings settings;
    settings.scale = run->inEffect.scale;
    settings.fullscreen = run->inEffect.fullscreen;
    // --scale sizes the window afresh for its run.
    if (o.scale == 0) {
        const PlayerOptions& s = run->inEffect;
        settings.place = WindowPlace{s.left, s.top, s.width, s.height};
    }
    std::string error;
    if (!WindowOpen(settings, &error)) {
        PrintMessage(NoDisplay(error));
        return false;
    }
    NoteLoweredScale();
    run->openedAt = WindowCurrentPlace();
    run->handoff.present = WindowPresentFrame;
    return true;
}

void OpenSound() {
    std::string reason;
    if (!SoundOpen(&reason)) PrintMessage("no audio device: " + Shown(reason) + "; the game runs silently");
}

// Once the first frame is shown: the sound, and the game pads, whose start (SDL's pad subsystem
// and its list of devices) the first frame need not wait for.
void OpenAfterFirstFrame() {
    if (run->openedAfterFirstFrame) return;
    run->openedAfterFirstFrame = true;
    OpenSound();
    OpenGamePads();
}

void ClosePlatform() {
    SoundClose();
    CanvasCloseFont();
    WindowClose();
}

// The tick of the script's last key line; 0 when it has none.
int64_t LastKeyTick(const InputScript& script) {
    return script.changes.empty() ? 0 : script.changes.back().tick;
}

// --verify plays the file to its last key line, then on with no key held until no game is in
// progress, for at most kVerifyTicksAfterTheKeys ticks more.
bool VerifiedToItsEnd() {
    const int64_t last = LastKeyTick(run->script);
    if (run->tick < last) return false;
    return !run->games.inGame || run->tick >= last + kVerifyTicksAfterTheKeys;
}

uint8_t KeysForTick(ScriptCursor* cursor) {
    if (run->options.verify && run->tick > LastKeyTick(run->script)) return 0;
    if (run->hasScript) return cursor->KeysAt(run->tick);
    if (run->options.autopilot) return AutopilotKeys(gameWorld);
    return run->options.headless ? 0 : ReadPlayerKeys();
}

// A run asked for (the records page, a file dropped onto the window) opens over the game in
// progress, or in place of the run watched; one that cannot be watched is said so, and the game
// or the run watched goes on.
bool OpenRequestedRun() {
    std::string path;
    if (!TakeRunViewerRequest(&path)) return false;
    std::string error;
    if (!ReadRunForViewer(path, &error)) {
        PrintMessage(error);
        WindowShowTitleNote(error);
        return false;
    }
    OpenRunViewer(run->options.fps);
    return true;
}

// A run watched from the command line is the whole program: leaving it ends it.
bool WatchingAlone() { return !run->options.watchPath.empty(); }

// A tick of the loop while a run is watched again: the viewer's, none of the game's. Leaving the
// viewer gives the loop back to the game in progress, as it was but paused (or ends the
// program).
bool WatchTick() {
    OpenRequestedRun();
    const bool goesOn = RunViewerTick();
    if (!run->options.headless) OpenAfterFirstFrame();
    if (goesOn && !StopRequested()) return true;
    CloseRunViewer();
    if (WatchingAlone() || StopRequested()) {
        FreeAllSurfaces();
        return false;
    }
    // The player comes back to the game paused, to take it up when ready.
    WindowPauseGame();
    return true;
}

// One tick, as the frame loop calls it: the keys, the record, the game's tick, the sound after
// the first frame, the end after --frames or a stop signal. False when the run ends.
bool TickLoop(void* context) {
    if (RunViewerIsOpen() || OpenRequestedRun()) return WatchTick();
    auto* cursor = static_cast<ScriptCursor*>(context);
    ++run->tick;
    run->keys = KeysForTick(cursor);
    FollowPlayersControls();
    RecordKeys();
    if (RunTick(gameWorld, run->keys, tickFrame, run->handoff) == TickResult::Quit) return false;
    TellTouchControlsCtrlQuits(gameWorld.screen == Screen::Title);
    if (run->options.verify) NoteTickEnd(&run->games, gameWorld);
    NoteKeptRunTickEnd(run->tick, run->keys, gameWorld);
    if (!run->options.headless && run->tick == 1) OpenAfterFirstFrame();
    if (StopRequested() || (run->options.frames != 0 && run->tick >= run->options.frames) ||
        (run->options.verify && VerifiedToItsEnd())) {
        FreeAllSurfaces();
        return false;
    }
    return true;
}

// The record's head: which program made it, then the seed.
void WriteRecordHead() {
    if (!run->record) return;
    WriteOutput(&run->record, RecorderLine(NUI_VERSION));
    WriteOutput(&run->record, "seed " + std::to_string(run->seed) + "\n");
}

// The player's settings: read from where they are kept (nowhere for a run nobody may be
// watching), the command line's over them, applied before the window opens. Reading writes
// nothing: what the reading found is said, and a broken file mended, only once the run starts.
void TakePlayerOptions(Run* r) {
    r->settings = ReadSettingsFile(PlaceOfSettings(r->options), !r->options.configPath.empty());
    r->inEffect = SettingsInEffect(r->settings.kept, r->options);
    ApplyPlayerOptions(r->inEffect, r->settings.place);
}

// A window the player moved or resized (or sized on the options screen) opens there next time;
// one left where it opened changes nothing in the settings.
void KeepWindowPlace(Run* r) {
    const WindowPlace place = WindowCurrentPlace();
    if (place.width == 0 || place == r->openedAt) return;
    PlayerOptions& kept = r->settings.kept;
    kept.left = place.left;
    kept.top = place.top;
    kept.width = place.width;
    kept.height = place.height;
    SaveSettingsFile(&r->settings);
}

// The game's ticks, from the first to the end of the run.
int Play(Run* r) {
    WriteRecordHead();
    StartGameAfresh(gameWorld, tickFrame, r->seed);
    r->handoff.afterFlip = AfterFlip;
    InstallOptionsScreen(&r->settings, r->inEffect);
    if (WatchingAlone()) OpenRunViewer(r->options.fps);
    ScriptCursor cursor(r->script);
    r->tick = 0;
    if (RunFrameLoop(r->options.fps, TickLoop, &cursor) == LoopEnd::WindowClosed) {
        FreeAllSurfaces();
    }
    KeepWindowPlace(r);
    ClosePlatform();
    return kExitOk;
}

// Everything the run needs, in an order that opens nothing before the run can start: the input
// script, the data folder with every picture and sound, the font, the outputs' names and places,
// the display; then the trace and the record; then the settings file's warnings and mend. A run
// that ends before its first tick leaves every file as it was.
int StartAndPlay(Run* r) {
    const CommandLine& o = r->options;
    if (o.headless) UseHeadlessDevices();
    // Set before any window opens, the error screen's included.
    WindowOnScreenshotKey(SaveScreenshotOnKey);
    WindowOnPause(DrawPauseLabel);
    // A run dropped onto the window, or handed over by the page (a shared link, a dropped file).
    WindowOnDroppedFile(RequestRunViewer);
    OnRunHandedOver(RequestRunViewer);
    int status = o.inputPath.empty() ? kGoOn : ReadScript(r);
    if (status == kGoOn && WatchingAlone()) status = ReadRunToWatch(o.watchPath);
    if (status == kGoOn) status = LoadData(o);
    if (status == kGoOn) status = CheckOutputs(o);
    if (status != kGoOn) return status;
    if (!OpenPlatform(o)) return kExitCannotStart;
    status = OpenOutputs(r);
    if (status != kGoOn) {
        ClosePlatform();
        return status;
    }
    SettleSettingsFile(&r->settings);
    r->seed = ChooseSeed(*r);
    // Watching a run plays no game of the player's: nothing to keep.
    StartKeptRuns(WatchingAlone() ? "" : KeptRunsPlace(o), r->seed);
    CanvasKeepFaceChoice();
    const int played = Play(r);
    EndKeptRuns();
    return played;
}

// --verify's report: a line per game on standard output, and each claim that does not hold on
// standard error. Status 1 when a claim does not hold.
int ReportVerification(Run* r) {
    EndGameLog(&r->games);
    std::string lines;
    for (size_t n = 0; n < r->games.games.size(); ++n) lines += PlayedGameLine(n + 1, r->games.games[n]);
    Output out = StandardOutput();
    if (!WriteOutput(&out, lines)) return kExitCannotWrite;
    const std::vector<std::string> failed = FailedClaims(r->claims, r->games);
    for (const std::string& message : failed) PrintMessage(message);
    return failed.empty() ? kExitOk : kExitBadClaim;
}

}  // namespace

int RunProgram(int argc, const char* const* argv) {
    // First, so that no write (to a standard stream taken by a pipe nobody reads) ends the
    // program unseen.
    InstallStopSignals();
    ReopenClosedStandardStreams();
    SetStartFolder(CurrentDir());
    ResetGameMemory(gameWorld, tickFrame);
    ResetAutopilot();
    Run r;
    run = &r;
    std::string error;
    if (!ParseCommandLine(argc, argv, &r.options, &error)) return BadInput(error);
    if (r.options.help) return PrintAndEnd(HelpText());
    if (r.options.version) {
        return PrintAndEnd("nuinui " NUI_VERSION "\n" + WindowDescribe() + "\n");
    }
    // The error screen's words follow the language, the kept one or --lang, from the first
    // message on.
    TakePlayerOptions(&r);
    InstallFatalScreen(r.options);
    SetAutopilotDifficulty(static_cast<int16_t>(r.options.autopilotDifficulty));
    int status = StartAndPlay(&r);
    if (r.options.verify && status == kExitOk) {
        status = StopRequested() ? EndWith(kExitBadClaim, "--verify: stopped before the end of the run; its claims were not checked")
                                 : ReportVerification(&r);
    }
    const bool written = CloseOutputs(&r);
    run = nullptr;
    return written ? status : kExitCannotWrite;
}
