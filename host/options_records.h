#pragma once
// The options screen's records: the best score of each difficulty and the kept runs, newest
// first, read from the runs folder once as the page opens; a run chosen from the list is watched
// again in the viewer or saved as a copy in the player's documents, for keeping or sending.

#include <cstdint>
#include <string>
#include <vector>

#include "host/kept_runs.h"
#include "host/options_menu.h"

struct RecordsPage {
    std::vector<KeptRun> runs;                    // newest first
    std::vector<int> best;                        // the place in runs of each best, or -1
    std::string note;                             // why the runs are not kept, when they are not
    // What the last "save a copy" of the run on show did: where it went, or why it did not.
    std::string copyPlace;
    std::string copyFailure;
    bool sharedAsLinks = false;  // a run is shared as a link (the page), not saved as a copy
};

// The page as it opens: the runs of the folder (none for "") and the note of KeptRunsNote().
RecordsPage ReadRecordsPage(const std::string& runsFolder, const std::string& note);

// A copy's name: "nuinui-2027-01-04T11-20-05-normal-216.run", "-2", "-3" ... before ".run" for
// a second copy and more.
std::string RunCopyName(const RunName& run, int copy);
// Copies the run file into the folder under a new name (never over a file there, through the
// one writer): true with the copy's path, else false with why.
bool SaveRunCopy(const std::string& runPath, const RunName& run, const std::string& folder,
                 std::string* copyPath, std::string* reason);

// A run's length at the game's own pace, "m:ss"; its date as the page shows it,
// "2027-01-04 11:20".
std::string RunLengthText(int64_t ticks);
std::string RunDateText(const std::string& when);

// What the screen does after a step of the menu on the records: the page's runs read when it
// opens (and the menu told how many), the viewer asked for the run chosen to be watched, the
// copy saved; a run's message lasts while its page is on show.
struct RecordsPlaces {
    std::string runsFolder;
    std::string copiesFolder;                 // "" where copies cannot be saved
    std::string note;                         // KeptRunsNote()
    void (*watch)(const std::string& path) = nullptr;  // RequestRunViewer
    // Where runs are shared as links rather than saved as copies: the link of the run put on
    // the clipboard (CopyRunLink); null elsewhere.
    void (*copyLink)(const std::string& path) = nullptr;
};
void CarryOutRecordsStep(const MenuResult& result, OptionsMenu* menu, RecordsPage* page,
                         const RecordsPlaces& places);
