#pragma once
// Watching a kept run again in the window: the run played as it was played, with a bar of the
// viewer's own over the picture (pause, speeds, a tick at a time, seeks), left with Esc.
//
// The viewer plays the run in a world and a tick's list of its own, from its seed, with the
// keys of its key lines (and, as --verify plays it, none after the last one until the game then
// in progress has ended). On opening it plays the whole run once, silently and showing nothing,
// to find its end, and keeps a snapshot every few seconds of game time: the world, the frame
// player's state (how to make again the sprite table's surfaces and the text canvas), the tick
// and the place in the key lines. A seek puts back the last snapshot before the tick and plays on from
// it without sound to the tick, whose frame alone is shown. A game in progress under the viewer
// is left as it was: its world and tick are not touched, and its frame player's state is saved
// on opening and put back on leaving.

#include <cstdint>
#include <string>
#include <vector>

#include "host/verify.h"
#include "platform/window.h"

struct World;
struct InputScript;

// Asks for the run in the file at `path` to be opened in the viewer once the tick in progress
// has ended; the game in progress waits, as it was, until the viewer is left (a run asked for
// while one is watched takes its place). For the options screen's records page, a file dropped
// onto the window and the page's shared links. Ticks do not run while the options screen is
// open: the viewer opens once it has closed.
void RequestRunViewer(const std::string& path);
// The path last asked for, once: false when none is waiting.
bool TakeRunViewerRequest(std::string* path);

// Reads the run to watch, as --input reads a script (the same limit and messages, "cannot read
// ..." or "FILE:LINE: ..."); a run with no seed line cannot be played as it was, and is refused.
// The warnings (a cut last line, another version) are printed; a run made by another version
// is played all the same, with the warning on the bar. False, with the message, when it cannot
// be watched; a viewer already open then goes on with the run it has.
bool ReadRunForViewer(const std::string& path, std::string* error);
// Opens the viewer on the run read, at fps ticks a second, over whatever plays (the frame
// player's state is kept for CloseRunViewer), or in place of the run being watched: finds the
// run's end and keeps its snapshots, then plays from tick 1. In a window it takes the window's
// keys and shows its bar.
void OpenRunViewer(int32_t fps);
bool RunViewerIsOpen();
// The games a record holds, as --verify finds them: played once from its seed in the viewer's
// world, silently and showing nothing, to its last key line and on with no key held until no
// game is in progress. For a record left by a page, which cannot start the program again;
// never while the viewer is open. The frame player is left as a fresh start expects.
std::vector<PlayedGame> GamesPlayedThrough(const InputScript& script);
// One tick of the window's loop while the viewer is open: the keys and clicks since the last,
// then the run's ticks at the viewer's speed (none while paused), the bar and the frame shown.
// False once the player has left the viewer (Esc).
bool RunViewerTick();
// A key or a click (a point of the frame) for the viewer, as the window hands them over; they
// are acted on at the next RunViewerTick, in order.
void ViewerTakeKey(ViewerKey key);
void ViewerTakePoint(int32_t frameX, int32_t frameY);
// Leaves the viewer: the frame player's state as it was at opening, sounds heard again, the
// window's keys back with the game and the frame it showed at opening shown again.
void CloseRunViewer();

// --- What the viewer is doing, for the tests ---

// The tick on show (1 to the last), and the run's last tick.
int64_t ViewerTick();
int64_t ViewerLastTick();
bool ViewerIsPlaying();
int32_t ViewerSpeed();
// Shows the tick (put within 1 and the last tick).
void ViewerSeek(int64_t tick);
// The world after the tick on show, and the frame it drew.
const World& ViewerWorld();
const uint16_t* ViewerFrame();
// The version that made the run when it is not this one; else "".
const std::string& ViewerOtherVersion();
// How many snapshots are kept, and the ticks between them.
int ViewerSnapshotCount();
int64_t ViewerSnapshotSpacing();
