// The options screen's records: the kept runs listed newest first with their lengths, the best
// of each difficulty as the folder's bound keeps it, the copy saved under a new name in the
// player's documents (never over a file), the documents folder chosen from the environment, the
// menu's steps through the list and a run's page, and the pages drawn inside the sheet.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/kept_runs.h"
#include "host/options_picture.h"
#include "host/options_records.h"
#include "platform/files.h"
#include "platform/run_store.h"
#include "platform/screenshot.h"
#include "platform/system.h"
#include "platform/text_canvas.h"
#include "support/game_fixture.h"
#include "support/menu_walk.h"

namespace {

namespace fs = std::filesystem;
using In = MenuInput;

// A run file as the game writes it, its last key line at the tick.
std::string RunText(int64_t lastTick) {
    return "# nuinui 0\n# claim game 1: normal won score 1\nseed 7\n1 -\n30 right\n" + std::to_string(lastTick) +
           " right,shift\n";
}

struct FakeFile {
    std::string name;
    int64_t lastTick;
};

std::vector<std::string> NamesOf(const std::vector<KeptRun>& runs) {
    std::vector<std::string> names;
    for (const KeptRun& run : runs) names.push_back(run.fileName);
    return names;
}

// Newest first, a later copy of the same moment before the first; the best of each difficulty
// a won game's highest score before any lost one's, of equal ones the oldest (the first of two
// copies of one moment); names the game did not give are not listed.
TEST(Records, TheRunsNewestFirstWithTheirLengthsAndTheBestOfEachDifficulty) {
    const std::string folder = FreshFolder("records-list");
    const FakeFile files[] = {
        {"2027-01-01T10-00-00-easy-lost-900.run", 1800},
        {"2027-01-02T10-00-00-easy-won-300.run", 5430},
        {"2027-01-03T10-00-00-normal-won-500.run", 30},
        {"2027-01-03T10-00-00-normal-won-500-2.run", 61},
        {"2027-01-04T10-00-00-normal-won-500.run", 90},
        {"2027-01-05T10-00-00-normal-unfinished-800.run", 9000},
        {"2027-01-05T10-00-00-hard-quit-5.run", 0},
        {"notes.txt", 1},
        {"2027-01-06T10-00-00-normal-won-500.txt", 1},
        {"2027-01-06-normal-won-500.run", 1},
        {"2027-01-06T10-00-00-extreme-won-500.run", 1},
        {"session-4242.record", 1},
    };
    for (const FakeFile& f : files) WriteFile(folder + "/" + f.name, RunText(f.lastTick));
    const std::vector<KeptRun> runs = ReadKeptRuns(folder);
    const std::vector<std::string> newestFirst = {
        "2027-01-05T10-00-00-normal-unfinished-800.run",  // of one moment, by name
        "2027-01-05T10-00-00-hard-quit-5.run",
        "2027-01-04T10-00-00-normal-won-500.run",
        "2027-01-03T10-00-00-normal-won-500-2.run",
        "2027-01-03T10-00-00-normal-won-500.run",
        "2027-01-02T10-00-00-easy-won-300.run",
        "2027-01-01T10-00-00-easy-lost-900.run",
    };
    ASSERT_EQ(NamesOf(runs), newestFirst);
    const int64_t lengths[] = {9000, 0, 90, 61, 30, 5430, 1800};
    for (size_t n = 0; n < runs.size(); ++n) EXPECT_EQ(runs[n].lastTick, lengths[n]) << runs[n].fileName;

    const std::vector<int> best = BestOfEachDifficulty(runs);
    ASSERT_EQ(best.size(), 3u);
    EXPECT_EQ(runs[static_cast<size_t>(best[0])].fileName, "2027-01-02T10-00-00-easy-won-300.run") << "won first";
    EXPECT_EQ(runs[static_cast<size_t>(best[1])].fileName, "2027-01-03T10-00-00-normal-won-500.run")
        << "of equal ones the oldest, its first copy";
    EXPECT_EQ(runs[static_cast<size_t>(best[2])].fileName, "2027-01-05T10-00-00-hard-quit-5.run") << "else any";
    EXPECT_EQ(BestOfEachDifficulty({}), (std::vector<int>{-1, -1, -1}));

    // The folder's bound keeps the same best: the first copy of the moment, not its "-2".
    std::vector<std::string> names;
    for (const FakeFile& f : files) names.push_back(f.name);
    const std::vector<std::string> beyond = RunsBeyondTheBound(names, 1);
    EXPECT_EQ(beyond, (std::vector<std::string>{"2027-01-01T10-00-00-easy-lost-900.run",
                                                "2027-01-03T10-00-00-normal-won-500-2.run",
                                                "2027-01-04T10-00-00-normal-won-500.run"}));
}

TEST(Records, TheLengthIsTheLastKeyLinesTickAtTheGamesPace) {
    const struct {
        std::string text;
        int64_t tick;
        std::string length;
    } cases[] = {
        {RunText(5430), 5430, "3:01"},
        {"# nuinui 0\nseed 1\n", 0, "0:00"},
        {"# nuinui 0\nseed 1\n1 -\n29 up", 29, "0:00"},   // no line feed at the end
        {"seed 1\n1 -\n1800 -\n# a note\n", 1800, "1:00"},  // a comment after it
        {"1 -\n108000 fire\n", 108000, "60:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LastKeyTick(c.text), c.tick) << c.text;
        EXPECT_EQ(RunLengthText(LastKeyTick(c.text)), c.length) << c.text;
    }
    EXPECT_EQ(RunDateText("2027-01-04T11-20-05"), "2027-01-04 11:20");
}

// The copy is named by its moment, difficulty and score; a second copy, or a name some other
// file has, takes the next number, and that file stays as it was.
TEST(Records, ACopyTakesANewNameAndNeverWritesOverAFile) {
    const std::string runs = FreshFolder("records-copy-runs");
    const std::string documents = FreshFolder("records-copy-documents");
    RunName name;
    ASSERT_TRUE(ParseRunFileName("2027-01-04T11-20-05-normal-won-216.run", &name));
    EXPECT_EQ(RunCopyName(name, 1), "nuinui-2027-01-04T11-20-05-normal-216.run");
    EXPECT_EQ(RunCopyName(name, 3), "nuinui-2027-01-04T11-20-05-normal-216-3.run");
    const std::string run = runs + "/2027-01-04T11-20-05-normal-won-216.run";
    WriteFile(run, RunText(900));
    const std::string expected[] = {
        documents + "/nuinui-2027-01-04T11-20-05-normal-216.run",
        documents + "/nuinui-2027-01-04T11-20-05-normal-216-2.run",
        documents + "/nuinui-2027-01-04T11-20-05-normal-216-4.run",  // -3 is another's
    };
    WriteFile(documents + "/nuinui-2027-01-04T11-20-05-normal-216-3.run", "not a run");
    for (const std::string& path : expected) {
        std::string copy, reason;
        ASSERT_TRUE(SaveRunCopy(run, name, documents, &copy, &reason)) << reason;
        EXPECT_EQ(copy, path);
        EXPECT_EQ(ReadAll(copy), RunText(900));
    }
    EXPECT_EQ(ReadAll(documents + "/nuinui-2027-01-04T11-20-05-normal-216-3.run"), "not a run");

    std::string copy, reason;
    EXPECT_FALSE(SaveRunCopy(runs + "/gone.run", name, documents, &copy, &reason));
    EXPECT_NE(reason.find("cannot read"), std::string::npos) << reason;
    EXPECT_FALSE(SaveRunCopy(run, name, documents + "/no-such-folder", &copy, &reason));
    EXPECT_NE(reason.find("cannot write"), std::string::npos) << reason;
}

// The documents folder: XDG_DOCUMENTS_DIR when it is absolute, else its line in user-dirs.dirs
// with $HOME, else ~/Documents, else where F12 saves; only folders that are there.
TEST(Records, TheCopiesGoToTheDocumentsFolderTheEnvironmentNames) {
    const std::string root = FreshFolder("records-documents");
    const std::string xdg = root + "/xdg-documents";
    const std::string home = root + "/home";
    const std::string bare = root + "/bare-home";
    const std::string config = root + "/config";
    const std::string configured = root + "/configured";
    const std::string start = root + "/start";
    for (const std::string& f : {xdg, home + "/Documents", bare + "/Dokumente", config, configured, start}) {
        fs::create_directories(f);
    }
    WriteFile(configured + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    const std::optional<std::string> none;
    const struct {
        const char* what;
        std::optional<std::string> documents, home, configHome;
        std::string folder;
    } cases[] = {
        {"named and absolute", xdg, home, config, xdg},
        {"named relative: the home's", std::string("xdg-documents"), home, config, home + "/Documents"},
        {"named but not there", root + "/nowhere", home, config, home + "/Documents"},
        {"unset", none, home, config, home + "/Documents"},
        {"user-dirs.dirs with $HOME", none, bare, configured, bare + "/Dokumente"},
        {"none: where F12 saves", none, bare, config, start},
        {"no home at all", none, none, none, start},
    };
    const std::string previous = CurrentDir();
    SetStartFolder(start);
    fs::current_path(root);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedVariable documents("XDG_DOCUMENTS_DIR", c.documents);
        const ScopedVariable pictures("XDG_PICTURES_DIR", none);
        const ScopedVariable homeVariable("HOME", c.home);
        const ScopedVariable configVariable("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(RunCopiesFolder(), c.folder);
    }
    fs::current_path(previous);
}

// --- The menu ---


// The records row opens the page, which asks for its runs; Up and Down go round the runs and the
// back row, the rows shown follow the cursor past the screenful, Left and Right move a
// screenful; back returns to the records row.
TEST(Records, TheListScrollsWithTheCursorAndBackReturnsToTheRecordsRow) {
    Walk w;
    w.To(FirstRow::kRecords);
    w.Do({In::kChoose});
    ASSERT_EQ(w.menu.page, MenuPage::kRecords);
    EXPECT_TRUE(w.last.recordsOpened);
    w.menu.runCount = 20;
    const struct {
        std::initializer_list<MenuInput> inputs;
        int row, firstShown;
    } steps[] = {
        {{}, 0, 0},
        {{In::kDown}, 1, 0},
        {{In::kDown, In::kDown, In::kDown, In::kDown, In::kDown, In::kDown}, 7, 0},
        {{In::kDown}, 8, 1},   // past the visible rows: the list moves by one
        {{In::kUp}, 7, 1},
        {{In::kRight}, 15, 8},
        {{In::kRight, In::kRight}, 20, 13},  // the back row, the last
        {{In::kDown}, 0, 0},                 // round to the top
        {{In::kUp}, 20, 13},
        {{In::kLeft, In::kLeft, In::kLeft}, 0, 0},
    };
    for (const auto& s : steps) {
        w.Do(s.inputs);
        EXPECT_EQ(w.menu.row, s.row);
        EXPECT_EQ(w.menu.firstShown, s.firstShown);
        EXPECT_EQ(RunAtRow(w.menu, w.menu.row), s.row < 20 ? s.row : -1);
    }
    w.Do({In::kBack});
    EXPECT_EQ(w.menu.page, MenuPage::kFirst);
    EXPECT_EQ(FirstPageRow(w.menu, w.menu.row), FirstRow::kRecords);
    EXPECT_FALSE(w.last.closed);

    Walk empty;  // no runs: the back row alone, which returns too
    empty.To(FirstRow::kRecords);
    empty.Do({In::kChoose, In::kDown, In::kChoose});
    EXPECT_EQ(empty.menu.page, MenuPage::kFirst);
    EXPECT_EQ(FirstPageRow(empty.menu, empty.menu.row), FirstRow::kRecords);
}

std::vector<std::string> watched;
void Watch(const std::string& path) { watched.push_back(path); }
std::vector<std::string> linked;
void CopyLink(const std::string& path) { linked.push_back(path); }

// Choosing a run opens its page; watching it asks the viewer for its file and closes the screen,
// saving a copy saves one more each time and says where, back returns to the run in the list.
TEST(Records, ARunIsWatchedOrSavedFromItsPage) {
    const std::string runs = FreshFolder("records-menu-runs");
    const std::string documents = FreshFolder("records-menu-documents");
    for (int n = 0; n < 12; ++n) {
        WriteFile(runs + "/2027-01-0" + std::to_string(1 + n / 10) + "T10-00-0" + std::to_string(n % 10) +
                      "-hard-lost-" + std::to_string(n) + ".run",
                  RunText(n));
    }
    const RecordsPlaces places{runs, documents, "", Watch};
    RecordsPage page;
    Walk w;
    const auto step = [&](std::initializer_list<MenuInput> inputs) {
        for (MenuInput input : inputs) {
            w.Do({input});
            CarryOutRecordsStep(w.last, &w.menu, &page, places);
        }
    };
    w.To(FirstRow::kRecords);
    step({In::kChoose});
    ASSERT_EQ(w.menu.runCount, 12);
    EXPECT_EQ(page.runs[0].name.score, 11) << "the newest first";
    step({In::kUp, In::kUp, In::kChoose});  // the oldest, at the foot of the list
    ASSERT_EQ(w.menu.page, MenuPage::kRun);
    EXPECT_EQ(w.menu.chosenRun, 11);
    step({In::kDown, In::kChoose});
    EXPECT_TRUE(w.last.copyRun);
    EXPECT_EQ(page.copyPlace, documents + "/nuinui-2027-01-01T10-00-00-hard-0.run");
    EXPECT_TRUE(page.copyFailure.empty());
    step({In::kChoose});
    EXPECT_EQ(page.copyPlace, documents + "/nuinui-2027-01-01T10-00-00-hard-0-2.run") << "a second copy";
    step({In::kBack});
    EXPECT_EQ(w.menu.page, MenuPage::kRecords);
    EXPECT_EQ(w.menu.row, 11) << "back at the run chosen";
    EXPECT_EQ(w.menu.firstShown, 5);
    EXPECT_TRUE(page.copyPlace.empty()) << "the message went with the run's page";
    EXPECT_TRUE(watched.empty());

    step({In::kUp, In::kChoose, In::kChoose});  // the next to oldest, watched
    EXPECT_TRUE(w.last.watchRun);
    EXPECT_TRUE(w.last.closed) << "the screen closes for the viewer";
    EXPECT_EQ(watched, (std::vector<std::string>{runs + "/2027-01-01T10-00-01-hard-lost-1.run"}));

    // Where there is no folder for a copy, the page says so and nothing is written.
    RecordsPlaces nowhere = places;
    nowhere.copiesFolder = "";
    w.menu.page = MenuPage::kRun;
    w.menu.chosenRun = 0;
    w.menu.row = static_cast<int>(RunRow::kSaveCopy);
    w.Do({In::kChoose});
    CarryOutRecordsStep(w.last, &w.menu, &page, nowhere);
    EXPECT_FALSE(page.copyFailure.empty());
    EXPECT_TRUE(page.copyPlace.empty());

    // Where runs are shared as links (the page), the same row copies the run's link instead and
    // no copy is saved.
    RecordsPlaces byLink = places;
    byLink.copyLink = CopyLink;
    Walk l;
    const auto linkStep = [&](std::initializer_list<MenuInput> inputs) {
        for (MenuInput input : inputs) {
            l.Do({input});
            CarryOutRecordsStep(l.last, &l.menu, &page, byLink);
        }
    };
    l.To(FirstRow::kRecords);
    linkStep({In::kChoose});
    EXPECT_TRUE(page.sharedAsLinks);
    linkStep({In::kChoose, In::kDown, In::kChoose});  // the newest, its link
    EXPECT_EQ(linked, (std::vector<std::string>{runs + "/2027-01-02T10-00-01-hard-lost-11.run"}));
    EXPECT_TRUE(page.copyPlace.empty());
    EXPECT_FALSE(std::filesystem::exists(documents + "/nuinui-2027-01-02T10-00-01-hard-11.run"));
}

// --- The picture ---

constexpr int kPixels = 640 * 480;
constexpr int32_t kSheetLeft = 60, kSheetTop = 20, kSheetRight = 580, kSheetBottom = 460, kEdge = 2;

// Drawn over no frame, everything outside the sheet stays black and its pink edge whole: no text
// ran out of it.
void ExpectInsideTheSheet(const std::vector<uint16_t>& p, const std::string& what) {
    const uint16_t pinkEdge = p[static_cast<size_t>(kSheetTop * 640 + kSheetLeft)];
    ASSERT_NE(pinkEdge, 0) << what;
    int outside = 0, edge = 0, edgePixels = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inSheet = x >= kSheetLeft && x < kSheetRight && y >= kSheetTop && y < kSheetBottom;
            const bool inInside = x >= kSheetLeft + kEdge && x < kSheetRight - kEdge && y >= kSheetTop + kEdge &&
                                  y < kSheetBottom - kEdge;
            const uint16_t c = p[static_cast<size_t>(y * 640 + x)];
            if (!inSheet) outside += c != 0;
            if (inSheet && !inInside) {
                ++edgePixels;
                edge += c == pinkEdge;
            }
        }
    }
    EXPECT_EQ(outside, 0) << what;
    EXPECT_EQ(edge, edgePixels) << what;
}

class RecordsPicture : public GameTest {};

TEST_F(RecordsPicture, ThePagesDrawnInBothLanguagesStayInsideTheSheet) {
    RecordsPage page;
    for (int n = 0; n < 12; ++n) {
        KeptRun run;
        run.fileName = "x.run";
        run.name = RunName{"2027-12-31T23-59-5" + std::to_string(n % 10), static_cast<int16_t>(n % 3),
                           static_cast<GameResult>(n % 4), 9999999 - n};
        run.lastTick = 108000 + n;
        page.runs.push_back(run);
    }
    page.best = BestOfEachDifficulty(page.runs);
    page.note = "cannot write the runs folder \"/home/someone/.local/state/nuinui/runs/a/very/long/path/indeed\": "
                "No space left on device, and more words than fit on two lines of the sheet at all";
    OptionsMenu menu = OpenedMenu(true, 2);
    menu.page = MenuPage::kRecords;
    menu.runCount = 12;
    menu.row = 9;
    menu.firstShown = 2;
    RecordsPage empty;
    empty.best = {-1, -1, -1};
    OptionsMenu emptyMenu = menu;
    emptyMenu.runCount = 0;
    emptyMenu.row = 0;
    emptyMenu.firstShown = 0;
    OptionsMenu runMenu = menu;
    runMenu.page = MenuPage::kRun;
    runMenu.chosenRun = 3;
    runMenu.row = 1;
    RecordsPage saved = page;
    saved.copyPlace = "/home/someone/Documents/a/folder/deep/down/where/the/copies/go/nuinui-2027-12-31T23-59-53-normal-9999996-17.run";
    RecordsPage failed = page;
    failed.copyFailure = std::string(300, 'w');
    const struct {
        const char* what;
        const OptionsMenu& menu;
        const RecordsPage& page;
    } cases[] = {
        {"the list, scrolled, with the note", menu, page},
        {"no runs", emptyMenu, empty},
        {"a run saved", runMenu, saved},
        {"a run not saved", runMenu, failed},
    };
    for (Language language : {Language::kJapanese, Language::kEnglish}) {
        PlayerOptions settings;
        settings.language = language;
        for (const auto& c : cases) {
            std::vector<uint16_t> picture(kPixels, 0x1234);
            DrawOptionsPicture(c.menu, settings, nullptr, false, picture.data(), &c.page);
            ExpectInsideTheSheet(picture, std::string(c.what) + (language == Language::kEnglish ? " (en)" : " (ja)"));
        }
        // Each row's texts end before the next column begins; a long note is cut to its lines.
        EXPECT_LE(WrappedText(page.note, 12, 470, 2).size(), 2u);
        for (const std::string& line : WrappedText(page.note, 12, 470, 2)) EXPECT_LE(CanvasTextWidth(12, line.c_str()), 470);
    }
    // The pages differ with what they show: the list scrolled, another run chosen.
    std::vector<uint16_t> a(kPixels), b(kPixels);
    PlayerOptions settings;
    DrawOptionsPicture(menu, settings, nullptr, false, a.data(), &page);
    OptionsMenu moved = menu;
    moved.firstShown = 3;
    DrawOptionsPicture(moved, settings, nullptr, false, b.data(), &page);
    EXPECT_NE(a, b);
}

TEST_F(RecordsPicture, AWrappedTextKeepsItsCharactersWholeAndEndsInAnEllipsisWhenCut) {
    const std::string text = "保存しました：/home/someone/Documents/nuinui-2027-01-04T11-20-05-normal-216.run";
    const std::vector<std::string> whole = WrappedText(text, 12, 200, 10);
    std::string joined;
    for (const std::string& line : whole) {
        EXPECT_LE(CanvasTextWidth(12, line.c_str()), 200) << line;
        joined += line;
    }
    EXPECT_EQ(joined, text) << "every character, none split";
    const std::vector<std::string> cut = WrappedText(text, 12, 200, 1);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].substr(cut[0].size() - 3), "…");
    EXPECT_LE(CanvasTextWidth(12, cut[0].c_str()), 200);
}

}  // namespace
