#pragma once
// Test support: a headless game in this process, and runs of the real program.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/world.h"
#include "presentation/frame_list.h"
#include "render/display.h"

// The world the tests of this process play and the list its ticks fill: one of each, shared by
// every test (a test begins with both fresh), in static storage.
World& TestWorld();
FrameList& TestFrame();

// One blit of a tick's list, as the trace shows it.
struct BlitRecord {
    int32_t slot;  // -1 when the slot held no picture
    int32_t dx, dy, w, h, sx, sy;
    int32_t key;
};
// The blits of the list, in order.
std::vector<BlitRecord> BlitsOf(const FrameList& list);

// The null devices, the generated pictures as the data folder, the font open, a black back
// buffer and every piece of game memory as at program start. Nothing is spawned. `world` is the
// world played and `game` it with the tick's list: what every spawner and handler is handed.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Start-up as the program makes it (title screen built), with the given seed.
    void StartUp(uint64_t seed = 1);
    // One tick with these keys held (KeyBits); the list then holds its draws and sounds. What
    // the test asked for since the last tick or walk (spawns, texts) is played first.
    void Tick(uint8_t keys = 0);
    // Several ticks with the same keys.
    void Ticks(int count, uint8_t keys = 0);
    // One walk of the display list with these keys held, outside a tick (no clear, no screen
    // change), its list played; what the test asked for before it is played first.
    void Walk(uint8_t keys = 0);
    // Plays what the test has asked for since the last tick or walk: the pictures of its spawns,
    // its texts, its draws.
    void Play();

    // The blits of the list (the last tick or walk and what was asked since) from the slot.
    std::vector<BlitRecord> BlitsFrom(int32_t slot) const;
    // The effects started in the last tick or walk and since.
    std::vector<std::string> Sounds() const;
    // The indices of the live entities of a kind, in display-list order.
    std::vector<int16_t> LiveOfKind(int16_t kind) const;

    World& world = TestWorld();
    FrameList& list = TestFrame();
    Game game{world, list};
};

// Runs the real program with the arguments (the program's path is added) and returns its exit
// status; its standard output and error are captured.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};
ProgramRun RunNuinui(const std::vector<std::string>& args);
// The same, started by the shell in the folder given (an empty one: the test's own), with shell
// text before the program (variables: "DISPLAY=:9") and after its arguments (redirections:
// "2>&-", which take the place of the capture).
ProgramRun RunNuinuiThere(const std::string& folder, const std::vector<std::string>& args,
                          const std::string& before = "", const std::string& after = "");
// The text quoted for the shell.
std::string ShellQuoted(const std::string& text);

// The trace lines of a file, parsed.
std::vector<nlohmann::json> ReadTrace(const std::string& path);
// A temporary file path unique to this test process, in a folder of its own that is removed
// with everything in it when the process ends.
std::string TempPath(const std::string& name);
// TempPath(name) made anew as an empty folder.
std::string FreshFolder(const std::string& name);
// Writes text to a file; reads a whole file ("" when there is none).
void WriteFile(const std::string& path, const std::string& text);
std::string ReadAll(const std::string& path);
// Runs a shell command and returns what it printed on standard output.
std::string ShellOutput(const std::string& command);

// Sets an environment variable for the life of the object; nullopt unsets it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

