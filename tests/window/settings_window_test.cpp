// The player's settings and the options screen in a real window under Xvfb: a window run with a
// settings file starts at its size, in its language and with its keys; Esc opens the options
// screen over the game, which waits; a key rebound there is kept for the next start; a pad's
// Start opens it too, and a pad alone moves through it and closes it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/kept_settings.h"
#include "host/options_menu.h"
#include "host/options_screen.h"
#include "platform/bindings.h"
#include "platform/files.h"
#include "platform/controls.h"
#include "platform/overlay.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/screenshot.h"
#include "platform/text_canvas.h"
#include "platform/window.h"
#include "support/game_fixture.h"
#include "window/window_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kTitle = 0, kGame = 1;
constexpr uint16_t kSheetEdge = 0xFC10;  // the menus' pink, (255, 128, 128)

std::string FreshFolder(const std::string& name) {
    const std::string dir = TempPath(name);
    fs::remove_all(dir);
    fs::create_directories(dir + "/config/nuinui");
    return dir;
}

// The title's menu lines, where the language shows: the share of their pixels that are the
// same in two pictures.
double MenuLinesAlike(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    int same = 0, all = 0;
    for (int y = 295; y < 365; ++y) {
        for (int x = 215; x < 480; ++x, ++all) same += a[y * 640 + x] == b[y * 640 + x];
    }
    return static_cast<double>(same) / all;
}

// The title as a headless run draws it, in a language.
std::vector<uint16_t> TitleIn(const std::string& lang, const std::string& dir) {
    const std::string png = dir + "/title-" + lang + ".png";
    const ProgramRun run = RunNuinui({"--headless", "--frames", "40", "--seed", "4", "--lang", lang,
                                      "--screenshot", "36:" + png});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<uint16_t> pixels;
    int32_t w = 0, h = 0;
    std::string error;
    EXPECT_TRUE(LoadPng(png.c_str(), &pixels, &w, &h, &error)) << error;
    return pixels;
}

bool HasKey(const std::vector<std::string>& keys, const std::string& key) {
    for (const std::string& k : keys) {
        if (k == key) return true;
    }
    return false;
}

// Holds a key until a tick with the game's key is traced.
bool HoldUntilTraced(GameWindow& game, const std::string& key, const std::string& gameKey) {
    Xdotool("keydown " + key);
    bool seen = false;
    for (int attempt = 0; attempt < 40 && !seen; ++attempt) {
        std::this_thread::sleep_for(50ms);
        seen = HasKey(game.LastKeys(), gameKey);
    }
    Xdotool("keyup " + key);
    return seen;
}

// The presses that go down from the top of a page to the row at the place, and choose it.
std::vector<std::string> DownTo(int place) {
    std::vector<std::string> keys(place, "Down");
    keys.push_back("Return");
    return keys;
}

TEST(WindowSettings, AWindowRunStartsAtTheFilesSizeLanguageAndKeys) {
    const std::string dir = FreshFolder("settings-start");
    GameWindow game(dir);
    WriteFile(game.ConfigFile(), "[window]\nscale = 1\n[texts]\nlanguage = en\n[keys]\nfire = Z\n");
    const std::string written = ReadAll(game.ConfigFile());
    ASSERT_TRUE(game.Start({"--seed", "4"}, true)) << "no game window appeared";
    ASSERT_TRUE(game.WaitForScreen(kTitle));
    EXPECT_EQ(game.Size(), (std::pair<int, int>{640, 480})) << "the desktop would fit twice that";
    std::this_thread::sleep_for(300ms);
    const std::vector<uint16_t> title = game.Photograph();
    EXPECT_GT(MenuLinesAlike(title, TitleIn("en", dir)), 0.99) << "the menu is in English";
    EXPECT_LT(MenuLinesAlike(title, TitleIn("ja", dir)), 0.9);
    EXPECT_TRUE(HoldUntilTraced(game, "z", "shift")) << "Z is the fire key: the game sees Shift";
    EXPECT_TRUE(game.WaitForScreen(kGame)) << "and Z on the title starts a game";
    EXPECT_EQ(game.Stop(), 0);
    EXPECT_EQ(ReadAll(game.ConfigFile()), written) << "nothing changed, nothing written";
}

TEST(WindowSettings, EscOpensTheOptionsAndAKeyReboundThereIsKeptForTheNextStart) {
    const std::string dir = FreshFolder("settings-rebind");
    GameWindow game(dir);
    ASSERT_TRUE(game.Start({"--seed", "4", "--scale", "1"}, true)) << "no game window appeared";
    ASSERT_TRUE(game.WaitForScreen(kTitle));
    PressKey("Escape", 100ms);
    std::this_thread::sleep_for(300ms);
    const size_t pausedAt = game.TracedTicks();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(game.TracedTicks(), pausedAt) << "the game waits under the options screen";
    const std::vector<uint16_t> options = game.Photograph();
    EXPECT_GT(Share(options, kSheetEdge, 60, 20, 580, 22), 0.99) << "the sheet's pink edge";
    EXPECT_GT(Share(options, 0, 300, 60, 600, 80), 0.9) << "the black sheet";
    EXPECT_GT(Share(options, kSheetEdge, 100, 90, 340, 380), 0.01) << "the rows in the menus' pink";

    // The keys' page, the fire row, a press of X; then back, and closed.
    std::vector<std::string> keys = DownTo(FirstPagePlace(OpenedMenu(true, 1), FirstRow::kKeys));
    for (const std::string& key : DownTo(static_cast<int>(Action::kFire))) keys.push_back(key);
    keys.insert(keys.end(), {"x", "Escape", "Escape"});
    for (const std::string& key : keys) {
        PressKey(key, 60ms);
        std::this_thread::sleep_for(60ms);
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_GT(game.TracedTicks(), pausedAt) << "the game goes on where it was";
    EXPECT_EQ(game.LastScreen(), kTitle) << "no key of the options screen reached the game";
    EXPECT_NE(ReadAll(game.ConfigFile()).find("\nfire = X\n"), std::string::npos)
        << ReadAll(game.ConfigFile());
    EXPECT_FALSE(HoldUntilTraced(game, "shift", "shift")) << "Shift is fire no longer";
    EXPECT_TRUE(HoldUntilTraced(game, "x", "shift"));
    EXPECT_TRUE(game.WaitForScreen(kGame));
    EXPECT_EQ(game.Stop(), 0);

    ASSERT_TRUE(game.Start({"--seed", "4", "--scale", "1"}, true)) << "no game window appeared";
    ASSERT_TRUE(game.WaitForScreen(kTitle));
    EXPECT_TRUE(HoldUntilTraced(game, "x", "shift")) << "X is still fire at the next start";
    EXPECT_TRUE(game.WaitForScreen(kGame));
    EXPECT_EQ(game.Stop(), 0);
}

// In this process: a window, opened once for all the tests (SDL's video is not started twice in
// one process), the options screen and a virtual pad.
class PadOptions : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetDataFolder(NUI_ASSET_DIR);
        std::string error;
        windowOpen_ = WindowOpen(WindowSettings{.scale = 1, .fullscreen = false, .place = {}}, &error) && CanvasOpenFont(&error);
        if (!windowOpen_) std::fprintf(stderr, "%s\n", error.c_str());
    }
    static void TearDownTestSuite() {
        CanvasCloseFont();
        WindowClose();
    }
    void SetUp() override {
        ASSERT_TRUE(windowOpen_);
        ASSERT_TRUE(AttachVirtualGamePad());
        std::fill(std::begin(frame_), std::end(frame_), 0x075F);
        WindowPresentFrame(frame_);
    }
    void TearDown() override {
        if (OverlayIsOpen()) OverlayClose();
        OverlayInstall(OverlayHandlers{});
        UseBindings(DefaultBindings());
        DetachVirtualGamePad();
    }

    // A press of a pad control, and the window's events pumped.
    WindowEvents Press(PadControl control) {
        SetVirtualGamePad(control, 1);
        WindowPumpEvents();
        SetVirtualGamePad(control, 0);
        return WindowPumpEvents();
    }

    const uint16_t* OnShow() const { return PresenterLastFrame(); }

    static inline bool windowOpen_ = false;
    uint16_t frame_[640 * 480];
    KeptSettings kept_;  // kept nowhere
};

TEST_F(PadOptions, StartOpensItAndAPadAloneMovesThroughItAndClosesIt) {
    InstallOptionsScreen(&kept_, PlayerSettings{});
    const WindowEvents opened = Press(PadControl::Start);
    ASSERT_TRUE(OverlayIsOpen()) << "Start opens the options screen";
    EXPECT_TRUE(opened.paused);
    EXPECT_NE(OnShow(), frame_);
    const std::vector<uint16_t> first(OnShow(), OnShow() + 640 * 480);
    const int keysRow = FirstPagePlace(OpenedMenu(WindowCanBeSized(), WindowLargestScale()), FirstRow::kKeys);
    for (int n = 0; n < keysRow; ++n) Press(PadControl::DpadDown);
    Press(PadControl::A);  // the keys' page
    EXPECT_NE(std::vector<uint16_t>(OnShow(), OnShow() + 640 * 480), first);
    Press(PadControl::B);  // back to the first page, on the keys row
    Press(PadControl::LeftY);  // a stick at rest moves nothing
    EXPECT_TRUE(OverlayIsOpen());
    const WindowEvents closed = Press(PadControl::Start);
    EXPECT_FALSE(OverlayIsOpen()) << "Start closes it again";
    EXPECT_FALSE(closed.paused);
    EXPECT_EQ(OnShow(), frame_) << "the game's frame is on show again";
}

TEST_F(PadOptions, UnderTheSwapBChoosesAndTheButtonThatClosedItWaitsForItsRelease) {
    PlayerSettings swapped;
    swapped.bindings.swapConfirmBack = true;
    UseBindings(swapped.bindings);
    InstallOptionsScreen(&kept_, swapped);
    Press(PadControl::Start);
    ASSERT_TRUE(OverlayIsOpen());
    Press(PadControl::DpadUp);  // round to the last row: close
    SetVirtualGamePad(PadControl::B, 1);
    WindowPumpEvents();
    EXPECT_FALSE(OverlayIsOpen()) << "B, the confirm button under the swap, chose close";
    EXPECT_EQ(ReadPlayerKeys(), 0) << "the B still held is no Shift for the game";
    SetVirtualGamePad(PadControl::B, 0);
    EXPECT_EQ(ReadPlayerKeys(), 0);  // the next tick sees it let go
    SetVirtualGamePad(PadControl::B, 1);
    EXPECT_EQ(ReadPlayerKeys(), kKeyShift) << "until it is pressed again";
    SetVirtualGamePad(PadControl::B, 0);
}

}  // namespace
