// The player's settings and the options screen in a real window under Xvfb: a window run with a
// settings file starts at its size, in its language and with its keys; Esc opens the options
// screen over the game, which waits; a key rebound there is kept for the next start; a pad's
// Start opens it too, and a pad alone moves through it and closes it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/control_hints.h"
#include "host/settings_file.h"
#include "host/options_menu.h"
#include "host/options_picture.h"
#include "host/options_records.h"
#include "host/options_screen.h"
#include "host/settings_text.h"
#include "platform/bindings.h"
#include "platform/files.h"
#include "platform/controls.h"
#include "platform/overlay.h"
#include "platform/run_store.h"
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

// The title as a headless run draws it at a tick, in a language, with the settings file's keys.
std::vector<uint16_t> TitleIn(const std::string& lang, const std::string& dir, int tick = 36,
                              const std::string& config = "") {
    const std::string png = dir + "/title-" + lang + "-" + std::to_string(tick) + (config.empty() ? "" : "-keys") + ".png";
    std::vector<std::string> args = {"--headless", "--frames", "40", "--seed", "4", "--lang", lang,
                                      "--screenshot", std::to_string(tick) + ":" + png};
    if (!config.empty()) args.insert(args.end(), {"--config", config});
    const ProgramRun run = RunNuinui(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<uint16_t> pixels;
    int32_t w = 0, h = 0;
    std::string error;
    EXPECT_TRUE(LoadPng(png.c_str(), &pixels, &w, &h, &error)) << error;
    return pixels;
}

// Ticks enough to tell that a key held down does not reach the game: it reads the keys once a
// tick.
constexpr size_t kTicksToTellAKeyIsNotSeen = 30;

// The title's blinking prompt, where its two lines show one at a time.
double PromptsAlike(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    int same = 0, all = 0;
    for (int y = 400; y < 440; ++y) {
        for (int x = 130; x < 640; ++x, ++all) same += a[y * 640 + x] == b[y * 640 + x];
    }
    return static_cast<double>(same) / all;
}

bool PromptShown(const std::vector<uint16_t>& picture) {
    return Share(picture, 0, 130, 400, 640, 440) < 0.995;
}

// Photographs the window until its prompt shows one of the lines (the title's two lines, as a
// headless run draws them); false when it never does in a dozen pictures.
bool PromptShowsOneOf(GameWindow& game, const std::vector<uint16_t>& first, const std::vector<uint16_t>& second) {
    for (int attempt = 0; attempt < 12; ++attempt) {
        const std::vector<uint16_t> picture = game.Photograph();
        if (!PromptShown(picture)) continue;
        if (PromptsAlike(picture, first) > 0.99 || PromptsAlike(picture, second) > 0.99) return true;
    }
    return false;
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
    const std::vector<uint16_t> title = game.Photograph();
    EXPECT_GT(MenuLinesAlike(title, TitleIn("en", dir)), 0.99) << "the menu is in English";
    EXPECT_LT(MenuLinesAlike(title, TitleIn("ja", dir)), 0.9);
    EXPECT_TRUE(game.HoldUntilTraced("z", "shift")) << "Z is the fire key: the game sees Shift";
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
    // F12 comes after Escape: the picture is taken with the options screen open, and from then
    // on no tick may pass while it is.
    const std::vector<uint16_t> options = game.Photograph();
    EXPECT_GT(Share(options, kSheetEdge, 60, 20, 580, 22), 0.99) << "the sheet's pink edge";
    EXPECT_GT(Share(options, 0, 300, 60, 600, 80), 0.9) << "the black sheet";
    EXPECT_GT(Share(options, kSheetEdge, 100, 90, 340, 380), 0.01) << "the rows in the menus' pink";
    const size_t pausedAt = game.TracedTicks();
    std::this_thread::sleep_for(500ms);  // how long it is watched, not a wait for anything
    EXPECT_EQ(game.TracedTicks(), pausedAt) << "the game waits under the options screen";

    // The keys' page, the fire row, a press of X; then back, and closed.
    std::vector<std::string> keys = DownTo(FirstPagePlace(OpenedMenu(true, 1), FirstRow::kKeys));
    for (const std::string& key : DownTo(static_cast<int>(Action::kFire))) keys.push_back(key);
    keys.insert(keys.end(), {"x", "Escape", "Escape"});
    for (const std::string& key : keys) {
        PressKey(key, 60ms);
        std::this_thread::sleep_for(60ms);
    }
    EXPECT_TRUE(game.WaitForTicks(pausedAt + 1)) << "the game goes on where it was";
    EXPECT_EQ(game.LastScreen(), kTitle) << "no key of the options screen reached the game";
    EXPECT_NE(ReadAll(game.ConfigFile()).find("\nfire = X\n"), std::string::npos)
        << ReadAll(game.ConfigFile());
    EXPECT_FALSE(game.HoldUntilTraced("shift", "shift", kTicksToTellAKeyIsNotSeen)) << "Shift is fire no longer";
    EXPECT_TRUE(game.HoldUntilTraced("x", "shift"));
    EXPECT_TRUE(game.WaitForScreen(kGame));
    EXPECT_EQ(game.Stop(), 0);

    ASSERT_TRUE(game.Start({"--seed", "4", "--scale", "1"}, true)) << "no game window appeared";
    ASSERT_TRUE(game.WaitForScreen(kTitle));
    EXPECT_TRUE(game.HoldUntilTraced("x", "shift")) << "X is still fire at the next start";
    EXPECT_TRUE(game.WaitForScreen(kGame));
    EXPECT_EQ(game.Stop(), 0);
}

// The prompt's lines at ticks 3 and 36 of the headless title.
constexpr int kFirstLineTick = 3, kSecondLineTick = 36;

// With fire on Z and back on X the title's prompt names them; English chosen on the options
// screen over the title shows at once when the screen closes, the prompt still naming Z and X.
TEST(WindowSettings, TheTitleNamesTheReboundKeysAndFollowsTheLanguageAtOnce) {
    const std::string dir = FreshFolder("settings-hints");
    GameWindow game(dir);
    WriteFile(game.ConfigFile(), "[window]\nscale = 1\n[keys]\nfire = Z\nback = X\n");
    const std::string keys = dir + "/keys.ini";
    WriteFile(keys, "[keys]\nfire = Z\nback = X\n");
    ASSERT_TRUE(PromptShown(TitleIn("ja", dir, kFirstLineTick, keys)));
    ASSERT_TRUE(PromptShown(TitleIn("ja", dir, kSecondLineTick, keys)));
    EXPECT_LT(PromptsAlike(TitleIn("ja", dir, kFirstLineTick, keys), TitleIn("ja", dir, kFirstLineTick)), 0.99)
        << "the prompt names Z, not Shift";
    ASSERT_TRUE(game.Start({"--seed", "4"}, true)) << "no game window appeared";
    ASSERT_TRUE(game.WaitForScreen(kTitle));
    EXPECT_TRUE(PromptShowsOneOf(game, TitleIn("ja", dir, kFirstLineTick, keys),
                                 TitleIn("ja", dir, kSecondLineTick, keys)));

    PressKey("Escape", 100ms);
    std::vector<std::string> presses(FirstPagePlace(OpenedMenu(true, 1), FirstRow::kLanguage), "Down");
    presses.insert(presses.end(), {"Right", "Escape"});
    for (const std::string& key : presses) {
        PressKey(key, 60ms);
        std::this_thread::sleep_for(60ms);
    }
    std::this_thread::sleep_for(300ms);
    const std::vector<uint16_t> english = game.Photograph();
    EXPECT_GT(MenuLinesAlike(english, TitleIn("en", dir)), 0.99) << "the menu is in English at once";
    EXPECT_TRUE(PromptShowsOneOf(game, TitleIn("en", dir, kFirstLineTick, keys),
                                 TitleIn("en", dir, kSecondLineTick, keys)))
        << "and so is the prompt, naming Z and X";
    EXPECT_EQ(game.LastScreen(), kTitle);
    EXPECT_EQ(game.Stop(), 0);
}

constexpr uint16_t kGold = 0xFEC9;  // the options screen's gold, (255, 216, 74)

// Whether the options screen waits for a key: its prompt at the foot of the sheet is gold.
bool WaitsForAKey(const std::vector<uint16_t>& options) { return Share(options, kGold, 60, 405, 580, 430) > 0.005; }

// The title of the page on show, in gold at the top of the sheet.
double TitlesAlike(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    int same = 0, all = 0;
    for (int y = 30; y < 60; ++y) {
        for (int x = 60; x < 580; ++x, ++all) same += a[y * 640 + x] == b[y * 640 + x];
    }
    return static_cast<double>(same) / all;
}

// Right Shift taken as fire's new key does not choose the row again; right Ctrl taken as back's
// does not leave the page of keys; the window's F12 can be taken as a new key; the options,
// bound to O, are bound back to Esc. (xdotool presses the left one of the pair first, then the
// right one: the two together are what a hand may do too.)
TEST(WindowSettings, AKeyTakenForABindingDoesNothingMoreUntilReleased) {
    const std::string dir = FreshFolder("settings-held");
    GameWindow game(dir);
    PlayerOptions rebound;
    BindKey(&rebound.bindings, Action::kFire, SDL_SCANCODE_Z);
    BindKey(&rebound.bindings, Action::kBack, SDL_SCANCODE_X);
    WriteFile(game.ConfigFile(), SettingsText(rebound));  // as the game writes it, to be kept
    ASSERT_TRUE(game.Start({"--seed", "4", "--scale", "1"}, true)) << "no game window appeared";
    ASSERT_TRUE(game.WaitForScreen(kTitle));
    PressKey("Escape", 100ms);
    const auto press = [](const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            PressKey(key, 60ms);
            std::this_thread::sleep_for(60ms);
        }
    };
    press(DownTo(FirstPagePlace(OpenedMenu(true, 1), FirstRow::kKeys)));
    std::this_thread::sleep_for(200ms);
    // Photographed before the wait: while the screen waits, F12 is a key to take too.
    const std::vector<uint16_t> page = game.Photograph();
    EXPECT_FALSE(WaitsForAKey(page));
    press(DownTo(static_cast<int>(Action::kFire)));
    PressKey("Shift_R", 700ms);
    std::this_thread::sleep_for(300ms);
    const std::vector<uint16_t> taken = game.Photograph();
    EXPECT_FALSE(WaitsForAKey(taken)) << "right Shift was taken, and not as a choice as well";

    PressKey("Down", 60ms);  // the back row
    PressKey("Return", 60ms);
    PressKey("Control_R", 700ms);
    std::this_thread::sleep_for(300ms);
    const std::vector<uint16_t> back = game.Photograph();
    EXPECT_FALSE(WaitsForAKey(back));
    EXPECT_GT(TitlesAlike(back, page), 0.999) << "still on the page of keys";
    // The window's own F12 is fullscreen's new key while the screen waits for one.
    press(std::vector<std::string>(static_cast<int>(Action::kFullscreen) - static_cast<int>(Action::kBack), "Down"));
    press({"Return", "F12"});
    // The options on O, and back on Esc: Esc is the options' new key while their row waits.
    press(std::vector<std::string>(static_cast<int>(Action::kOptions) - static_cast<int>(Action::kFullscreen), "Down"));
    press({"Return", "o"});
    EXPECT_NE(ReadAll(game.ConfigFile()).find("\noptions = O\n"), std::string::npos) << ReadAll(game.ConfigFile());
    press({"Return", "Escape"});
    const size_t ticks = game.TracedTicks();
    PressKey("Escape", 60ms);
    PressKey("Escape", 60ms);
    std::this_thread::sleep_for(300ms);
    EXPECT_GT(game.TracedTicks(), ticks) << "Esc, released and pressed again, went back and closed the screen";
    EXPECT_EQ(game.Stop(), 0);
    const std::string kept = ReadAll(game.ConfigFile());
    EXPECT_NE(kept.find("\nfire = Left Shift\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\nback = Left Ctrl\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\nfullscreen = F12\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\nscreenshot = F11\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\noptions = Escape\n"), std::string::npos) << kept;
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
    SettingsFile kept_;  // kept nowhere
};

TEST_F(PadOptions, StartOpensItAndAPadAloneMovesThroughItAndClosesIt) {
    InstallOptionsScreen(&kept_, PlayerOptions{});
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

// A pad's press read by the key poll makes the pad the controls in use, which the hints then
// name; unplugged, it is the keyboard again.
TEST_F(PadOptions, APadPressedIsTheControlsTheHintsName) {
    SetVirtualGamePad(PadControl::DpadDown, 1);
    WindowPumpEvents();
    EXPECT_EQ(ReadPlayerKeys(), kKeyDown);
    EXPECT_TRUE(GamePadInUse());
    SetVirtualGamePad(PadControl::DpadDown, 0);
    WindowPumpEvents();
    ReadPlayerKeys();
    EXPECT_TRUE(GamePadInUse()) << "let go, it is still the pad in use";
    EXPECT_STREQ(HintsFor(DefaultBindings(), GamePadInUse()).fire.name, "A");
    DetachVirtualGamePad();
    WindowPumpEvents();
    EXPECT_FALSE(GamePadInUse());
}

TEST_F(PadOptions, UnderTheSwapBChoosesAndTheButtonThatClosedItWaitsForItsRelease) {
    PlayerOptions swapped;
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

// The records row opens a page drawn from the runs folder's runs, exactly as the picture of the
// page from them; a pad chooses the newest run and watches it, which closes the screen.
TEST_F(PadOptions, TheRecordsPageShowsTheKeptRunsAndAPadWatchesOne) {
    const std::string state = FreshFolder("records-window");
    const char* previous = std::getenv("XDG_STATE_HOME");
    const std::string saved = previous ? previous : "";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    const std::string runs = KeptRunsFolder();
    fs::create_directories(runs);
    WriteFile(runs + "/2027-01-04T11-20-05-normal-won-216.run", "# nuinui 0\nseed 1\n1 -\n900 right\n");
    WriteFile(runs + "/2027-01-05T09-00-00-hard-lost-40.run", "# nuinui 0\nseed 1\n1 -\n450 -\n");
    InstallOptionsScreen(&kept_, PlayerOptions{});
    Press(PadControl::Start);
    ASSERT_TRUE(OverlayIsOpen());
    const std::vector<uint16_t> frameOnShow(frame_, frame_ + 640 * 480);
    OptionsMenu menu = OpenedMenu(WindowCanBeSized(), WindowLargestScale());
    const int recordsRow = FirstPagePlace(menu, FirstRow::kRecords);
    ASSERT_GE(recordsRow, 0);
    for (int n = 0; n < recordsRow; ++n) Press(PadControl::DpadDown);
    Press(PadControl::A);
    menu.page = MenuPage::kRecords;
    menu.runCount = 2;
    const RecordsPage page = ReadRecordsPage(runs, "");
    std::vector<uint16_t> expected(640 * 480);
    DrawOptionsPicture(menu, PlayerOptions{}, frameOnShow.data(), false, expected.data(), &page);
    EXPECT_EQ(std::vector<uint16_t>(OnShow(), OnShow() + 640 * 480), expected) << "the records page, two runs";
    Press(PadControl::A);  // the newest run's page
    Press(PadControl::A);  // watch it
    EXPECT_FALSE(OverlayIsOpen()) << "watching a run closes the screen";
    if (previous) {
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
}

}  // namespace
