// The data folder, found and checked at start-up: a game whose data lacks a file ends before
// its first tick, naming every file that is missing and every folder it searched, even for a
// picture first drawn late in the battle or a sound that is no file.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "support/game_fixture.h"

namespace {

int Shell(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An installation in a temporary prefix: the program in bin/, its data in share/nuinui/.
struct Installed {
    std::string prefix = TempPath("prefix");
    std::string data = prefix + "/share/nuinui";
    std::string elsewhere = TempPath("elsewhere");

    Installed() {
        EXPECT_EQ(Shell("rm -rf '" + prefix + "' '" + elsewhere + "' && mkdir -p '" + prefix +
                        "/bin' '" + data + "' '" + elsewhere + "' && cp '" NUI_BINARY "' '" +
                        prefix + "/bin/' && cp '" NUI_ASSET_DIR "'/*.bmp '" NUI_ASSET_DIR
                        "'/*.wav '" + data + "/'"),
                  0);
    }
    // Runs the installed program from another folder; its standard error is returned.
    int Run(const std::string& trace, std::string* err) const {
        const std::string errPath = elsewhere + "/err.txt";
        const int status = Shell("cd '" + elsewhere + "' && '" + prefix +
                                 "/bin/nuinui' --headless --frames 1 --trace '" + trace +
                                 "' 2>'" + errPath + "'");
        *err = ReadText(errPath);
        return status;
    }
};

struct Breakage {
    const char* file;
    const char* how;     // shell commands run in the data folder; $f is the file
    const char* reason;  // what the message must say of it
};

const Breakage kBreakages[] = {
    {"天使.bmp", "rm \"$f\"", "file not found"},
    {"戦艦.bmp", "rm \"$f\"", "file not found"},  // first drawn when the battleship comes
    {"ヒット.wav", "rm \"$f\" && mkfifo \"$f\"", "not a file"},
    {"数字.bmp", "rm \"$f\" && mkdir \"$f\"", "not a file"},
};

TEST(DataFolder, AnyMissingFileEndsTheStartNamingItAndEveryFolderSearched) {
    for (const Breakage& b : kBreakages) {
        SCOPED_TRACE(b.file);
        const Installed installed;
        ASSERT_EQ(Shell("cd '" + installed.data + "' && f='" + b.file + "' && " + b.how), 0);
        const std::string trace = installed.elsewhere + "/trace.jsonl";
        std::string err;
        EXPECT_EQ(installed.Run(trace, &err), 1);
        EXPECT_NE(err.find("\"" + std::string(b.file) + "\" (" + b.reason + ")"),
                  std::string::npos) << err;
        for (const std::string& folder :
             {installed.prefix + "/bin/assets", installed.data, installed.elsewhere}) {
            EXPECT_NE(err.find(folder), std::string::npos) << folder << " not named: " << err;
        }
        EXPECT_TRUE(ReadTrace(trace).empty()) << "a tick ran";
    }
}

TEST(DataFolder, EveryMissingFileIsNamedAtOnce) {
    const Installed installed;
    ASSERT_EQ(Shell("cd '" + installed.data + "' && rm くも.bmp 涙.bmp 天使.wav"), 0);
    std::string err;
    EXPECT_EQ(installed.Run(installed.elsewhere + "/trace.jsonl", &err), 1);
    for (const char* file : {"くも.bmp", "涙.bmp", "天使.wav"}) {
        EXPECT_NE(err.find(file), std::string::npos) << file << ": " << err;
    }
    EXPECT_EQ(err.find("タイトル.bmp"), std::string::npos) << err;
}

TEST(UnreadableFileReason, SaysWhyAPathIsNoReadableFile) {
    const std::string dir = TempPath("reasons");
    ASSERT_EQ(Shell("rm -rf '" + dir + "' && mkdir -p '" + dir + "/folder' && touch '" + dir +
                    "/file' && mkfifo '" + dir + "/fifo'"),
              0);
    const struct {
        const char* name;
        const char* reason;
    } kCases[] = {{"file", ""}, {"missing", "file not found"}, {"folder", "not a file"},
                  {"fifo", "not a file"}};
    for (const auto& c : kCases) {
        EXPECT_EQ(UnreadableFileReason(dir + "/" + c.name), c.reason) << c.name;
    }
}

}  // namespace
