#include "host/kept_runs.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <set>

#include "core/world.h"
#include "host/fatal_screen.h"
#include "host/input_script.h"
#include "host/outputs.h"
#include "host/printable.h"
#include "host/run_viewer.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/run_store.h"
#include "platform/system.h"
#include "platform/text_canvas.h"

#ifndef NUI_VERSION
#define NUI_VERSION "0"
#endif

namespace {

constexpr char kRunSuffix[] = ".run";
constexpr char kSessionPrefix[] = "session-";
constexpr char kSessionSuffix[] = ".record";
constexpr char kBeganNote[] = "# game ";      // "# game 3 began 2027-01-04T11-20-05"
constexpr char kBeganWord[] = " began ";
constexpr char kKeptNote[] = "# kept game ";  // "# kept game 3": its run is written
constexpr size_t kTimeLength = sizeof "2027-01-04T11-20-05" - 1;
// Far more than hours of play, as for --input.
constexpr size_t kLargestSessionRecord = size_t{64} << 20;
// A page writes its folder back to its IndexedDB this often while a game is played (three seconds
// of play), so that a page closed or broken mid-game leaves its record nearly whole.
constexpr int64_t kTicksBetweenPageWriteBacks = 90;
// The room kept for the key changes of a session, so that hours of play add none while it runs.
constexpr size_t kKeyLinesRoom = size_t{256} << 10;

// This program's games, as they are played and kept.
struct Session {
    std::string folder;  // "" when nothing is kept
    std::string path;    // its session record
    OutputFile file;
    bool recordFailed = false;
    std::string seedLine;
    GameLog log;
    std::vector<std::string> began;  // when each game began, for its run's name
    std::string keyLines;            // the key changes from tick 1, as a record holds them
    uint8_t keys = 0;                // the keys of the newest tick
    int64_t changeTick = 0;          // the tick of the newest key change
    std::string note;                // why runs are not kept, once something failed
};

Session session;

std::string InFolder(const std::string& folder, const std::string& name) { return folder + "/" + name; }

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The first failure is said on standard error and kept for the options screen; the game goes
// on as if nothing were kept.
void Warn(const std::string& what) {
    if (!session.note.empty()) return;
    session.note = what;
    PrintMessage("warning: " + what + "; the games of this run may not be kept, and the game goes on");
}

void WriteToSessionRecord(const char* text, size_t size) {
    if (!session.file.IsOpen() || session.recordFailed) return;
    std::string reason;
    if (WriteOutputFile(session.file, text, size, &reason) == FileResult::Done) return;
    session.recordFailed = true;
    Warn("cannot write " + QuotedPath(session.path) + ": " + Printable(reason, reason.size()));
}

void WriteToSessionRecord(const std::string& text) { WriteToSessionRecord(text.data(), text.size()); }

std::string KeyLine(int64_t tick, uint8_t keys) { return std::to_string(tick) + " " + KeysToScriptText(keys) + "\n"; }

// A tick's key line, "1500 right,shift\n", in a buffer of its own: a tick of play allocates
// nothing. Its length.
struct TickLine {
    char text[96];
    size_t size = 0;
};

TickLine TickKeyLine(int64_t tick, uint8_t keys) {
    constexpr int kKeyCount = 6;
    TickLine line;
    line.size = static_cast<size_t>(std::snprintf(line.text, sizeof line.text, "%" PRId64 " ", tick));
    const auto add = [&line](const char* word) {
        const size_t length = std::strlen(word);
        std::memcpy(line.text + line.size, word, length);
        line.size += length;
    };
    if (keys == 0) add("-");
    for (int key = 0, added = 0; key < kKeyCount; ++key) {
        if (!(keys & (1u << key))) continue;
        if (added++ > 0) add(",");
        add(KeyName(key));
    }
    add("\n");
    return line;
}

std::string ClaimLine(size_t number, const PlayedGame& game) {
    return "# claim game " + std::to_string(number) + ": " + Outcome(game.difficulty, game.result, game.score) + "\n";
}

// A run's text: the record's version line, the claim, the seed, the keys up to the game's end.
std::string RunText(const std::string& versionLine, const std::string& notes, const std::string& seedLine,
                    const std::string& keyLines) {
    return versionLine + notes + seedLine + keyLines;
}

// Written whole under a new name: a file of the same name already there takes the next copy's
// (the name of each copy from fileName).
template <typename FileName>
bool WriteNewRunFile(const std::string& folder, FileName fileName, const std::string& text, std::string* reason) {
    constexpr int kMostCopies = 100;
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        bool taken = false;
        const std::string path = InFolder(folder, fileName(copy));
        if (WriteNewFileWhole(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), &taken, reason)) {
            return true;
        }
        if (!taken) {
            *reason = "cannot write " + QuotedPath(path) + ": " + Printable(*reason, reason->size());
            return false;
        }
    }
    *reason = "no free name for a run in " + QuotedPath(folder);
    return false;
}

bool WriteRun(const std::string& folder, const RunName& name, const std::string& text, std::string* reason) {
    return WriteNewRunFile(folder, [&](int copy) { return RunFileName(name, copy); }, text, reason);
}


// Which of two runs is the older: by the moment in their names, then the copy's number (a first
// run before its "-2"), then the names.
bool Older(const KeptRun& a, const KeptRun& b) {
    if (a.name.when != b.name.when) return a.name.when < b.name.when;
    if (a.name.copy != b.name.copy) return a.name.copy < b.name.copy;
    return a.fileName < b.fileName;
}

// Which of two runs of a difficulty is the better: a won game before any other, then the higher
// score; of equal ones the older stays the best.
bool Better(const KeptRun& a, const KeptRun& b) {
    const auto rank = [](const RunName& r) { return std::make_pair(r.result == GameResult::Won, r.score); };
    if (rank(a.name) != rank(b.name)) return rank(a.name) > rank(b.name);
    return Older(a, b);
}

RunName NameOf(const std::string& when, const PlayedGame& game) { return {when, game.difficulty, game.result, game.score}; }

// The game just ended: its run, the keys up to its last tick (held through it when they were).
void KeepEndedGame() {
    const size_t number = session.log.games.size();
    const PlayedGame& game = session.log.games.back();
    std::string keys = session.keyLines;
    if (session.changeTick < game.lastTick && session.keys != 0) keys += KeyLine(game.lastTick, session.keys);
    const std::string text = RunText(RecorderLine(NUI_VERSION), ClaimLine(number, game), session.seedLine, keys);
    std::string reason;
    if (!WriteRun(session.folder, NameOf(session.began[number - 1], game), text, &reason)) return Warn(reason);
    WriteToSessionRecord(kKeptNote + std::to_string(number) + "\n");
    BoundKeptRuns(session.folder, kKeptRuns);
    KeepRunsFolderChanges();
}

// --- Left-over session records ---

// What a session record says of itself besides its keys: when each game began, which were kept.
struct SessionNotes {
    std::vector<std::string> began;  // by game number - 1
    std::set<size_t> kept;
};

SessionNotes ReadSessionNotes(const std::string& text) {
    SessionNotes notes;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        uint64_t number = 0;
        if (line.rfind(kKeptNote, 0) == 0) {
            if (ParseDecimal(line.substr(sizeof kKeptNote - 1), UINT32_MAX, &number)) notes.kept.insert(number);
            continue;
        }
        const size_t word = line.find(kBeganWord);
        if (line.rfind(kBeganNote, 0) != 0 || word == std::string::npos) continue;
        if (!ParseDecimal(line.substr(sizeof kBeganNote - 1, word - (sizeof kBeganNote - 1)), UINT32_MAX, &number)) {
            continue;
        }
        if (number == 0 || number > notes.began.size() + 1) continue;
        if (number > notes.began.size()) notes.began.push_back(line.substr(word + sizeof kBeganWord - 1));
    }
    return notes;
}

// One line of --verify's report: "game 3: normal lost score 43 ticks 2758-3095".
bool ParsePlayedGame(const std::string& line, PlayedGame* game) {
    const size_t ticks = line.find(" ticks ");
    const size_t dash = line.rfind('-');
    if (ticks == std::string::npos || dash == std::string::npos || dash < ticks) return false;
    Claim claim;
    std::string error;
    uint64_t last = 0;
    if (!ParseClaim("claim " + line.substr(0, ticks), &claim, &error)) return false;
    if (!ParseDecimal(line.substr(dash + 1), INT64_MAX, &last)) return false;
    game->difficulty = claim.difficulty;
    game->result = claim.result;
    game->score = claim.score;
    game->lastTick = static_cast<int64_t>(last);
    return true;
}

// The games --verify finds in the record: played by this program started again headless, or in
// this one.
bool VerifyRecord(const std::string& path, const InputScript& script, RecordReplay replay,
                  std::vector<PlayedGame>* games, std::string* reason) {
    if (replay == RecordReplay::InThisProgram) {
        if (!script.seed) {
            *reason = "it has no seed line, so its games cannot be played again";
            return false;
        }
        *games = GamesPlayedThrough(script);
        return true;
    }
    std::string output;
    int status = 0;
    std::vector<std::string> arguments{"--verify", path};
    if (!DataFolder().empty()) arguments = {"--data", DataFolder(), "--verify", path};
    if (!RunThisProgram(arguments, &output, &status, reason)) return false;
    if (status != 0) {
        *reason = "--verify cannot play it (status " + std::to_string(status) + ")";
        return false;
    }
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = std::min(output.find('\n', start), output.size());
        PlayedGame game;
        if (ParsePlayedGame(output.substr(start, end - start), &game)) games->push_back(game);
        start = end + 1;
    }
    return true;
}

// The record's key changes up to the tick, as few lines as hold them (a key held through the
// tick keeps its last line).
std::string KeyLinesUpTo(const InputScript& script, int64_t lastTick) {
    std::string lines;
    const KeyChange* written = nullptr;
    const KeyChange* latest = nullptr;
    for (const KeyChange& change : script.changes) {
        if (change.tick > lastTick) break;
        latest = &change;
        if (written != nullptr && written->keys == change.keys) continue;
        lines += KeyLine(change.tick, change.keys);
        written = &change;
    }
    if (latest != written && latest->keys != 0) lines += KeyLine(latest->tick, latest->keys);
    return lines;
}

// The version a record names, as a file name may hold it: its letters, digits, dots, pluses and
// hyphens, other characters as "_".
std::string VersionForNames(const std::string& version) {
    std::string name = version.substr(0, kShownValueBytes);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '+' && c != '-') c = '_';
    }
    return name;
}

// A session record left by another version: this one cannot tell what its games were (they may
// play differently here), so the record is kept whole as a run of its own,
// "2027-01-04T11-20-05-nuinui-0.0.9.run", for the viewer (which warns of the version) and for
// --verify of that version; the folder's bound leaves it alone. The warning names it.
bool KeepOtherVersionsRecord(const std::string& path, const std::string& text, const InputScript& script,
                             std::string* reason) {
    const SessionNotes notes = ReadSessionNotes(text);
    const std::string when = notes.began.empty() ? LocalTimeForNames() : notes.began.front();
    const std::string base = when + "-nuinui-" + VersionForNames(script.recordedBy);
    const std::string folder = path.substr(0, path.find_last_of('/'));
    std::string kept;
    const auto fileName = [&](int copy) {
        kept = base + (copy > 1 ? "-" + std::to_string(copy) : "") + kRunSuffix;
        return kept;
    };
    if (!WriteNewRunFile(folder, fileName, text, reason)) return false;
    PrintMessage("warning: " + QuotedPath(path) + " was left by nuinui " + Printable(script.recordedBy) +
                 ", whose games this version cannot tell; it is kept whole as " + QuotedPath(InFolder(folder, kept)));
    return true;
}

// Each game of the record that was not kept as it ended becomes a run.
bool KeepUnkeptGames(const std::string& path, const std::string& text, RecordReplay replay, std::string* reason) {
    InputScript script;
    std::string error;
    std::vector<PlayedGame> games;
    if (!ParseInputScript(text, path, &script, &error)) {
        *reason = error;
        return false;
    }
    if (!script.recordedBy.empty() && script.recordedBy != NUI_VERSION) {
        return KeepOtherVersionsRecord(path, text, script, reason);
    }
    if (!VerifyRecord(path, script, replay, &games, reason)) return false;
    const SessionNotes notes = ReadSessionNotes(text);
    const std::string versionLine = text.substr(0, text.find('\n') + 1);
    const std::string seedLine = "seed " + std::to_string(script.seed.value_or(0)) + "\n";
    const std::string folder = path.substr(0, path.find_last_of('/'));
    for (size_t n = 0; n < games.size(); ++n) {
        if (notes.kept.count(n + 1) != 0) continue;
        const std::string when = n < notes.began.size() ? notes.began[n] : LocalTimeForNames();
        const std::string claims =
            ClaimLine(n + 1, games[n]) + "# kept from the session record of its program\n";
        const std::string run = RunText(versionLine, claims, seedLine, KeyLinesUpTo(script, games[n].lastTick));
        if (!WriteRun(folder, NameOf(when, games[n]), run, reason)) return false;
    }
    return true;
}

void RecoverLeftOvers(const std::string& folder) {
    bool recovered = false;
    for (const std::string& name : FileNamesIn(folder)) {
        if (name.rfind(kSessionPrefix, 0) != 0 || !EndsWith(name, kSessionSuffix)) continue;
        if (SessionRecordHeldByAnotherPage(name)) continue;
        std::string reason;
        if (!RecoverSessionRecord(InFolder(folder, name), &reason)) Warn(reason);
        recovered = true;
    }
    if (recovered) KeepRunsFolderChanges();
}

bool MakeRunsFolder(const std::string& folder) {
    std::string reason;
    if (MakeFolders(folder, &reason)) return true;
    Warn("cannot make the runs folder " + QuotedPath(folder) + ": " + Printable(reason, reason.size()));
    return false;
}

bool OpenSessionRecord(const std::string& folder) {
    std::string reason;
    RecoverLeftOvers(folder);
    const std::string id = SessionRecordId();
    // A page that could never tell this record from another tab's keeps none: its games are
    // kept as they end, and one cut short is lost rather than left in the storage for good.
    if (id.empty()) return false;
    session.path = InFolder(folder, kSessionPrefix + id + kSessionSuffix);
    if (OpenOutputFile(session.path, &session.file, &reason) != FileResult::Done) {
        Warn("cannot make " + QuotedPath(session.path) + ": " + Printable(reason, reason.size()));
        return false;
    }
    if (!session.file.created) {
        CloseOutputFile(&session.file, &reason);
        Warn("cannot make " + QuotedPath(session.path) + ": a file of that name is there already");
        return false;
    }
    return true;
}

}  // namespace

std::string KeptRunsPlace(const CommandLine& options) { return PersonMayAnswer(options) ? KeptRunsFolder() : ""; }

std::string FaceChoicePlace(const CommandLine& options) {
    return PersonMayAnswer(options) ? CanvasFaceChoiceFolder() : "";
}

void StartKeptRuns(const std::string& folder, uint64_t seed) {
    session = Session{};
    if (folder.empty()) return;
    session.folder = folder;
    session.seedLine = "seed " + std::to_string(seed) + "\n";
    session.keyLines.reserve(kKeyLinesRoom);
    if (!MakeRunsFolder(folder)) return;
    if (OpenSessionRecord(folder)) WriteToSessionRecord(RecorderLine(NUI_VERSION) + session.seedLine);
}

void NoteKeptRunDrawnTick(int64_t tick, const World& drawn) {
    if (session.folder.empty()) return;
    const bool wasInGame = session.log.inGame;
    NoteDrawnTick(&session.log, tick, drawn);
    if (wasInGame || !session.log.inGame) return;
    session.began.push_back(LocalTimeForNames());
    WriteToSessionRecord(kBeganNote + std::to_string(session.log.games.size()) + kBeganWord + session.began.back() + "\n");
}

void NoteKeptRunTickEnd(int64_t tick, uint8_t keys, const World& after) {
    if (session.folder.empty()) return;
    const bool changed = tick == 1 || keys != session.keys;
    const TickLine line = TickKeyLine(tick, keys);
    if (changed) {
        session.keyLines.append(line.text, line.size);
        session.changeTick = tick;
    }
    // A held key gets a line every tick, so that the record is exact to the last whole tick.
    if (changed || keys != 0) WriteToSessionRecord(line.text, line.size);
    session.keys = keys;
    const bool wasInGame = session.log.inGame;
    NoteTickEnd(&session.log, after);
    if (wasInGame && !session.log.inGame) KeepEndedGame();
    const bool writeBackDue = session.log.inGame && tick % kTicksBetweenPageWriteBacks == 0;
    if (writeBackDue && !CanRunThisProgram()) KeepRunsFolderChanges();
}

void EndKeptRuns() {
    if (session.folder.empty() || !session.file.IsOpen()) return;
    std::string reason;
    CloseOutputFile(&session.file, &reason);
    if (session.log.inGame && !session.recordFailed) {
        if (!RecoverSessionRecord(session.path, &reason)) Warn(reason);
    } else {
        RemoveFile(session.path);
    }
}

const std::string& KeptRunsNote() { return session.note; }

std::string RunFileName(const RunName& run, int copy) {
    std::string outcome = Outcome(run.difficulty, run.result, run.score);
    outcome.replace(outcome.find(" score "), sizeof " score " - 1, "-");
    std::replace(outcome.begin(), outcome.end(), ' ', '-');
    return run.when + "-" + outcome + (copy > 1 ? "-" + std::to_string(copy) : "") + kRunSuffix;
}

bool ParseRunFileName(const std::string& fileName, RunName* run) {
    if (!EndsWith(fileName, kRunSuffix) || fileName.size() < kTimeLength + 1) return false;
    const std::string when = fileName.substr(0, kTimeLength);
    const std::string form = "0000-00-00T00-00-00";
    for (size_t n = 0; n < kTimeLength; ++n) {
        const bool digit = when[n] >= '0' && when[n] <= '9';
        if (form[n] == '0' ? !digit : when[n] != form[n]) return false;
    }
    if (fileName[kTimeLength] != '-') return false;
    std::string rest = fileName.substr(kTimeLength + 1, fileName.size() - kTimeLength - 1 - (sizeof kRunSuffix - 1));
    std::vector<std::string> words;
    for (size_t start = 0;;) {
        const size_t dash = rest.find('-', start);
        words.push_back(rest.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    uint64_t copy = 0;
    if (words.size() == 4 && ParseDecimal(words[3], UINT32_MAX, &copy) && copy > 1) words.pop_back();
    if (words.size() != 3) return false;
    Claim claim;
    std::string error;
    if (!ParseClaim("claim game 1: " + words[0] + " " + words[1] + " score " + words[2], &claim, &error)) return false;
    *run = RunName{when, claim.difficulty, claim.result, claim.score, copy > 1 ? static_cast<int>(copy) : 1};
    return true;
}

std::vector<KeptRun> RunsNewestFirst(const std::vector<std::string>& fileNames) {
    std::vector<KeptRun> runs;
    for (const std::string& name : fileNames) {
        KeptRun run{name, {}, 0};
        if (ParseRunFileName(name, &run.name)) runs.push_back(run);
    }
    std::sort(runs.begin(), runs.end(), [](const KeptRun& a, const KeptRun& b) { return Older(b, a); });
    return runs;
}

std::vector<KeptRun> ReadKeptRuns(const std::string& folder) {
    std::vector<KeptRun> runs = RunsNewestFirst(FileNamesIn(folder));
    for (KeptRun& run : runs) {
        std::vector<uint8_t> bytes;
        std::string reason;
        if (!ReadCappedDataFile(InFolder(folder, run.fileName), kLargestSessionRecord, "run", &bytes, &reason)) continue;
        run.lastTick = LastKeyTick(std::string(bytes.begin(), bytes.end()));
    }
    return runs;
}

std::vector<int> BestOfEachDifficulty(const std::vector<KeptRun>& runs) {
    std::vector<int> best(kDifficultyCount, -1);
    for (size_t n = 0; n < runs.size(); ++n) {
        const int16_t difficulty = runs[n].name.difficulty;
        if (difficulty < 0 || difficulty >= kDifficultyCount) continue;
        int& chosen = best[static_cast<size_t>(difficulty)];
        if (chosen < 0 || Better(runs[n], runs[static_cast<size_t>(chosen)])) chosen = static_cast<int>(n);
    }
    return best;
}

int64_t LastKeyTick(const std::string& runText) {
    uint64_t last = 0;
    for (size_t start = 0; start < runText.size();) {
        const size_t end = std::min(runText.find('\n', start), runText.size());
        const std::string line = runText.substr(start, end - start);
        start = end + 1;
        uint64_t tick = 0;
        const bool keyLine = !line.empty() && line[0] >= '0' && line[0] <= '9';
        if (keyLine && ParseDecimal(line.substr(0, line.find(' ')), INT64_MAX, &tick)) last = tick;
    }
    return static_cast<int64_t>(last);
}

std::vector<std::string> RunsBeyondTheBound(const std::vector<std::string>& fileNames, size_t kept) {
    std::vector<KeptRun> runs = RunsNewestFirst(fileNames);
    std::reverse(runs.begin(), runs.end());  // oldest first
    std::vector<bool> keep(runs.size(), false);
    for (size_t n = runs.size() > kept ? runs.size() - kept : 0; n < runs.size(); ++n) keep[n] = true;
    for (int best : BestOfEachDifficulty(runs)) {
        if (best >= 0) keep[static_cast<size_t>(best)] = true;
    }
    std::vector<std::string> beyond;
    for (size_t n = 0; n < runs.size(); ++n) {
        if (!keep[n]) beyond.push_back(runs[n].fileName);
    }
    return beyond;
}

void BoundKeptRuns(const std::string& folder, size_t kept) {
    for (const std::string& name : RunsBeyondTheBound(FileNamesIn(folder), kept)) RemoveFile(InFolder(folder, name));
}

bool RecoverSessionRecord(const std::string& path, std::string* reason) {
    const RecordReplay replay = CanRunThisProgram() ? RecordReplay::ThisProgramAgain : RecordReplay::InThisProgram;
    return RecoverSessionRecord(path, replay, reason);
}

bool RecoverSessionRecord(const std::string& path, RecordReplay replay, std::string* reason) {
    // The lock says whether the program that writes it still runs; held until the record is gone.
    OutputFile lock;
    if (OpenOutputFile(path, &lock, reason) != FileResult::Done) {
        if (HeldByAnotherProgram(*reason)) return true;
        *reason = "cannot open " + QuotedPath(path) + ": " + Printable(*reason, reason->size());
        return false;
    }
    // Read as a data file, never waited on: the program's own record, read also after a stop
    // signal has ended the run.
    std::vector<uint8_t> bytes;
    bool kept = ReadCappedDataFile(path, kLargestSessionRecord, "session record", &bytes, reason);
    const std::string text(bytes.begin(), bytes.end());
    if (!kept) *reason = "cannot read " + QuotedPath(path) + ": " + Printable(*reason, reason->size());
    if (kept && !text.empty()) {
        kept = KeepUnkeptGames(path, text, replay, reason);
        if (!kept) *reason = "cannot keep the games of " + QuotedPath(path) + ": " + *reason + "; it is left as it is";
    }
    std::string closing;
    CloseOutputFile(&lock, &closing);
    if (!kept) return false;
    RemoveFile(path);
    BoundKeptRuns(path.substr(0, path.find_last_of('/')), kKeptRuns);
    return true;
}
