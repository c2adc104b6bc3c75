#pragma once
// Test support: a headless game in this process, and runs of the real program.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "render/display.h"

// A headless display, the generated pictures as the data folder, the font open, the blit
// log on, and every piece of game memory as at program start. Nothing is spawned.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Start-up as the program makes it (title screen built), with the given seed.
    void StartUp(uint64_t seed = 1);
    // One frame tick with these keys held (KeyBits); the blit and effect logs hold its draws.
    void Tick(uint8_t keys = 0);
    // Several ticks with the same keys.
    void Ticks(int count, uint8_t keys = 0);
    // Clears the logs and walks the display list once, with these keys held, outside FrameTick.
    void Walk(uint8_t keys = 0);

    // The blits of the last tick or walk whose source was the slot.
    std::vector<BlitRecord> BlitsFrom(int32_t slot) const;
    // The effects started in the last tick or walk.
    std::vector<std::string> Sounds() const;
    // The indices of the live entities of a kind, in display-list order.
    std::vector<int16_t> LiveOfKind(int16_t kind) const;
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
// Writes text to a file; reads a whole file ("" when there is none).
void WriteFile(const std::string& path, const std::string& text);
std::string ReadAll(const std::string& path);
// Runs a shell command and returns what it printed on standard output.
std::string ShellOutput(const std::string& command);
