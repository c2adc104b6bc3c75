#include "host/verify.h"

#include "core/world.h"
#include "host/command_line.h"
#include "host/printable.h"

namespace {

const char* const kDifficultyNames[kDifficultyCount] = {"easy", "normal", "hard"};
const char* const kResultNames[] = {"won", "lost", "quit", "unfinished"};
constexpr uint64_t kLargestScore = INT32_MAX;
constexpr uint64_t kLargestGameNumber = 1000000;

const char* ResultName(GameResult result) { return kResultNames[static_cast<int>(result)]; }

// The words of a text, split at spaces.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        const size_t space = text.find(' ', start);
        const size_t end = space == std::string::npos ? text.size() : space;
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

bool FindName(const std::string& word, const char* const* names, int count, int* index) {
    for (int n = 0; n < count; ++n) {
        if (word == names[n]) {
            *index = n;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string Outcome(int16_t difficulty, GameResult result, int32_t score) {
    return std::string(kDifficultyNames[difficulty]) + " " + ResultName(result) + " score " +
           std::to_string(score);
}

namespace {

std::string ClaimText(const Claim& claim) {
    return "claim game " + std::to_string(claim.game) + ": " +
           Outcome(claim.difficulty, claim.result, claim.score);
}

}  // namespace

void NoteDrawnTick(GameLog* log, int64_t tick, const World& drawn) {
    if (drawn.screen != Screen::Game) return;
    if (!log->inGame) {
        PlayedGame game;
        game.difficulty = drawn.difficulty;
        game.firstTick = tick;
        log->games.push_back(game);
        log->inGame = true;
    }
    PlayedGame& game = log->games.back();
    game.lastTick = tick;
    game.score = drawn.score;
    log->shipGone = drawn.shipGone == 1;
    log->angelGone = drawn.angelGone == 1;
}

void NoteTickEnd(GameLog* log, const World& after) {
    if (!log->inGame || after.screen == Screen::Game) return;
    log->games.back().result = log->shipGone    ? GameResult::Won
                               : log->angelGone ? GameResult::Lost
                                                : GameResult::Quit;
    log->inGame = false;
}

void EndGameLog(GameLog* log) {
    if (log->inGame) log->games.back().result = GameResult::Unfinished;
    log->inGame = false;
}

std::string PlayedGameLine(size_t number, const PlayedGame& game) {
    return "game " + std::to_string(number) + ": " +
           Outcome(game.difficulty, game.result, game.score) + " ticks " +
           std::to_string(game.firstTick) + "-" + std::to_string(game.lastTick) + "\n";
}

bool ParseClaim(const std::string& text, Claim* claim, std::string* error) {
    const std::vector<std::string> w = Words(text);
    uint64_t game = 0, score = 0;
    int difficulty = 0, result = 0;
    const bool reads = w.size() == 7 && w[0] == "claim" && w[1] == "game" && w[2].size() > 1 &&
                       w[2].back() == ':' &&
                       ParseDecimal(w[2].substr(0, w[2].size() - 1), kLargestGameNumber, &game) &&
                       game > 0 && FindName(w[3], kDifficultyNames, kDifficultyCount, &difficulty) &&
                       FindName(w[4], kResultNames, 4, &result) && w[5] == "score" &&
                       ParseDecimal(w[6], kLargestScore, &score);
    if (!reads) {
        *error = "\"" + Printable(text) +
                 "\" is not a claim: it reads \"claim game N: easy|normal|hard "
                 "won|lost|quit|unfinished score S\"";
        return false;
    }
    claim->game = static_cast<size_t>(game);
    claim->difficulty = static_cast<int16_t>(difficulty);
    claim->result = static_cast<GameResult>(result);
    claim->score = static_cast<int32_t>(score);
    return true;
}

std::vector<std::string> FailedClaims(const std::vector<Claim>& claims, const GameLog& log) {
    std::vector<std::string> failed;
    for (const Claim& claim : claims) {
        if (claim.game > log.games.size()) {
            failed.push_back(ClaimText(claim) + " does not hold: the run holds " +
                             std::to_string(log.games.size()) +
                             (log.games.size() == 1 ? " game" : " games"));
            continue;
        }
        const PlayedGame& game = log.games[claim.game - 1];
        if (game.difficulty == claim.difficulty && game.result == claim.result &&
            game.score == claim.score) {
            continue;
        }
        failed.push_back(ClaimText(claim) + " does not hold: the game was " +
                         Outcome(game.difficulty, game.result, game.score));
    }
    return failed;
}
