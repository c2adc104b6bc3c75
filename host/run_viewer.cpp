#include "host/run_viewer.h"

#include <algorithm>
#include <cstring>

#include "core/world.h"
#include "game/frame.h"
#include "host/headless.h"
#include "host/input_script.h"
#include "host/outputs.h"
#include "host/printable.h"
#include "host/run_viewer_bar.h"
#include "host/verify.h"
#include "platform/files.h"
#include "platform/system.h"
#include "presentation/frame_list.h"
#include "render/display.h"

#ifndef NUI_VERSION
#define NUI_VERSION "0"
#endif

namespace {

// A snapshot every five seconds of game time to start with; when the store is full, every
// other one is dropped and the spacing doubled, so a run of any length fits.
constexpr int64_t kSecondsBetweenSnapshots = 5;
constexpr int kMostSnapshots = 64;
// Left and Right move this far.
constexpr int64_t kSeekSeconds = 5;
constexpr int32_t kSpeeds[] = {1, 2, 4, 8};
constexpr int kSpeedCount = 4;
// Keys and clicks waiting for the next tick; a flood beyond it is dropped.
constexpr int kMostWaiting = 32;
constexpr int kFramePixels = kScreenWidth * kScreenHeight;

// The place in the run's key lines, as a snapshot keeps it.
struct KeyCursor {
    size_t next = 0;   // the first key line not reached
    uint8_t keys = 0;  // held since the last one reached
};

struct Snapshot {
    World world;
    FramePlayerState player;
    int64_t tick;
    KeyCursor cursor;
};

// A key, or a seek to a tick asked for by a click on the track.
struct Waiting {
    bool isKey = true;
    ViewerKey key = ViewerKey::kPlayPause;
    int64_t tick = 0;
};

struct Viewer {
    bool open = false;
    InputScript script;  // read before the viewer opens: no allocation while it runs
    std::string otherVersion;
    int32_t fps = 30;
    int64_t lastKeyTick = 0;
    int64_t tick = 0;
    int64_t last = 1;
    KeyCursor cursor;
    int snapshots = 0;
    int64_t spacing = 1;
    bool playing = true;
    int speed = 0;  // into kSpeeds
    Waiting waiting[kMostWaiting];
    int waitingCount = 0;
    bool left = false;
    ViewerBarState barDrawn;
    bool barShown = false;
    GameLog games;  // while the end is looked for
};

Viewer viewer;
// In static storage: too large for the stack.
Snapshot snapshots[kMostSnapshots];
World viewerWorld{};
FrameList viewerFrame{};
uint16_t shownFrame[kFramePixels];
// What played under the viewer, put back when it is left.
FramePlayerState playerUnder;
uint16_t frameUnder[kFramePixels];

std::string requestedPath;
bool requested = false;

uint8_t KeysAt(KeyCursor* cursor, int64_t tick) {
    const std::vector<KeyChange>& changes = viewer.script.changes;
    while (cursor->next < changes.size() && changes[cursor->next].tick <= tick) {
        cursor->keys = changes[cursor->next].keys;
        ++cursor->next;
    }
    return cursor->keys;
}

void KeepShownFrame(const uint16_t* pixels) { std::memcpy(shownFrame, pixels, sizeof shownFrame); }

void NoteDrawn(const World& drawn, const FrameList&) { NoteDrawnTick(&viewer.games, viewer.tick, drawn); }

// The next tick of the run, as --verify plays it: no key held after the last key line. `shown`:
// its frame is kept for the window; `noted`: the game log follows it.
TickResult PlayTick(bool shown, bool noted) {
    ++viewer.tick;
    const uint8_t keys = viewer.tick > viewer.lastKeyTick ? 0 : KeysAt(&viewer.cursor, viewer.tick);
    const FrameHandoff handoff{shown ? KeepShownFrame : nullptr, noted ? NoteDrawn : nullptr};
    return RunTick(viewerWorld, keys, viewerFrame, handoff);
}

void Store(Snapshot* snapshot) {
    snapshot->world = viewerWorld;
    SaveFramePlayer(&snapshot->player);
    snapshot->tick = viewer.tick;
    snapshot->cursor = viewer.cursor;
}

void Restore(const Snapshot& snapshot) {
    viewerWorld = snapshot.world;
    RestoreFramePlayer(snapshot.player);
    viewer.tick = snapshot.tick;
    viewer.cursor = snapshot.cursor;
    ClearFrameList(viewerFrame);
}

// Snapshots lie at whole multiples of the spacing, from tick 0.
void KeepSnapshotIfDue() {
    if (viewer.tick % viewer.spacing != 0) return;
    if (viewer.snapshots == kMostSnapshots) {
        for (int n = 0; 2 * n < kMostSnapshots; ++n) snapshots[n] = snapshots[2 * n];
        viewer.snapshots = kMostSnapshots / 2;
        viewer.spacing *= 2;
        if (viewer.tick % viewer.spacing != 0) return;
    }
    Store(&snapshots[viewer.snapshots++]);
}

// --verify's end: the last key line, then no key held until no game is in progress, for at most
// kVerifyTicksAfterTheKeys ticks more.
bool AtTheEnd() {
    if (viewer.tick < viewer.lastKeyTick) return false;
    return !viewer.games.inGame || viewer.tick >= viewer.lastKeyTick + kVerifyTicksAfterTheKeys;
}

// The whole run once, from its seed, silently and showing nothing: its last tick, and the
// snapshots along the way. A Ctrl that ended the program on the title ends the run there.
void PlayThroughOnce() {
    StartGameAfresh(viewerWorld, viewerFrame, viewer.script.seed.value_or(0));
    viewer.tick = 0;
    viewer.cursor = KeyCursor{};
    viewer.games = GameLog{};
    viewer.snapshots = 0;
    viewer.spacing = std::max<int64_t>(1, kSecondsBetweenSnapshots * viewer.fps);
    KeepSnapshotIfDue();
    for (;;) {
        const TickResult result = PlayTick(false, true);
        NoteTickEnd(&viewer.games, viewerWorld);
        if (result == TickResult::Quit || AtTheEnd()) break;
        KeepSnapshotIfDue();
    }
    viewer.last = std::max<int64_t>(viewer.tick, 1);
}

// Plays ticks up to `tick` (after the tick on show), the last one's frame kept.
void PlayUpTo(int64_t tick) {
    while (viewer.tick < tick) PlayTick(viewer.tick + 1 == tick, false);
}

void Seek(int64_t tick) {
    tick = std::clamp<int64_t>(tick, 1, viewer.last);
    if (tick == viewer.tick) return;
    // The last snapshot before the tick, unless the tick on show is nearer.
    const int index = static_cast<int>(std::min<int64_t>((tick - 1) / viewer.spacing, viewer.snapshots - 1));
    const Snapshot& from = snapshots[index];
    if (tick < viewer.tick || from.tick > viewer.tick) Restore(from);
    HearFrameSounds(false);
    PlayUpTo(tick);
    HearFrameSounds(true);
}

bool AtLastTick() { return viewer.tick >= viewer.last; }

void PlayOrPause() {
    if (!viewer.playing && AtLastTick()) Seek(1);
    viewer.playing = !viewer.playing;
}

void Step() {
    viewer.playing = false;
    Seek(viewer.tick + 1);
}

void SetSpeed(int speed) { viewer.speed = std::clamp(speed, 0, kSpeedCount - 1); }

int64_t SeekTicks() { return kSeekSeconds * viewer.fps; }

void ActOn(ViewerKey key) {
    switch (key) {
        case ViewerKey::kPlayPause: PlayOrPause(); break;
        case ViewerKey::kSpeed1: SetSpeed(0); break;
        case ViewerKey::kSpeed2: SetSpeed(1); break;
        case ViewerKey::kSpeed4: SetSpeed(2); break;
        case ViewerKey::kSpeed8: SetSpeed(3); break;
        case ViewerKey::kFaster: SetSpeed(viewer.speed + 1); break;
        case ViewerKey::kSlower: SetSpeed(viewer.speed - 1); break;
        case ViewerKey::kStep: Step(); break;
        case ViewerKey::kLeft: Seek(viewer.tick - SeekTicks()); break;
        case ViewerKey::kRight:
            if (viewer.playing) {
                Seek(viewer.tick + SeekTicks());
            } else {
                Step();
            }
            break;
        case ViewerKey::kHome: Seek(1); break;
        case ViewerKey::kEnd: Seek(viewer.last); break;
        case ViewerKey::kLeave: viewer.left = true; break;
    }
}

void ActOnWaiting() {
    for (int n = 0; n < viewer.waitingCount && !viewer.left; ++n) {
        const Waiting& w = viewer.waiting[n];
        if (w.isKey) {
            ActOn(w.key);
        } else {
            Seek(w.tick);
        }
    }
    viewer.waitingCount = 0;
}

// The viewer's speed: the game's sounds are heard at its own speed only.
void PlayAtSpeed() {
    if (!viewer.playing) return;
    const int32_t ticks = kSpeeds[viewer.speed];
    HearFrameSounds(ticks == 1);
    for (int32_t n = 0; n < ticks && !AtLastTick(); ++n) PlayTick(n + 1 == ticks || viewer.tick + 1 == viewer.last, false);
    HearFrameSounds(true);
    if (AtLastTick()) viewer.playing = false;
}

ViewerBarState BarState() {
    ViewerBarState state;
    state.playing = viewer.playing;
    state.speed = kSpeeds[viewer.speed];
    state.tick = viewer.tick;
    state.last = viewer.last;
    state.fps = viewer.fps;
    state.otherVersion = viewer.otherVersion;
    return state;
}

// The bar is drawn again only when what it shows has changed (the time goes by the second).
void ShowBar() {
    const ViewerBarState state = BarState();
    if (viewer.barShown && ViewerBarShows(viewer.barDrawn, state)) return;
    viewer.barDrawn = state;
    viewer.barShown = true;
    WindowShowStrip(DrawViewerBar(state));
}

void Wait(const Waiting& waiting) {
    if (!viewer.open || viewer.waitingCount == kMostWaiting) return;
    viewer.waiting[viewer.waitingCount++] = waiting;
}

}  // namespace

void RequestRunViewer(const std::string& path) {
    requestedPath = path;
    requested = true;
}

bool TakeRunViewerRequest(std::string* path) {
    if (!requested) return false;
    requested = false;
    *path = requestedPath;
    return true;
}

bool ReadRunForViewer(const std::string& path, std::string* error) {
    std::string text, reason;
    const FileResult read = ReadWholeFile(path, kLargestScript, &text, &reason);
    if (read != FileResult::Done) {
        *error = "cannot read " + QuotedPath(path) + ": " +
                 (read == FileResult::Stopped ? std::string("stopped while waiting for it") : Printable(reason, reason.size()));
        return false;
    }
    InputScript script;
    if (!ParseInputScript(text, path, &script, error)) return false;
    if (!script.seed) {
        *error = QuotedPath(path) + " has no seed line, so its games cannot be played again as they were";
        return false;
    }
    if (!script.cutLine.empty()) PrintMessage("warning: " + script.cutLine);
    viewer.otherVersion.clear();
    if (!script.recordedBy.empty() && script.recordedBy != NUI_VERSION) {
        viewer.otherVersion = Printable(script.recordedBy);
        PrintMessage("warning: " + QuotedPath(path) + " was made by nuinui " + viewer.otherVersion +
                     " and this is nuinui " NUI_VERSION "; it may play differently here");
    }
    viewer.script = std::move(script);
    return true;
}

void OpenRunViewer(int32_t fps) {
    // A run opened in place of the one watched leaves what plays under the viewer as it was kept.
    if (!viewer.open) {
        SaveFramePlayer(&playerUnder);
        std::memcpy(frameUnder, BackBuffer(), sizeof frameUnder);
    }
    viewer.fps = std::max(fps, 1);
    viewer.lastKeyTick = viewer.script.changes.empty() ? 0 : viewer.script.changes.back().tick;
    HearFrameSounds(false);
    PlayThroughOnce();
    viewer.open = true;
    viewer.playing = true;
    viewer.speed = 0;
    viewer.left = false;
    viewer.waitingCount = 0;
    viewer.barShown = false;
    Restore(snapshots[0]);
    PlayUpTo(1);
    HearFrameSounds(true);
    WindowGiveInputToViewer(ViewerInput{ViewerTakeKey, ViewerTakePoint});
}

bool RunViewerIsOpen() { return viewer.open; }

std::vector<PlayedGame> GamesPlayedThrough(const InputScript& script) {
    viewer.script = script;
    viewer.lastKeyTick = script.changes.empty() ? 0 : script.changes.back().tick;
    HearFrameSounds(false);
    PlayThroughOnce();
    HearFrameSounds(true);
    // The surfaces it made are the viewer's world's: a fresh start makes its own.
    ResetFramePlayer();
    EndGameLog(&viewer.games);
    viewer.script = InputScript{};
    return viewer.games.games;
}


bool RunViewerTick() {
    ActOnWaiting();
    if (viewer.left) return false;
    PlayAtSpeed();
    if (WindowIsOpen()) {
        ShowBar();
        WindowPresentFrame(shownFrame);
    }
    return true;
}

void ViewerTakeKey(ViewerKey key) { Wait(Waiting{true, key, 0}); }

void ViewerTakePoint(int32_t frameX, int32_t frameY) {
    const int64_t tick = ViewerBarTickAt(frameX, frameY, viewer.last);
    if (tick >= 0) Wait(Waiting{false, ViewerKey::kPlayPause, tick});
}

void CloseRunViewer() {
    if (!viewer.open) return;
    viewer.open = false;
    WindowGiveInputToViewer(ViewerInput{});
    WindowShowStrip(WindowStrip{});
    RestoreFramePlayer(playerUnder);
    HearFrameSounds(true);
    if (WindowIsOpen()) WindowPresentFrame(frameUnder);
}

int64_t ViewerTick() { return viewer.tick; }
int64_t ViewerLastTick() { return viewer.last; }
bool ViewerIsPlaying() { return viewer.playing; }
int32_t ViewerSpeed() { return kSpeeds[viewer.speed]; }
void ViewerSeek(int64_t tick) { Seek(tick); }
const World& ViewerWorld() { return viewerWorld; }
const uint16_t* ViewerFrame() { return shownFrame; }
const std::string& ViewerOtherVersion() { return viewer.otherVersion; }
int ViewerSnapshotCount() { return viewer.snapshots; }
int64_t ViewerSnapshotSpacing() { return viewer.spacing; }
