#include "host/options_records.h"

#include <algorithm>
#include <cstdio>

#include "host/outputs.h"
#include "host/printable.h"
#include "platform/files.h"
#include "platform/output_file.h"

namespace {

constexpr char kCopyPrefix[] = "nuinui-";
constexpr char kRunSuffix[] = ".run";
// A kept run is small (its key changes); a copy reads no more than a session record may hold.
constexpr int64_t kLargestRun = int64_t{64} << 20;
constexpr int kMostCopies = 100;
constexpr int64_t kSecondsAMinute = 60;

// The run's pace when it was played: the game's own, --fps's default.
int64_t TicksASecond() { return CommandLine{}.fps; }

std::string InFolder(const std::string& folder, const std::string& name) {
    const char last = folder.empty() ? '/' : folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

// The difficulty's word in a run's name: "normal".
std::string DifficultyWord(int16_t difficulty) {
    const std::string outcome = Outcome(difficulty, GameResult::Won, 0);
    return outcome.substr(0, outcome.find(' '));
}

void SaveCopyOfChosenRun(const OptionsMenu& menu, RecordsPage* page, const RecordsPlaces& places) {
    page->copyPlace.clear();
    page->copyFailure.clear();
    const KeptRun& run = page->runs[static_cast<size_t>(menu.chosenRun)];
    if (places.copiesFolder.empty()) {
        page->copyFailure = "there is no folder for it";
        return;
    }
    std::string path, reason;
    if (SaveRunCopy(InFolder(places.runsFolder, run.fileName), run.name, places.copiesFolder, &path, &reason)) {
        page->copyPlace = SystemFormOfPath(path);
    } else {
        page->copyFailure = reason;
    }
}

bool ChosenRunListed(const OptionsMenu& menu, const RecordsPage& page) {
    return menu.chosenRun >= 0 && static_cast<size_t>(menu.chosenRun) < page.runs.size();
}

}  // namespace

RecordsPage ReadRecordsPage(const std::string& runsFolder, const std::string& note) {
    RecordsPage page;
    if (!runsFolder.empty()) page.runs = ReadKeptRuns(runsFolder);
    page.best = BestOfEachDifficulty(page.runs);
    page.note = note;
    return page;
}

std::string RunCopyName(const RunName& run, int copy) {
    return kCopyPrefix + run.when + "-" + DifficultyWord(run.difficulty) + "-" + std::to_string(run.score) +
           (copy > 1 ? "-" + std::to_string(copy) : "") + kRunSuffix;
}

bool SaveRunCopy(const std::string& runPath, const RunName& run, const std::string& folder,
                 std::string* copyPath, std::string* reason) {
    std::vector<uint8_t> bytes;
    if (!ReadCappedDataFile(runPath, kLargestRun, "run", &bytes, reason)) {
        *reason = "cannot read " + QuotedPath(runPath) + ": " + Printable(*reason, reason->size());
        return false;
    }
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        *copyPath = InFolder(folder, RunCopyName(run, copy));
        bool taken = false;
        if (WriteNewFileWhole(*copyPath, bytes.data(), bytes.size(), &taken, reason)) return true;
        if (!taken) {
            *reason = "cannot write " + QuotedPath(*copyPath) + ": " + Printable(*reason, reason->size());
            return false;
        }
    }
    *reason = "no free name for a copy in " + QuotedPath(folder);
    return false;
}

std::string RunLengthText(int64_t ticks) {
    const int64_t seconds = std::max<int64_t>(ticks, 0) / TicksASecond();
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / kSecondsAMinute),
                  static_cast<long long>(seconds % kSecondsAMinute));
    return text;
}

std::string RunDateText(const std::string& when) {
    // "2027-01-04T11-20-05": the date, then the hour and the minute.
    constexpr size_t kDate = 10, kHour = 11, kMinute = 14, kTwo = 2;
    if (when.size() < kMinute + kTwo) return when;
    return when.substr(0, kDate) + " " + when.substr(kHour, kTwo) + ":" + when.substr(kMinute, kTwo);
}

void CarryOutRecordsStep(const MenuResult& result, OptionsMenu* menu, RecordsPage* page,
                         const RecordsPlaces& places) {
    if (result.recordsOpened) {
        *page = ReadRecordsPage(places.runsFolder, places.note);
        menu->runCount = static_cast<int>(page->runs.size());
        page->sharedAsLinks = places.copyLink != nullptr;
    }
    if (result.watchRun && ChosenRunListed(*menu, *page) && places.watch != nullptr) {
        places.watch(InFolder(places.runsFolder, page->runs[static_cast<size_t>(menu->chosenRun)].fileName));
    }
    if (result.copyRun && ChosenRunListed(*menu, *page)) {
        if (places.copyLink != nullptr) {
            places.copyLink(InFolder(places.runsFolder, page->runs[static_cast<size_t>(menu->chosenRun)].fileName));
        } else {
            SaveCopyOfChosenRun(*menu, page, places);
        }
    }
    if (menu->page != MenuPage::kRun) {
        page->copyPlace.clear();
        page->copyFailure.clear();
    }
}
