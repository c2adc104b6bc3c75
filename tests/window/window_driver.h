#pragma once
// The game in a real X window, driven as a person would: started with its own folders for
// pictures and settings, found on the screen, sent real key presses with xdotool, followed
// through its trace and photographed with its own F12 screenshots.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// Looks every 50 ms, for up to 15 s, until the condition holds; false when it never did.
template <typename Condition>
bool WaitUntil(Condition holds) {
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (holds()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void Xdotool(const std::string& arguments);
// Presses and releases a key the way a hand does: down, held a moment, up.
void PressKey(const std::string& key, std::chrono::milliseconds held = std::chrono::milliseconds(250));

class GameWindow {
public:
    // dir holds pictures/ (F12), config/ (XDG_CONFIG_HOME), state/ (XDG_STATE_HOME) and
    // trace.jsonl.
    explicit GameWindow(std::string dir);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Starts the game with --trace and the arguments; false when no window appears. The
    // pointer is put in the window, which takes the keyboard. As a person would, without CI in
    // the environment: the game then reads and writes its settings under config/.
    bool Start(const std::vector<std::string>& args, bool asAPerson = false);
    // The same without the trace: for a program that writes none (a run watched again).
    bool StartUntraced(const std::vector<std::string>& args);
    const std::string& Id() const { return window_; }
    pid_t Pid() const { return pid_; }
    std::string ConfigFile() const { return dir_ + "/config/nuinui/settings.ini"; }
    std::string RunsFolder() const { return dir_ + "/state/nuinui/runs"; }
    const std::string& TraceFile() const { return trace_; }

    // The trace's whole lines so far, and the screen of the newest (-1 before the first).
    size_t TracedTicks() const;
    int LastScreen() const;
    // The keys of the newest whole trace line.
    std::vector<std::string> LastKeys() const;
    bool WaitForScreen(int screen) const;
    // Waits until the newest traced tick is on the screen with no key held: the game has seen
    // every key let go, so the next press is a fresh one (Ctrl on the title ends the program
    // only when it was up the tick before).
    bool WaitForScreenAtRest(int screen) const;
    // Waits until the newest traced tick holds all these keys (the trace's names).
    bool WaitForKeys(const std::vector<std::string>& keys) const;
    // Waits until at least this many ticks are traced.
    bool WaitForTicks(size_t ticks) const;
    // Holds the key down until a traced tick holds the game's key (the game reads the keys
    // held once a tick, so a press shorter than a tick could pass unseen), then lets it go.
    // False when the game traced `ticks` ticks with the key down and none held it, or ended.
    bool HoldUntilTraced(const std::string& key, const std::string& gameKey, size_t ticks = 3000);
    // Holds the key down until the program ends; its exit status, or -1.
    int HoldUntilItEnds(const std::string& key);
    // Presses F12 and reads the picture the game saves (640 x 480 RGB565).
    std::vector<uint16_t> Photograph();
    // The window's size on the screen.
    std::pair<int, int> Size() const;
    // Waits for the program to end; its exit status, or -1 when it did not end in time.
    int WaitForExit();
    // Ends the program (SIGTERM) and waits for it.
    int Stop();
    // Kills the program (SIGKILL), as a crash would end it, and waits for it.
    int Kill();

private:
    bool Launch(const std::vector<std::string>& args, bool asAPerson);
    bool Ended();
    bool Holds(const std::vector<std::string>& keys) const;

    std::string dir_;
    std::string trace_;
    std::string window_;
    pid_t pid_ = -1;
};

// Share of the pixels in a rectangle of a 640 x 480 picture that have the colour.
double Share(const std::vector<uint16_t>& pixels, uint16_t colour, int x0, int y0, int x1, int y1);
