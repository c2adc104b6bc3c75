#include "support/game_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/entity.h"
#include "core/world.h"
#include "core/random.h"
#include "game/frame.h"
#include "host/headless.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "presentation/frame_list.h"

namespace {
// Static storage outlives each fixture object, so whatever one test leaves here reaches the next
// unless SetUp and TearDown reset it.
World testWorld{};
FrameList testFrame{};
}  // namespace

World& TestWorld() { return testWorld; }
FrameList& TestFrame() { return testFrame; }

std::vector<BlitRecord> BlitsOf(const FrameList& list) {
    std::vector<BlitRecord> blits;
    for (int n = 0; n < list.count; ++n) {
        const Command& c = list.commands[n];
        if (c.op == Op::Blit) blits.push_back({c.slot, c.dx, c.dy, c.w, c.h, c.sx, c.sy, c.value});
    }
    return blits;
}

void GameTest::SetUp() {
    std::string error;
    ASSERT_TRUE(OpenHeadlessGame(NUI_ASSET_DIR, &error)) << error;
    ResetGameMemory(world, list);
    ClearBackBuffer(kBlackPixel);
    SeedRandom(world.random, 1);
}

void GameTest::TearDown() {
    ResetGameMemory(world, list);
    FreeAllSurfaces();
}

void GameTest::StartUp(uint64_t seed) { Startup(world, list, seed); }

void GameTest::Play() { PlayFrameList(list); }

void GameTest::Tick(uint8_t keys) {
    // Commands queued by the test since the last tick are played before RunTick takes over the
    // list for the new one.
    Play();
    RunTick(world, keys, list);
}

void GameTest::Ticks(int count, uint8_t keys) {
    for (int n = 0; n < count; ++n) Tick(keys);
}

void GameTest::Walk(uint8_t keys) {
    // Pending commands must be played before the clear, which would otherwise drop them unplayed.
    Play();
    ClearFrameList(list);
    world.tickKeys = keys;
    UpdateEntities(game);
    Play();
}

std::vector<BlitRecord> GameTest::BlitsFrom(int32_t slot) const {
    std::vector<BlitRecord> found;
    for (const BlitRecord& b : BlitsOf(list)) {
        if (b.slot == slot) found.push_back(b);
    }
    return found;
}

std::vector<std::string> GameTest::Sounds() const {
    std::vector<std::string> names;
    for (int n = 0; n < list.count; ++n) {
        if (list.commands[n].op == Op::Sound) names.emplace_back(list.commands[n].text);
    }
    return names;
}

std::vector<int16_t> GameTest::LiveOfKind(int16_t kind) const {
    std::vector<int16_t> found;
    // Starts at the entry after listHead, so the head itself is never reported; a list with
    // nothing behind the head gives an empty result.
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        if (world.entities[i].kind == kind) found.push_back(i);
    }
    return found;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'. Empty text
// becomes '', which still counts as an argument.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

ProgramRun RunNuinui(const std::vector<std::string>& args) { return RunNuinuiThere("", args); }

ProgramRun RunNuinuiThere(const std::string& folder, const std::vector<std::string>& args,
                          const std::string& before, const std::string& after) {
    const std::string out = TempPath("run.out");
    const std::string err = TempPath("run.err");
    // Two runs in one test share these paths, so old files are removed first; a run that never
    // starts then reads as empty output, not as the previous run's.
    std::remove(out.c_str());
    std::remove(err.c_str());
    // With && a failed cd keeps the program from starting, and the shell's non-zero status is what
    // comes back.
    std::string command = folder.empty() ? "" : "cd " + ShellQuoted(folder) + " && ";
    command += (before.empty() ? "" : before + " ") + ShellQuoted(NUI_BINARY);
    for (const std::string& a : args) command += " " + ShellQuoted(a);
    // The shell applies redirections from left to right, so one given in `after` overrides the
    // capture before it.
    command += " </dev/null >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) + " " + after;
    ProgramRun run;
    const int raw = std::system(command.c_str());
    // A death by signal is reported the way shells do it, as 128 plus the signal number: signal 11
    // gives 139, whether the shell or the program itself was the process that died.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

std::vector<nlohmann::json> ReadTrace(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines are skipped; a malformed line makes parse throw, which fails the calling
        // test.
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

namespace {
// This process's temporary folder, made on first use and removed with everything in it when the
// process ends. A child forked for a death test ends without removing it: only the process that
// made it does.
struct TempFolder {
    std::string path;
    pid_t owner = 0;
};
TempFolder tempFolder;

void RemoveTempFolder() {
    if (tempFolder.owner != getpid()) return;
    // The error_code overload keeps a failed removal from throwing while the process exits.
    std::error_code ignored;
    std::filesystem::remove_all(tempFolder.path, ignored);
}

const std::string& TempFolderPath() {
    if (tempFolder.path.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = (tmp && *tmp) ? tmp : "/tmp";
        std::string pattern = base + "/nuinui-" + std::to_string(getpid()) + "-XXXXXX";
        // mkdtemp replaces the six X characters in place, so afterwards pattern holds the real
        // folder name.
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary folder in " << base;
            return tempFolder.path;  // empty: the paths handed out fail where they are used
        }
        tempFolder.path = pattern;
        tempFolder.owner = getpid();
        // Reached once per process, since later calls find path already set.
        std::atexit(RemoveTempFolder);
    }
    return tempFolder.path;
}
}  // namespace

std::string TempPath(const std::string& name) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
    // Parameterized tests have slashes in their names, which would point into folders that don't
    // exist: A/B.C/0 becomes A_B.C_0.
    for (char& c : test) {
        if (c == '/') c = '_';
    }
    return TempFolderPath() + "/" + test + "-" + name;
}

std::string FreshFolder(const std::string& name) {
    const std::string dir = TempPath(name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string ShellOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    // A line longer than 255 characters arrives in several pieces, which the appending joins
    // again.
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    return output;
}
