// Where F12 saves: the pictures folder, else the folder the program was started in, never the
// folder the program has moved into since; always under a name of its own.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/frame_size.h"
#include "platform/screenshot.h"
#include "platform/system.h"
#include "support/game_fixture.h"

namespace {

const std::vector<uint16_t> kBlackFrame(kFrameWidth * kFrameHeight, 0);

// Missing parent folders are made too, and a folder that exists is no error. Returning the path
// lets a caller create and name a folder in one line.
std::string MakeFolder(const std::string& path) {
    std::filesystem::create_directories(path);
    return path;
}

TEST(ScreenshotFolder, PicturesFolderThenHomePicturesThenTheStartFolder) {
    const std::string root = MakeFolder(TempPath("shots"));
    const std::string start = MakeFolder(root + "/start");
    const std::string entered = MakeFolder(root + "/data");  // where the program moved
    const std::string xdg = MakeFolder(root + "/xdg");
    const std::string home = MakeFolder(root + "/home");
    const std::string bare = MakeFolder(root + "/bare-home");
    MakeFolder(home + "/Pictures");
    // This folder exists on purpose: a relative setting would find it from the current folder, so
    // the expected fall to the start folder cannot come from it being missing.
    MakeFolder(entered + "/relative");
    const std::string config = MakeFolder(root + "/config");
    const std::string configured = MakeFolder(root + "/configured");
    // $HOME is written literally into the file, so the expected bare-home/Bilder also checks that
    // the variable is expanded.
    WriteFile(configured + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    MakeFolder(bare + "/Bilder");
    const std::optional<std::string> none;
    const struct {
        std::optional<std::string> picturesVariable, home, configHome;
        std::string folder;
    } cases[] = {
        {xdg, home, config, xdg},
        {none, home, config, home + "/Pictures"},
        {none, bare, configured, bare + "/Bilder"},
        {none, bare, config, start},
        {none, none, none, start},
        {std::string("relative"), none, none, start},  // relative would mean the data folder
    };
    const std::string previous = CurrentDir();
    // The start folder is set before the move into the data folder, so the two differ in every
    // case.
    SetStartFolder(start);
    std::filesystem::current_path(entered);
    for (const auto& c : cases) {
        // All three variables are set or unset in each round, so the settings of the machine
        // running the test have no influence.
        const ScopedVariable pictures("XDG_PICTURES_DIR", c.picturesVariable);
        const ScopedVariable homeVariable("HOME", c.home);
        const ScopedVariable configVariable("XDG_CONFIG_HOME", c.configHome);
        std::string path, error;
        ASSERT_TRUE(SaveNewScreenshot(kBlackFrame.data(), kFrameWidth, kFrameHeight, &path, &error))
            << error;
        // Only the folder is compared, as the file name is chosen by the saving code.
        EXPECT_EQ(std::filesystem::path(path).parent_path().string(), c.folder) << path;
        EXPECT_EQ(std::filesystem::path(path).extension(), ".png") << path;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    }
    std::filesystem::current_path(previous);
}

// The data folder holds the game's own pictures and sounds only: a pictures folder that is it
// (by its name, a link to it, a slash more) is passed over for the next place, and with none
// left F12 refuses. A folder written with a slash at its end gives a clean name.
TEST(ScreenshotFolder, NeverTheDataFolderByAnyName) {
    const std::string root = MakeFolder(TempPath("data-shots"));
    const std::string data = MakeFolder(root + "/data");
    const std::string home = MakeFolder(root + "/home");
    const std::string bare = MakeFolder(root + "/bare-home");
    const std::string xdg = MakeFolder(root + "/xdg");
    const std::string start = MakeFolder(root + "/start");
    const std::string config = MakeFolder(root + "/config");
    MakeFolder(home + "/Pictures");
    std::filesystem::create_symlink(data, root + "/data-link");
    const std::optional<std::string> none;
    const struct {
        const char* name;
        std::optional<std::string> pictures;
        std::string home, start;
        std::string folder;  // "" when F12 refuses
    } cases[] = {
        {"the pictures folder is the data folder", data, home, start, home + "/Pictures"},
        {"a link to it", root + "/data-link", home, start, home + "/Pictures"},
        {"it with a slash more", data + "/", home, start, home + "/Pictures"},
        {"no pictures folder, started in the data folder", none, bare, data, ""},
        {"only the data folder and a start inside it", data, bare, data, ""},
        {"a pictures folder with a slash at its end", xdg + "/", home, start, xdg},
    };
    const std::string previousData = DataFolder();
    SetDataFolder(data);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedVariable pictures("XDG_PICTURES_DIR", c.pictures);
        const ScopedVariable homeVariable("HOME", c.home);
        const ScopedVariable configVariable("XDG_CONFIG_HOME", config);
        SetStartFolder(c.start);
        std::string path, error;
        const bool saved = SaveNewScreenshot(kBlackFrame.data(), kFrameWidth, kFrameHeight, &path, &error);
        if (c.folder.empty()) {
            EXPECT_FALSE(saved) << path;
            EXPECT_NE(error.find("data folder"), std::string::npos) << error;
        } else {
            ASSERT_TRUE(saved) << error;
            EXPECT_EQ(std::filesystem::path(path).parent_path().string(), c.folder) << path;
            EXPECT_EQ(path.find("//"), std::string::npos) << path;
        }
        EXPECT_TRUE(std::filesystem::is_empty(data)) << "a picture in the data folder";
    }
    SetDataFolder(previousData);
}

// Two programs saving in the same second never write over each other, nor over a file that is
// there: each takes its name exclusively.
TEST(ScreenshotFolder, TwoProgramsSavingAtOnceKeepEveryPicture) {
    const std::string pictures = MakeFolder(TempPath("shared-pictures"));
    // Set before the forks, so both children inherit it and save into the same folder.
    const ScopedVariable variable("XDG_PICTURES_DIR", pictures);
    constexpr int kPrograms = 2;
    constexpr int kEach = 25;
    pid_t children[kPrograms];
    for (pid_t& child : children) {
        child = fork();
        if (child == 0) {
            // Each program's picture differs from the other's, so an overwritten one shows.
            std::vector<uint16_t> frame(kFrameWidth * kFrameHeight, static_cast<uint16_t>(getpid()));
            int saved = 0;
            for (int n = 0; n < kEach; ++n) {
                std::string path, error;
                // A successful save adds 1 and a failed one 0.
                saved += SaveNewScreenshot(frame.data(), kFrameWidth, kFrameHeight, &path, &error);
            }
            // _exit ends the child at once, without the exit handlers or destructors it inherited
            // from the test program; its result reaches the parent only as the exit status.
            _exit(saved == kEach ? 0 : 1);
        }
        ASSERT_GT(child, 0);
    }
    // Both children must have finished before the folder is read, or pictures could still be
    // missing or half written.
    for (const pid_t child : children) {
        int raw = 0;
        waitpid(child, &raw, 0);
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    }
    std::map<uint16_t, int> byProgram;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
        std::vector<uint16_t> pixels;
        int32_t width = 0, height = 0;
        std::string error;
        ASSERT_TRUE(LoadPng(entry.path().c_str(), &pixels, &width, &height, &error)) << error;
        // Each picture has a single colour, so its first pixel tells which program saved it.
        ++byProgram[pixels[0]];
        ++files;
    }
    // 2 * 25 = 50 files; one picture written over another would leave fewer.
    EXPECT_EQ(files, kPrograms * kEach);
    for (const auto& [pixel, count] : byProgram) EXPECT_EQ(count, kEach) << pixel;
}

}  // namespace
