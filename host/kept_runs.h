#pragma once
// Every game played in a window, kept as a run in the player's runs folder: one file a game,
// "2027-01-04T11-20-05-normal-won-216.run", a record of the program from its first tick to the
// game's last, with the claim that names the game ("# claim game 3: normal won score 216"), so
// that --verify plays it again and finds what the player saw.
//
// While the program runs, its keys go on disk as they are played, into a record of the whole
// session (session-PID.record, made new in the folder): a line for each tick on which a key is
// held or the keys change, so that a killed program leaves a record exact to its last whole
// tick. A game's run is written whole (through the one writer) when the game ends, and the
// session record notes it was kept; at the next start, a session record whose program is gone
// (its lock is free) is played by --verify and each game it holds that was not kept becomes a
// run, the last one as --verify finds it; then the record is taken away. The same is done at the
// end of the program for a game still being played when the window was closed. A page cannot
// start the program again (CanRunThisProgram): it plays a left-over record in the program itself
// before its own game starts (the viewer's world, GamesPlayedThrough), leaves alone the record
// of another page still open (SessionRecordHeldByAnotherPage), and has its folder written back
// every few seconds of a game played.
//
// The folder keeps the newest kKeptRuns runs and the best of each difficulty (the highest score
// of a won game, else of any); older ones are taken away. A folder that cannot be written (full,
// read-only) gives one warning on standard error and a note for the options screen: the game
// plays on as if nothing were kept.

#include <cstdint>
#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/verify.h"

struct World;

// How many of the newest runs are kept, the best of each difficulty besides.
constexpr size_t kKeptRuns = 100;

// The folder where the runs of this program are kept; "" when none are (runs that a person may
// not be watching, as for the settings: --headless, --input, --autopilot, --verify or CI set;
// and the web build).
std::string KeptRunsPlace(const CommandLine& options);
// The folder where the face chosen at start-up is remembered for the next start, for the same
// runs; "" for the others, which neither read nor write it (their text comes from fontconfig
// alone).
std::string FaceChoicePlace(const CommandLine& options);

// Once the run can start: turns left-over session records into runs, then opens this program's
// session record and writes its head. Nothing is kept for an empty folder name.
void StartKeptRuns(const std::string& folder, uint64_t seed);
// After each tick's frame is shown: the game log's view of the tick.
void NoteKeptRunDrawnTick(int64_t tick, const World& drawn);
// After each whole tick, with its keys: the session record's line; a game that ended is kept.
void NoteKeptRunTickEnd(int64_t tick, uint8_t keys, const World& after);
// At the end of the program: a game still being played is kept as --verify finds it, and the
// session record taken away.
void EndKeptRuns();

// "" while the runs are kept, else why they are not ("cannot write the runs folder ...: ...").
const std::string& KeptRunsNote();

// --- The pieces, for tests ---

// What a run's name says: "2027-01-04T11-20-05-normal-won-216.run" (a second run of the same
// name takes "-2", "-3" ... before ".run").
struct RunName {
    std::string when;  // "2027-01-04T11-20-05"
    int16_t difficulty = 0;
    GameResult result = GameResult::Unfinished;
    int32_t score = 0;
    int copy = 1;  // as read from a name: 2 for "-2"
};
std::string RunFileName(const RunName& run, int copy);
// False for a name the game did not give (which the folder's bound leaves alone).
bool ParseRunFileName(const std::string& fileName, RunName* run);
// Of the run names in a folder, those to take away: all but the kept newest and the best of
// each difficulty, oldest first.
std::vector<std::string> RunsBeyondTheBound(const std::vector<std::string>& fileNames, size_t kept);
// A run of the folder as the records page lists it.
struct KeptRun {
    std::string fileName;
    RunName name;
    int64_t lastTick = 0;  // the tick of its last key line: how long it goes on
};
// The runs of the given names, newest first (of the same moment, the later copy first); names
// the game did not give are left out. Their lengths are not read.
std::vector<KeptRun> RunsNewestFirst(const std::vector<std::string>& fileNames);
// The runs of the folder, newest first, each with the length read from its file.
std::vector<KeptRun> ReadKeptRuns(const std::string& folder);
// The best run of each difficulty, as the bound keeps it (the highest score of a won game, else
// of any; of equal ones the oldest), by difficulty: its place in runs, or -1 where the
// difficulty has none.
std::vector<int> BestOfEachDifficulty(const std::vector<KeptRun>& runs);
// The tick of the last key line of a run's text ("1500 right,shift"); 0 when it has none.
int64_t LastKeyTick(const std::string& runText);
// Takes away the runs beyond the bound from the folder.
void BoundKeptRuns(const std::string& folder, size_t kept);
// Turns a left-over session record into runs (in its folder) and takes it away; nothing when its
// program still runs. False with the reason when a run could not be written (the record stays).
bool RecoverSessionRecord(const std::string& path, std::string* reason);
// How a left-over record's games are found, as --verify finds them: by this program started
// again (a crash of the replay ends that program alone: the desktop's way), or played in this
// one before its own game starts (a page's, which cannot start a program).
enum class RecordReplay { ThisProgramAgain, InThisProgram };
// The same, the way chosen: the one above takes this program's (CanRunThisProgram).
bool RecoverSessionRecord(const std::string& path, RecordReplay replay, std::string* reason);
