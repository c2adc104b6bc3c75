// The settings file as the player's machine holds it: written only whole, beside itself under a
// name of its own, never through a link, never over another program's file; a broken one kept
// aside copy after copy, and mended only once the mend is whole.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/settings_file.h"
#include "platform/output_file.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

SettingsPlace FileAt(const std::string& path) { return SettingsPlace{SettingsPlace::Kind::File, path}; }

// The first line the game writes at the top of its settings file: what makes a file its own.
std::string GamesMark() {
    const std::string text = SettingsText(PlayerOptions{});
    return text.substr(0, text.find('\n') + 1);
}

// A text as the game would have written it, with lines of the test's own after the mark.
std::string Marked(const std::string& lines) { return GamesMark() + lines; }

struct Loaded {
    SettingsFile settings;
    std::string warnings;
};

Loaded Load(const std::string& path, bool named = false) {
    testing::internal::CaptureStderr();
    Loaded loaded{LoadSettingsFile(FileAt(path), named), ""};
    loaded.warnings = testing::internal::GetCapturedStderr();
    return loaded;
}

// Every name in a folder (hidden ones too), with what each holds or what it is.
std::map<std::string, std::string> Contents(const std::string& dir) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink()) {
            contents[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            contents[name] = "(folder)";
        } else {
            contents[name] = ReadAll(entry.path().string());
        }
    }
    return contents;
}

// A settings file that is a symbolic link, or too large to be one, is neither read nor written:
// what it points at might be anything of the player's.
TEST(SettingsFile, ALinkOrAnOversizedFileIsLeftAsItIsAndTheDefaultsPlay) {
    const std::string dir = FreshFolder("links");
    WriteFile(dir + "/passwd", "root:x:0:0:root:/root:/bin/sh\n");
    WriteFile(dir + "/sound.wav", "RIFF....WAVEfmt ");
    WriteFile(dir + "/mine.ini", Marked("[sound]\nvolume = 30\nnot a line\n"));
    const struct {
        const char* name;
        std::string target;  // "" for the oversized file of its own
        std::string warning;
    } cases[] = {
        {"a link to a copy of passwd", "passwd", "is a symbolic link"},
        {"a link to a sound", "sound.wav", "is a symbolic link"},
        {"a link to a settings file", "mine.ini", "is a symbolic link"},
        {"a file over the size limit", "", "larger than 64 KiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/settings.ini";
        fs::remove(path);
        if (c.target.empty()) {
            WriteFile(path, Marked(std::string(kLargestSettingsText, '#')));
        } else {
            fs::create_symlink(c.target, path);
        }
        const auto before = Contents(dir);
        Loaded loaded = Load(path);
        EXPECT_NE(loaded.warnings.find("\"" + path + "\""), std::string::npos) << loaded.warnings;
        EXPECT_NE(loaded.warnings.find(c.warning), std::string::npos) << loaded.warnings;
        EXPECT_EQ(loaded.settings.kept, PlayerOptions{});
        loaded.settings.kept.volume = 10;
        testing::internal::CaptureStderr();
        SaveSettingsFile(&loaded.settings);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(Contents(dir), before) << "the link, what it points at and the folder stay";
    }
}

// The one writer of whole files, by what lies at the name: what is written, what is refused,
// and that nothing is ever left beside the name or written through a link.
TEST(WholeFileWriter, WritesBesideAndRenamesAndNeverThroughALink) {
    const std::string dir = FreshFolder("writer");
    WriteFile(dir + "/old", "old\n");
    WriteFile(dir + "/target", "the player's own\n");
    fs::create_symlink("target", dir + "/link");
    fs::create_symlink("nowhere", dir + "/dangling");
    fs::create_directories(dir + "/folder");
    const std::string bytes = "new\n";
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const struct {
        const char* name;
        bool onlyNew;          // WriteNewFileWhole rather than ReplaceFileWhole
        bool written;
        bool taken;            // for WriteNewFileWhole: refused as a name that is there
        std::string reason;    // part of the reason when refused
    } cases[] = {
        {"fresh", false, true, false, ""},
        {"old", false, true, false, ""},
        {"link", false, false, false, kSymbolicLink},
        {"dangling", false, false, false, kSymbolicLink},
        {"folder", false, false, false, "Is a directory"},
        {"another", true, true, false, ""},
        {"target", true, false, true, ""},
        {"link", true, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.onlyNew ? " (new)" : ""));
        const std::string path = dir + "/" + c.name;
        std::string reason;
        bool taken = false;
        const bool written = c.onlyNew ? WriteNewFileWhole(path, data, bytes.size(), &taken, &reason)
                                       : ReplaceFileWhole(path, data, bytes.size(), &reason);
        EXPECT_EQ(written, c.written) << reason;
        EXPECT_EQ(taken, c.taken);
        if (c.written) {
            EXPECT_EQ(ReadAll(path), bytes);
        } else {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
    std::string reason;
    EXPECT_TRUE(ReplaceFileWhole("/dev/null", data, bytes.size(), &reason)) << "a device is written directly";
    EXPECT_EQ(ReadAll(dir + "/target"), "the player's own\n");
    EXPECT_TRUE(fs::is_symlink(dir + "/link"));
    EXPECT_FALSE(fs::exists(dir + "/nowhere"));
    for (const auto& [name, what] : Contents(dir)) EXPECT_NE(name[0], '.') << "left beside: " << name;
}

// Two games saving at once: each save is whole, and the file always holds one of them whole.
TEST(SettingsFile, TwoGamesSavingAtOnceLeaveOneWholeFileAndNeitherFails) {
    const std::string dir = FreshFolder("two-games");
    const std::string path = dir + "/settings.ini";
    constexpr int kGames = 2;
    constexpr int kSaves = 300;
    std::set<std::string> texts;
    for (int g = 0; g < kGames; ++g) {
        PlayerOptions settings;
        settings.volume = 10 + g;
        texts.insert(SettingsText(settings));
        const pid_t game = fork();
        if (game == 0) {
            int failed = 0;
            for (int n = 0; n < kSaves; ++n) {
                std::string reason;
                failed += !WriteSettingsText(FileAt(path), SettingsText(settings), &reason);
            }
            _exit(failed == 0 ? 0 : 1);
        }
        ASSERT_GT(game, 0);
    }
    int torn = 0, reads = 0;
    for (int ended = 0; ended < kGames;) {
        const std::string seen = ReadAll(path);
        if (!seen.empty()) {
            ++reads;
            torn += texts.count(seen) == 0;
        }
        int raw = 0;
        if (waitpid(-1, &raw, WNOHANG) <= 0) continue;
        ++ended;
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "a save failed";
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(texts.count(ReadAll(path)), 1u);
    for (const auto& [name, what] : Contents(dir)) EXPECT_EQ(name, "settings.ini") << "a file left beside it";
}

// What lies beside the settings file under a name a writer might take is never written through
// nor taken away: a planted link to another file, a folder.
TEST(SettingsFile, WhatLiesBesideTheFileIsNeitherWrittenThroughNorRemoved) {
    const std::string dir = FreshFolder("beside");
    const std::string path = dir + "/settings.ini";
    WriteFile(dir + "/victim", "the player's own file\n");
    fs::create_symlink("victim", path + ".new");
    fs::create_directories(dir + "/settings.ini.tmp");
    PlayerOptions settings;
    settings.volume = 40;
    std::string reason;
    ASSERT_TRUE(WriteSettingsText(FileAt(path), SettingsText(settings), &reason)) << reason;
    EXPECT_EQ(ReadAll(path), SettingsText(settings));
    EXPECT_EQ(ReadAll(dir + "/victim"), "the player's own file\n");
    EXPECT_TRUE(fs::is_symlink(path + ".new"));
    EXPECT_TRUE(fs::is_directory(dir + "/settings.ini.tmp"));
    fs::remove(path);
    fs::remove(path + ".new");
    fs::create_directories(path + ".new");
    ASSERT_TRUE(WriteSettingsText(FileAt(path), SettingsText(settings), &reason)) << reason;
    EXPECT_TRUE(fs::is_directory(path + ".new")) << "a folder of that name is no writer's to remove";
}

// Each line that cannot be taken says what becomes of it, and that is what the game plays with.
TEST(SettingsFile, EachWarningSaysWhatTheGamePlaysWith) {
    const std::string dir = FreshFolder("messages");
    const struct {
        std::string lines;
        std::string warning;  // after "FILE:", from the line on (the game's mark is line 1)
        int32_t volume;
        std::vector<std::pair<Action, std::string>> keys;  // the bindings played with
    } cases[] = {
        {"[sound]\nvolume = 5\nvolume = 7\n",
         "4: [sound] volume: set again (also on line 3); this later line's value is used", 7, {}},
        {"[sound]\nvolume = 5\nvolume = loud\n",
         "4: [sound] volume: \"loud\" is not a whole number from 0 to 100; line 3's value stands", 5, {}},
        {"[sound]\nvolume = loud\n",
         "3: [sound] volume: \"loud\" is not a whole number from 0 to 100; the default is used", kFullVolume, {}},
        {"[keys]\nup = Escape\nfire = Up\n",
         "4: [keys] fire: \"Up\" is bound to up already, on line 3; the default is used", kFullVolume,
         {{Action::kUp, "Up"}, {Action::kFire, KeyFileName(DefaultBindings().keys[static_cast<int>(Action::kFire)])}}},
        {"[keys]\nup = Escape\n",
         "3: [keys] up: Escape opens the options screen and is bound to nothing else; the default is used",
         kFullVolume, {{Action::kUp, "Up"}}},
        {"[sound]\nloudness = 3\n", "3: [sound] loudness: no such setting (the sound has volume); the line is ignored",
         kFullVolume, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::string path = dir + "/settings.ini";
        WriteFile(path, Marked(c.lines));
        const Loaded loaded = Load(path);
        const std::string want = path + ":" + c.warning;
        EXPECT_NE(loaded.warnings.find(want), std::string::npos) << loaded.warnings;
        EXPECT_EQ(loaded.warnings.find("; the default is used; "), std::string::npos) << loaded.warnings;
        EXPECT_EQ(loaded.settings.kept.volume, c.volume);
        for (const auto& [action, key] : c.keys) {
            EXPECT_EQ(KeyFileName(loaded.settings.kept.bindings.keys[static_cast<int>(action)]), key);
        }
    }
}

// --- Runs of the real program ---

constexpr int kExitOk = 0;

ProgramRun RunThere(const std::string& dir, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--headless", "--frames", "3", "--seed", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunNuinuiThere(dir, args);
}

// A broken file of the game's own is kept aside before it is mended, and a second broken start
// keeps its copy beside the first: never one written over.
TEST(SettingsFileRuns, EveryBrokenStartKeepsItsOwnCopy) {
    const std::string dir = FreshFolder("copies");
    std::vector<std::string> broken;
    for (int start = 0; start < 7; ++start) {
        broken.push_back(Marked("[sound]\nvolume = " + std::to_string(500 + start) + "\n"));
        WriteFile(dir + "/c.ini", broken.back());
        const ProgramRun run = RunThere(dir, {"--config", "c.ini"});
        EXPECT_EQ(run.status, kExitOk) << run.err;
        if (start < 5) {
            const std::string copy = dir + "/c.ini.bad" + (start == 0 ? "" : "." + std::to_string(start));
            EXPECT_NE(run.err.find("is kept as \"" + copy + "\" and written anew"), std::string::npos) << run.err;
            EXPECT_EQ(ReadAll(dir + "/c.ini"), SettingsText(PlayerOptions{}));
        } else {
            EXPECT_NE(run.err.find("left as it is"), std::string::npos) << run.err;
            EXPECT_EQ(ReadAll(dir + "/c.ini"), broken.back()) << "no room for a copy: it is not mended";
        }
    }
    EXPECT_EQ(ReadAll(dir + "/c.ini.bad"), broken[0]);
    for (int n = 1; n < 5; ++n) EXPECT_EQ(ReadAll(dir + "/c.ini.bad." + std::to_string(n)), broken[n]);
    EXPECT_FALSE(fs::exists(dir + "/c.ini.bad.5"));
}

// A file the game did not write (another program's, with a section of the same name) is read,
// with warnings, and never moved nor written over; one that is not there yet is the game's.
TEST(SettingsFileRuns, AnotherProgramsFileIsReadButNeverWritten) {
    const std::string dir = FreshFolder("other");
    const struct {
        const char* name;
        std::string text;
        int32_t volume;
    } cases[] = {
        {"another program's ini", "[window]\ncolumns = 80\nrows = 24\n[sound]\nvolume = 20\n", 20},
        {"a file with a mark of another", "; other settings\n[sound]\nvolume = 300\n", kFullVolume},
        {"notes", "remember the milk\n", kFullVolume},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir + "/other.ini", c.text);
        const auto before = Contents(dir);
        const ProgramRun run = RunThere(dir, {"--config", "other.ini"});
        EXPECT_EQ(run.status, kExitOk) << run.err;
        EXPECT_NE(run.err.find("other.ini"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("was not written by the game"), std::string::npos) << run.err;
        EXPECT_EQ(Contents(dir), before);
        testing::internal::CaptureStderr();
        SettingsFile kept = LoadSettingsFile(FileAt(dir + "/other.ini"), true);
        EXPECT_EQ(kept.kept.volume, c.volume);
        kept.kept.volume = 3;
        SaveSettingsFile(&kept);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("not saved"), std::string::npos) << said;
        EXPECT_EQ(Contents(dir), before) << "a change on the options screen is not written over it either";
    }
    fs::remove(dir + "/other.ini");
    SettingsFile fresh = LoadSettingsFile(FileAt(dir + "/new.ini"), true);
    fresh.kept.volume = 3;
    EXPECT_TRUE(SaveSettingsFile(&fresh));
    EXPECT_EQ(ReadAll(dir + "/new.ini").rfind(GamesMark(), 0), 0u);
}

// A full disk: the broken file stays until its mend is whole, and nothing is left beside it.
TEST(SettingsFileRuns, AFullDiskLeavesTheBrokenFileAsItWas) {
    const std::string dir = TempPath("full-disk");
    fs::create_directories(dir);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small tmpfs here";
    const std::string broken = Marked("[sound]\nvolume = 5\nbad\n");
    WriteFile(dir + "/c.ini", broken);
    {
        std::ofstream filler(dir + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    // Room for the copy, none for the mend; then no room at all.
    for (const uintmax_t room : {uintmax_t{4096}, uintmax_t{0}}) {
        SCOPED_TRACE(room);
        fs::resize_file(dir + "/filler", fs::file_size(dir + "/filler") / 4096 * 4096 - room);
        const auto before = Contents(dir);
        const ProgramRun run = RunThere(dir, {"--config", "c.ini"});
        EXPECT_EQ(run.status, kExitOk) << run.err;
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("written anew"), std::string::npos) << run.err;
        EXPECT_EQ(ReadAll(dir + "/c.ini"), broken);
        auto after = Contents(dir);
        after.erase("filler");
        auto expected = before;
        expected.erase("filler");
        EXPECT_EQ(after, expected) << "a copy or a new file was left";
    }
    umount(dir.c_str());
}

}  // namespace
