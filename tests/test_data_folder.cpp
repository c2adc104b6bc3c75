// The data folder, found and checked at start-up: a game whose data lacks a file, or holds one
// that cannot be read or decoded, ends before its first tick, naming every such file and every
// folder it searched, even for a picture first drawn late in the battle or a sound that is no
// file; once started, the game reads nothing of the folder again.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/headless.h"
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

// A copy of the generated data in a folder of its own.
std::string CopiedData(const std::string& name) {
    const std::string dir = TempPath(name);
    std::filesystem::remove_all(dir);
    std::filesystem::copy(NUI_ASSET_DIR, dir);
    return dir;
}

void Put16(std::string* out, uint32_t v) {
    out->push_back(static_cast<char>(v & 0xff));
    out->push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string* out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// A wave file: its format chunk as given, then the samples.
std::string WaveFile(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                     size_t sampleBytes) {
    std::string fmt;
    Put16(&fmt, format);
    Put16(&fmt, channels);
    Put32(&fmt, rate);
    Put32(&fmt, rate * channels * bits / 8);
    Put16(&fmt, static_cast<uint16_t>(channels * bits / 8));
    Put16(&fmt, bits);
    std::string body = "WAVEfmt ";
    Put32(&body, static_cast<uint32_t>(fmt.size()));
    body += fmt + "data";
    Put32(&body, static_cast<uint32_t>(sampleBytes));
    body += std::string(sampleBytes, '\x40');
    std::string file = "RIFF";
    Put32(&file, static_cast<uint32_t>(body.size()));
    return file + body;
}

std::string RandomBytes(size_t count) {
    std::string bytes;
    uint32_t x = 12345;
    for (size_t n = 0; n < count; ++n) {
        x = x * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(x >> 24));
    }
    return bytes;
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kMpegLayer3 = 0x55;

// A sound that cannot be played is named like a broken picture, with the picture, in one
// message before the first tick; none is silently muted.
TEST(DataFolder, EveryBrokenPictureAndSoundIsNamedAtOnceBeforeTheFirstTick) {
    const struct {
        const char* how;
        std::string sound;
        const char* reason;
    } kSounds[] = {
        {"empty", "", "the file is empty"},
        {"random bytes", RandomBytes(5000), "not a Waveform file"},
        {"no channels", WaveFile(kPcm, 0, 22050, 16, 4000), "Invalid number of channels"},
        {"a rate of 0", WaveFile(kPcm, 1, 0, 16, 4000), "Invalid sample rate"},
        {"a compressed format", WaveFile(kMpegLayer3, 1, 22050, 16, 4000), "MPEG formats not supported"},
        {"no samples", WaveFile(kPcm, 1, 22050, 16, 0), "holds no samples"},
        {"too long", WaveFile(kPcm, 1, 1000, 8, 61000), "too long (61 seconds"},
        {"too large", WaveFile(kPcm, 2, 44100, 16, size_t{9} << 20), "too large (9437228 bytes"},
    };
    for (const auto& s : kSounds) {
        SCOPED_TRACE(s.how);
        const std::string data = CopiedData("broken-data");
        WriteFile(data + "/戦艦.bmp", "BM not a picture after all");  // first drawn late in the battle
        WriteFile(data + "/艦長.bmp", RandomBytes(3000));
        WriteFile(data + "/ヒット.wav", s.sound);
        const std::string trace = TempPath("trace.jsonl");
        std::remove(trace.c_str());
        const ProgramRun r = RunNuinui({"--headless", "--frames", "3000", "--autopilot", "--data",
                                        data, "--trace", trace});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("nuinui: \"戦艦.bmp\": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nuinui: \"艦長.bmp\": "), std::string::npos) << r.err;
        const size_t sound = r.err.find("nuinui: \"ヒット.wav\": ");
        ASSERT_NE(sound, std::string::npos) << r.err;
        EXPECT_NE(r.err.find(s.reason, sound), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("\"" + data + "\""), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(trace)) << "the run started";
    }
}

// Every picture and sound is in memory before the first tick: the folder may go.
TEST(DataFolder, MovingTheDataFolderAwayDuringPlayChangesNothing) {
    const std::string data = CopiedData("moving-data");
    const std::string away = data + "-away";
    std::filesystem::remove_all(away);
    const std::vector<std::string> run = {"--headless", "--frames", "2500", "--autopilot", "--seed",
                                          "4", "--data", data};
    const std::string expected = TempPath("expected.jsonl");
    std::vector<std::string> reference = run;
    reference.insert(reference.end(), {"--trace", expected});
    ASSERT_EQ(RunNuinui(reference).status, 0);

    const std::string trace = TempPath("moved.jsonl");
    std::vector<std::string> args = {NUI_BINARY};
    args.insert(args.end(), run.begin(), run.end());
    args.insert(args.end(), {"--trace", trace});
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(NUI_BINARY, argv.data());
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadText(trace).size() < 10 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::filesystem::rename(data, away);
    int raw = 0;
    waitpid(pid, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(ReadTrace(trace).size(), 2500u);
    EXPECT_TRUE(ReadText(trace) == ReadText(expected)) << "the game played differently";
}

// Text from outside (a --data value, a folder's name) reaches the terminal escaped: no control
// byte but the line feeds between lines.
TEST(DataFolder, OutsideTextInMessagesIsEscaped) {
    const std::string hostile = "\x1b]0;x\x07\x1b[31mRED\nline";
    const Installed installed;
    ASSERT_EQ(Shell("rm '" + installed.data + "'/*.bmp"), 0);
    const std::string folder = installed.elsewhere + "/" + hostile;
    std::filesystem::create_directories(folder);
    const std::string errPath = TempPath("escaped.err");
    for (const std::string& command :
         {"'" + installed.prefix + "/bin/nuinui' --headless --frames 1 '--data=" + hostile + "'",
          "cd '" + folder + "' && '" + installed.prefix + "/bin/nuinui' --headless --frames 1"}) {
        SCOPED_TRACE(command);
        const int status = Shell(command + " 2>'" + errPath + "'");
        EXPECT_NE(status, 0);
        const std::string err = ReadText(errPath);
        EXPECT_NE(err.find("\\x1b]0;x\\x07\\x1b[31mRED\\x0aline"), std::string::npos) << err;
        for (const char c : err) {
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n')
                << "control byte " << static_cast<int>(c) << " in: " << err;
        }
        size_t start = 0;
        for (size_t end; (end = err.find('\n', start)) != std::string::npos; start = end + 1) {
            EXPECT_EQ(err.compare(start, 8, "nuinui: "), 0) << err.substr(start, end - start);
        }
    }
}

// The programs that play a game of their own (the benchmarks, the replay search) name a data
// folder that is none as the game does: escaped.
TEST(DataFolder, AHeadlessGameOfItsOwnEscapesAFolderThatIsNone) {
    std::string error;
    EXPECT_FALSE(OpenHeadlessGame("/no such folder\x1b[31mRED", &error));
    EXPECT_EQ(error, "\"/no such folder\\x1b[31mRED\" is not a folder");
}

// A folder that cannot be looked into is said to be one, not taken for a folder without the
// pictures. (The super-user may look into any folder: the program is run as another user then.)
TEST(DataFolder, AFolderWithoutSearchPermissionSaysPermissionDenied) {
    std::string base = "/tmp/nuinui-locked-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    const std::string data = base + "/data";
    std::filesystem::copy(NUI_ASSET_DIR, data);
    chmod(base.c_str(), 0755);
    chmod(data.c_str(), 0644);
    std::string as;
    if (geteuid() == 0) {
        if (Shell("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv to drop privileges";
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups -- ";
    }
    const std::string errPath = base + "/err.txt";
    const int status = Shell(as + "'" NUI_BINARY "' --headless --frames 1 --data '" + data + "' 2>'" +
                             errPath + "'");
    const std::string err = ReadText(errPath);
    chmod(data.c_str(), 0755);
    std::filesystem::remove_all(base);
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find("\"" + data + "\": permission denied"), std::string::npos) << err;
    EXPECT_EQ(err.find("no folder holds"), std::string::npos) << err;
}

}  // namespace
