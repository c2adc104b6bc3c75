// The player's settings on disk: where a run looks for them, a broken file kept aside as .bad
// before a new one is written, a folder that cannot be written warned of once, and nothing of a
// player's machine read by a run that nobody watches.

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/settings_file.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

SettingsPlace FileAt(const std::string& path) { return SettingsPlace{SettingsPlace::Kind::File, path}; }

struct Loaded {
    SettingsFile settings;
    std::string warnings;
};

// A text as the game writes it: its first line is the game's mark.
std::string Marked(const std::string& lines) {
    const std::string text = SettingsText(PlayerOptions{});
    return text.substr(0, text.find('\n') + 1) + lines;
}

Loaded Load(const SettingsPlace& place, bool named = false) {
    testing::internal::CaptureStderr();
    Loaded loaded{LoadSettingsFile(place, named), ""};
    loaded.warnings = testing::internal::GetCapturedStderr();
    return loaded;
}

TEST(SettingsFile, AMissingFileGivesTheDefaultsAndIsWrittenOnlyOnAChange) {
    const std::string path = FreshFolder("missing") + "/deeper/settings.ini";
    Loaded loaded = Load(FileAt(path));
    EXPECT_EQ(loaded.warnings, "");
    EXPECT_EQ(loaded.settings.kept, PlayerOptions{});
    EXPECT_FALSE(fs::exists(path));
    loaded.settings.kept.volume = 70;
    EXPECT_TRUE(SaveSettingsFile(&loaded.settings));
    std::vector<SettingsProblem> problems;
    EXPECT_EQ(ParseSettingsText(ReadAll(path), &problems).volume, 70) << "its folder is made too";
    EXPECT_TRUE(problems.empty());
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        EXPECT_EQ(entry.path().string(), path) << "the new file is renamed into place";
    }
}

TEST(SettingsFile, ABrokenFileIsNamedKeptAsBadAndWrittenAnew) {
    const std::string path = FreshFolder("broken") + "/settings.ini";
    const std::string broken = Marked("[window]\nscale = 2\nscale = 3\n[sound]\nvolume = loud\n[keys]\nfire = Z\n");
    WriteFile(path, broken);
    const Loaded loaded = Load(FileAt(path));
    EXPECT_NE(loaded.warnings.find("nuinui: warning: " + path + ":4: [window] scale: set again"),
              std::string::npos)
        << loaded.warnings;
    EXPECT_NE(loaded.warnings.find(path + ":6: [sound] volume: \"loud\" is not a whole number from 0 to 100; the default is used"),
              std::string::npos)
        << loaded.warnings;
    EXPECT_NE(loaded.warnings.find("\"" + path + "\" is kept as \"" + path + ".bad\" and written anew"),
              std::string::npos)
        << loaded.warnings;
    EXPECT_EQ(ReadAll(path + ".bad"), broken) << "never a silent loss";
    PlayerOptions expected;
    expected.scale = 3;  // the later line wins
    BindKey(&expected.bindings, Action::kFire, SDL_SCANCODE_Z);
    EXPECT_EQ(loaded.settings.kept, expected) << "what was good stands";
    EXPECT_EQ(ReadAll(path), SettingsText(expected));
    EXPECT_EQ(Load(FileAt(path)).warnings, "") << "the new file reads without a word";
}

TEST(SettingsFile, WhatCannotBeReadAndWhatIsNoFileAreLeftAlone) {
    const std::string dir = FreshFolder("unreadable");
    const std::string large = dir + "/large.ini";
    WriteFile(large, std::string(kLargestSettingsText + 1, '#'));
    const Loaded tooLarge = Load(FileAt(large));
    EXPECT_NE(tooLarge.warnings.find("cannot read \"" + large + "\": larger than 64 KiB; the defaults are used"),
              std::string::npos)
        << tooLarge.warnings;
    EXPECT_FALSE(fs::exists(large + ".bad"));
    EXPECT_EQ(fs::file_size(large), kLargestSettingsText + 1);

    const std::string folder = dir + "/folder.ini";
    fs::create_directories(folder);
    Loaded notAFile = Load(FileAt(folder));
    EXPECT_NE(notAFile.warnings.find("\"" + folder + "\" is not a file: the defaults are used"), std::string::npos)
        << notAFile.warnings;
    notAFile.settings.kept.volume = 10;
    EXPECT_FALSE(SaveSettingsFile(&notAFile.settings)) << "not saved, as was said";
    EXPECT_TRUE(notAFile.settings.saveFailed) << "the options screen shows it";
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(folder + ".bad"));
}

// --config names a file: one the game did not write (a slip of the hand) is never put aside nor
// written over; a settings file of the game's own with a bad line is mended as usual.
TEST(SettingsFile, AFileNamedOnTheCommandLineThatIsNoSettingsFileIsLeftAlone) {
    const std::string dir = FreshFolder("named");
    const std::string other = dir + "/notes.txt";
    WriteFile(other, "remember the milk\nvolume = 3\n");
    Loaded loaded = Load(FileAt(other), true);
    EXPECT_NE(loaded.warnings.find("\"" + other + "\" was not written by the game"), std::string::npos)
        << loaded.warnings;
    loaded.settings.kept.volume = 10;
    EXPECT_FALSE(SaveSettingsFile(&loaded.settings));
    EXPECT_EQ(ReadAll(other), "remember the milk\nvolume = 3\n");
    EXPECT_FALSE(fs::exists(other + ".bad"));

    const std::string large = dir + "/large.bin";
    WriteFile(large, std::string(kLargestSettingsText + 1, 'x'));
    EXPECT_NE(Load(FileAt(large), true).warnings.find("left as it is"), std::string::npos);
    EXPECT_EQ(fs::file_size(large), kLargestSettingsText + 1);

    const std::string mine = dir + "/mine.ini";
    WriteFile(mine, Marked("[sound]\nvolume = 3000\n"));
    Load(FileAt(mine), true);
    EXPECT_EQ(ReadAll(mine + ".bad"), Marked("[sound]\nvolume = 3000\n"));
    EXPECT_EQ(ReadAll(mine), SettingsText(PlayerOptions{}));
}

// A link might point at anything of the player's: neither it nor what it points at is read or
// written, and the settings folder is the link's own.
TEST(SettingsFile, AFileThatIsALinkIsNeitherFollowedNorReplaced) {
    const std::string dir = FreshFolder("linked");
    fs::create_directories(dir + "/elsewhere");
    const std::string target = dir + "/elsewhere/mine.ini";
    const std::string link = dir + "/settings.ini";
    WriteFile(target, Marked("[sound]\nvolume = 30\n"));
    fs::create_symlink("elsewhere/mine.ini", link);
    Loaded loaded = Load(FileAt(link));
    EXPECT_EQ(loaded.settings.kept.volume, kFullVolume);
    EXPECT_NE(loaded.warnings.find("\"" + link + "\" is a symbolic link"), std::string::npos) << loaded.warnings;
    loaded.settings.kept.volume = 60;
    EXPECT_FALSE(SaveSettingsFile(&loaded.settings));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(target), Marked("[sound]\nvolume = 30\n"));
    EXPECT_EQ(SettingsFolder(FileAt(link)), dir);
}

// A small file system of the test's own, made read-only after the settings are in it; skipped
// where it cannot be mounted.
struct ReadOnlyFolder {
    std::string dir;
    bool mounted = false;
    explicit ReadOnlyFolder(const std::string& contents) : dir(TempPath("read-only")) {
        fs::create_directories(dir);
        mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted) return;
        if (!contents.empty()) WriteFile(dir + "/settings.ini", contents);
        mounted = mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }
    ~ReadOnlyFolder() {
        if (mounted) umount(dir.c_str());
    }
};

TEST(SettingsFile, AReadOnlyFolderIsWarnedOfOnceAndTheGamePlaysOn) {
    {
        ReadOnlyFolder folder(Marked("[sound]\nvolume = 20\n"));
        if (!folder.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here";
        const std::string path = folder.dir + "/settings.ini";
        Loaded loaded = Load(FileAt(path));
        EXPECT_EQ(loaded.warnings, "");
        EXPECT_EQ(loaded.settings.kept.volume, 20);
        loaded.settings.kept.volume = 90;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SaveSettingsFile(&loaded.settings));
        EXPECT_FALSE(SaveSettingsFile(&loaded.settings));
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(warnings, "nuinui: warning: cannot save the settings in \"" + path +
                                "\": Read-only file system; they last until the program ends\n");
        EXPECT_TRUE(loaded.settings.saveFailed);
        EXPECT_EQ(ReadAll(path), Marked("[sound]\nvolume = 20\n"));
    }
    {
        ReadOnlyFolder folder(Marked("volume = 20\n"));
        const std::string path = folder.dir + "/settings.ini";
        const Loaded loaded = Load(FileAt(path));
        EXPECT_NE(loaded.warnings.find("cannot keep \"" + path + "\" as \"" + path +
                                       ".bad\": Read-only file system; it is left as it is and the settings are not saved this run"),
                  std::string::npos)
            << loaded.warnings;
        EXPECT_FALSE(loaded.settings.writable) << "a broken file that cannot go aside is never written over";
    }
}

// Where a run looks: the command line first; a run nobody watches reads nothing of the
// player's machine.
TEST(SettingsFile, PlaceOfTheSettingsByTheCommandLineAndTheEnvironment) {
    const std::string config = FreshFolder("config-home");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const char* ci = std::getenv("CI");
    const std::string savedCi = ci ? ci : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("CI");
    const auto placeOf = [](std::vector<std::string> args) {
        std::vector<const char*> argv = {"nuinui"};
        for (const std::string& a : args) argv.push_back(a.c_str());
        CommandLine options;
        std::string error;
        EXPECT_TRUE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, &error)) << error;
        return PlaceOfSettings(options);
    };
    EXPECT_EQ(placeOf({}).path, config + "/nuinui/settings.ini");
    EXPECT_EQ(placeOf({"--scale", "2"}).kind, SettingsPlace::Kind::File);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--headless", "--frames", "1"}, {"--input", "x.txt"}, {"--autopilot"}, {"--no-config"}}) {
        EXPECT_EQ(placeOf(args).kind, SettingsPlace::Kind::None) << args[0];
    }
    EXPECT_EQ(placeOf({"--headless", "--frames", "1", "--config", "/tmp/s.ini"}).path, "/tmp/s.ini");
    EXPECT_EQ(placeOf({"--config=s.ini"}).path, fs::current_path().string() + "/s.ini");
    setenv("CI", "true", 1);
    EXPECT_EQ(placeOf({}).kind, SettingsPlace::Kind::None);
    unsetenv("CI");
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    setenv("HOME", config.c_str(), 1);
    EXPECT_EQ(placeOf({}).path, config + "/.config/nuinui/settings.ini")
        << "a relative XDG_CONFIG_HOME is no folder";
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", savedHome.c_str(), 1);
    if (!savedCi.empty()) setenv("CI", savedCi.c_str(), 1);
}

TEST(SettingsFile, TheCommandLineWinsForTheRunOnly) {
    PlayerOptions kept;
    kept.scale = 3;
    kept.language = Language::kEnglish;
    kept.volume = 50;
    CommandLine options;
    EXPECT_EQ(SettingsInEffect(kept, options), kept);
    options.scale = 1;
    options.fullscreen = true;
    options.language = Language::kJapanese;
    options.languageGiven = true;
    const PlayerOptions s = SettingsInEffect(kept, options);
    EXPECT_EQ(s.scale, 1);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.language, Language::kJapanese);
    EXPECT_EQ(s.volume, 50);
}

// Bindings map the player's keys to the game's before the key poll, and the language, the
// window and the volume are no part of the game: a replay plays to the same trace byte for byte
// whatever the settings file says, and a headless run reads no settings file unless told to.
TEST(SettingsFileAndRuns, TracesAreTheSameWithAndWithoutASettingsFile) {
    const std::string dir = FreshFolder("runs");
    const std::string config = dir + "/settings.ini";
    WriteFile(config,
              "[window]\nscale = 3\nfullscreen = yes\n[texts]\nlanguage = en\n[sound]\nvolume = 0\n"
              "[keys]\nfire = Z\nup = W\nback = Left Shift\n[pad]\nfire = b\nswap_confirm_back = yes\n");
    const std::string before = ReadAll(config);
    const std::string replay = std::string(NUI_TEST_DATA_DIR) + "/replays/won_normal.txt";
    const auto trace = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--headless", "--frames", "1500", "--input", replay,
                                         "--trace", dir + "/trace.jsonl"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramRun run = RunNuinui(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return ReadAll(dir + "/trace.jsonl");
    };
    const std::string plain = trace({"--no-config"});
    ASSERT_GT(plain.size(), 100000u);
    EXPECT_EQ(trace({"--config", config}), plain);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    fs::create_directories(dir + "/nuinui");
    WriteFile(dir + "/nuinui/settings.ini", "not a settings file at all\n");
    EXPECT_EQ(trace({}), plain) << "a headless run reads no settings file of its own accord";
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ReadAll(dir + "/nuinui/settings.ini"), "not a settings file at all\n");
    EXPECT_EQ(ReadAll(config), before) << "a run that changes nothing writes nothing";
}

TEST(SettingsFileAndRuns, ABrokenFileGivenOnTheCommandLineWarnsAndThePlayGoesOn) {
    const std::string dir = FreshFolder("broken-run");
    const std::string config = dir + "/mine.ini";
    WriteFile(config, Marked("[sound]\nvolume = 300\n"));
    const ProgramRun run = RunNuinui({"--headless", "--frames", "20", "--seed", "1", "--config", config});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find(config + ":3: [sound] volume: \"300\" is not a whole number from 0 to 100"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadAll(config + ".bad"), Marked("[sound]\nvolume = 300\n"));
    EXPECT_EQ(ReadAll(config), SettingsText(PlayerOptions{}));
}

TEST(SettingsFileAndRuns, AReadOnlySettingsFolderGivesAWarningAndTheGamePlaysOn) {
    ReadOnlyFolder folder(Marked("[sound]\nvolume = loud\n"));
    if (!folder.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here";
    const std::string config = folder.dir + "/settings.ini";
    const std::string trace = TempPath("read-only.jsonl");
    const ProgramRun run =
        RunNuinui({"--headless", "--frames", "30", "--seed", "1", "--config", config, "--trace", trace});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("cannot keep \"" + config + "\" as"), std::string::npos) << run.err;
    EXPECT_EQ(ReadTrace(trace).size(), 30u);
    EXPECT_EQ(ReadAll(config), Marked("[sound]\nvolume = loud\n"));
}

TEST(SettingsFileAndRuns, TheSettingsFileIsNoOtherFileOfTheRun) {
    const std::string dir = FreshFolder("shared-run");
    const std::string config = dir + "/s.ini";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--config", config, "--no-config"}, "--no-config: cannot be used with --config"},
        {{"--config", config, "--trace", config}, "--config \"" + config + "\": the same file as --trace"},
        {{"--config", config, "--record", config}, "--config \"" + config + "\": the same file as --record"},
        {{"--config", ""}, "--config: the name is empty"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = RunNuinui(args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(config));
    }
}

}  // namespace
