#pragma once
// --verify: the games a run or record holds, played headless, and whether the claims it makes
// of them hold. A claim is a comment before the seed line:
//   # claim game 2: hard lost score 870
// A game is a stretch of ticks on the game screen; it is won when the battleship sank, lost
// when the angel fell, quit with Ctrl, and unfinished when the run ended while it went on.

#include <cstdint>
#include <string>
#include <vector>

struct World;
struct ClaimLine;

enum class GameResult { Won, Lost, Quit, Unfinished };

struct PlayedGame {
    int16_t difficulty = 0;  // 0 easy, 1 normal, 2 hard
    GameResult result = GameResult::Unfinished;
    int32_t score = 0;        // the score on its last tick
    int64_t firstTick = 0;    // its first and last ticks on the game screen
    int64_t lastTick = 0;
};

// The games of a run, as its ticks are played.
struct GameLog {
    std::vector<PlayedGame> games;
    bool inGame = false;   // the last game noted is still being played
    bool shipGone = false;  // as its last tick drew it
    bool angelGone = false;
};

// After each tick's frame is shown, with the world as drawn: a tick on the game screen opens a
// game or goes on with the one being played.
void NoteDrawnTick(GameLog* log, int64_t tick, const World& drawn);
// After each whole tick: a game whose screen has changed has ended, with the result its last
// tick showed (the battleship gone, the angel gone, or else Ctrl).
void NoteTickEnd(GameLog* log, const World& after);
// At the end of the run: a game still being played is unfinished.
void EndGameLog(GameLog* log);

// How many ticks --verify plays on with no key held after the last key line, at most, for the
// game then in progress to end.
constexpr int64_t kVerifyTicksAfterTheKeys = 5400;

// "normal won score 12340", as a claim and a played game both read.
std::string Outcome(int16_t difficulty, GameResult result, int32_t score);
// "game 1: normal won score 12340 ticks 41-1455", with a line feed.
std::string PlayedGameLine(size_t number, const PlayedGame& game);

struct Claim {
    size_t game = 0;  // from 1
    int16_t difficulty = 0;
    GameResult result = GameResult::Unfinished;
    int32_t score = 0;
};

// Reads a claim comment's text ("claim game N: DIFFICULTY RESULT score S"). False, with what is
// wrong, for one that does not read so.
bool ParseClaim(const std::string& text, Claim* claim, std::string* error);

// Each claim against the games played: the claims that do not hold, one message each, naming
// the claim and what the game really gave; empty when every claim holds.
std::vector<std::string> FailedClaims(const std::vector<Claim>& claims, const GameLog& log);
