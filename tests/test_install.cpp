// The installed game: an install into a temporary prefix runs from another folder and finds its
// pictures with no option, and puts the icon at every size where desktops look for it
// (tools/checks/icon_set.py); the manual and --help tell the same options.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/game_fixture.h"

namespace {

// Gives the command's exit code, or -1 if it did not exit by itself, for instance when a signal
// killed it; comparing with 0 therefore catches both.
int Shell(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(Install, TheInstalledGameFindsItsDataFromAnyFolder) {
    const std::string prefix = TempPath("prefix");
    const std::string elsewhere = TempPath("elsewhere");
    ASSERT_EQ(Shell("rm -rf '" + prefix + "' && mkdir -p '" + elsewhere + "'"), 0);
    // The install writes its list of files into the build folder: what was there is put back.
    const std::string manifest = NUI_BUILD_DIR "/install_manifest.txt";
    std::ifstream before(manifest);
    const bool hadManifest = before.good();
    std::stringstream kept;
    if (hadManifest) kept << before.rdbuf();
    const int installed =
        Shell("cmake --install '" NUI_BUILD_DIR "' --prefix '" + prefix + "' >/dev/null");
    if (hadManifest) WriteFile(manifest, kept.str());
    else std::remove(manifest.c_str());
    ASSERT_EQ(installed, 0);
    for (const char* file : {"/bin/nuinui", "/share/nuinui/天使.bmp", "/share/nuinui/ヒット.wav",
                             "/share/applications/nuinui.desktop", "/share/mime/packages/nuinui.xml",
                             "/share/man/man6/nuinui.6"}) {
        EXPECT_TRUE(std::ifstream(prefix + file).good()) << file;
    }
    EXPECT_EQ(Shell("python3 -B '" NUI_SOURCE_DIR "/tools/checks/icon_set.py' tree '" + prefix +
                    "/share/icons/hicolor'"),
              0);
    const std::string trace = elsewhere + "/trace.jsonl";
    EXPECT_EQ(Shell("cd '" + elsewhere + "' && '" + prefix +
                    "/bin/nuinui' --headless --frames 50 --seed 2 --trace trace.jsonl"),
              0);
    EXPECT_EQ(ReadTrace(trace).size(), 50u);
}

// The list is written out by hand: a new option is compared only once it is added here.
TEST(Install, ManualAndHelpNameTheSameOptions) {
    std::ifstream in(NUI_SOURCE_DIR "/docs/nuinui.6");
    std::stringstream manual;
    manual << in.rdbuf();
    const ProgramRun help = RunNuinui({"--help"});
    for (const char* option : {"data", "fps", "scale", "fullscreen", "seed", "headless", "frames",
                               "input", "record", "trace", "screenshot", "autopilot", "help",
                               "version"}) {
        const std::string dashed = std::string("--") + option;
        // The manual's source writes each dash as \- and the literal doubles the backslashes, so
        // for data the search is for \-\-data.
        const std::string escaped = std::string("\\-\\-") + option;
        EXPECT_NE(help.out.find(dashed), std::string::npos) << dashed << " missing from --help";
        EXPECT_NE(manual.str().find(escaped), std::string::npos) << dashed << " missing from the manual";
    }
}

}  // namespace
