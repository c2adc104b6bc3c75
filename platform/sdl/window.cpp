// The window: a hidden window made at the scale that fits, its presentation chosen, then shown;
// its title with the pause and short notes; fullscreen; and the pump of its events.

#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/bindings.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/os/os.h"
#include "platform/overlay.h"
#include "platform/pacer.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/sdl/sdl_start.h"
#include "platform/sdl/sdl_window.h"
#include "platform/system.h"

namespace {

constexpr char kCaption[] = "ヌイヌイルミポ";
constexpr char kIconFile[] = "icon.bmp";
constexpr int32_t kMaxScale = 8;
constexpr int32_t kLargestAutoScale = 2;
constexpr int kDecorationAllowance = 64;  // title bar and frame, not in the usable bounds
constexpr Uint64 kTitleNoteMs = 2000;
constexpr Uint32 kIdleSleepMs = 10;
constexpr int kIconSize = 32;
constexpr Uint32 kIconHeart = 0xFFF0508C;  // ARGB

struct WindowState {
    SDL_Window* window = nullptr;
    WindowSettings settings;
    Uint32 id = 0;
    bool fullscreen = false;
    bool closed = false;
    bool userPaused = false;
    bool focusPaused = false;
    bool pauseChanged = false;
    bool hadFocus = false;  // a window that never had the focus is never paused for losing it
    bool noteShown = false;
    Uint64 noteEndMs = 0;
    std::string note;
    WindowFit fit;
};

WindowState state;
ScreenshotKeeper screenshotKeeper = nullptr;

// Paused as the player sees it in the title: by P, or by the window losing the focus.
bool IsPausedByPlayer() { return state.userPaused || state.focusPaused; }
// The options screen pauses the game as well.
bool IsPaused() { return IsPausedByPlayer() || OverlayIsOpen(); }

void RefreshTitle() {
    std::string title = kCaption;
    if (state.noteShown) {
        title += " — " + state.note;
    } else if (IsPausedByPlayer()) {
        title += " — paused (P to go on)";
    }
    SDL_SetWindowTitle(state.window, title.c_str());
}

FullscreenWatcher fullscreenWatcher = nullptr;

void ToggleFullscreen() {
    state.fullscreen = !state.fullscreen;
    SDL_SetWindowFullscreen(state.window, state.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(state.fullscreen ? SDL_DISABLE : SDL_ENABLE);
    PresenterShowAgain();
    if (fullscreenWatcher) fullscreenWatcher(state.fullscreen);
}

void SetPaused(bool& flag, bool paused) {
    const bool wasPaused = IsPausedByPlayer();
    flag = paused;
    if (wasPaused == IsPausedByPlayer()) return;
    state.pauseChanged = true;
    RefreshTitle();
}

// What the window does for an action of the player's bindings (bindings.h); the game's own
// keys are read by the key poll instead.
void DoWindowAction(int action) {
    switch (static_cast<Action>(action)) {
        case Action::kPause: SetPaused(state.userPaused, !state.userPaused); break;
        case Action::kFullscreen: ToggleFullscreen(); break;
        case Action::kScreenshot:
            if (screenshotKeeper) screenshotKeeper(PresenterLastFrame());
            break;
        case Action::kOptions: OverlayOpen(PresenterLastFrame()); break;
        default: break;
    }
}

void HandleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    const SDL_Scancode code = key.keysym.scancode;
    // Alt+Enter always toggles fullscreen, and Esc always opens the options screen, whatever
    // else the keys are bound to.
    if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (key.keysym.mod & KMOD_ALT)) {
        ToggleFullscreen();
    } else if (IsEscapeKey(code)) {
        DoWindowAction(static_cast<int>(Action::kOptions));
    } else {
        DoWindowAction(ActionOfKey(code));
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            state.hadFocus = true;
            SetPaused(state.focusPaused, false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (state.hadFocus) SetPaused(state.focusPaused, true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED: PresenterShowAgain(); break;
        case SDL_WINDOWEVENT_CLOSE: state.closed = true; break;
        default: break;
    }
}

void ExpireTitleNote() {
    if (!state.noteShown || SDL_GetTicks64() < state.noteEndMs) return;
    state.noteShown = false;
    RefreshTitle();
}

void HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) state.closed = true;
    // While the options screen is open the presses are its own.
    if (OverlayTakesEvent(event)) return;
    if (event.type == SDL_KEYDOWN) HandleKey(event.key);
    if (HandleGamePadEvent(event)) return;
    if (event.type == SDL_CONTROLLERBUTTONDOWN) DoWindowAction(ActionOfButton(event.cbutton.button));
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == state.id) {
        HandleWindowEvent(event.window);
    }
}

// With no display SDL falls back to drivers that draw nowhere; a window there is no window,
// unless the player asked for that driver by name.
bool FellBackToAnInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return true;
    const bool invisible =
        std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return invisible && (asked == nullptr || std::strcmp(asked, driver) != 0);
}

// The largest scale up to most whose window, with its title bar and frame, fits the desktop,
// 1 when not even that fits; unmeasured when the desktop cannot be measured.
int32_t LargestFittingScale(int32_t most, int32_t unmeasured, WindowFit* fit) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return unmeasured;
    fit->desktopWidth = usable.w;
    fit->desktopHeight = usable.h;
    for (int32_t scale = most; scale > 1; --scale) {
        if (usable.w >= kFrameWidth * scale &&
            usable.h >= kFrameHeight * scale + kDecorationAllowance) {
            return scale;
        }
    }
    return 1;
}

// The scale asked for, lowered to the largest that fits the desktop; without one, the largest
// of 1 and 2 that fits.
WindowFit ChooseScale(int32_t requested) {
    WindowFit fit;
    fit.requested = requested;
    if (requested >= 1) {
        const int32_t asked = std::min(requested, kMaxScale);
        fit.scale = LargestFittingScale(asked, asked, &fit);
        fit.lowered = fit.scale < asked;
    } else {
        fit.scale = LargestFittingScale(kLargestAutoScale, 1, &fit);
    }
    return fit;
}

// A small heart, for when the data folder has no icon.
SDL_Surface* DrawHeartIcon() {
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, kIconSize, kIconSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return nullptr;
    auto* pixels = static_cast<Uint32*>(icon->pixels);
    const int stride = icon->pitch / 4;
    for (int py = 0; py < kIconSize; ++py) {
        for (int px = 0; px < kIconSize; ++px) {
            // The heart curve (x² + y² - 1)³ = x² y³, over x in [-1.3, 1.3], y in [-1.2, 1.4].
            const double x = (px + 0.5) / kIconSize * 2.6 - 1.3;
            const double y = 1.4 - (py + 0.5) / kIconSize * 2.6;
            const double inside = std::pow(x * x + y * y - 1.0, 3.0) - x * x * y * y * y;
            pixels[py * stride + px] = inside <= 0.0 ? kIconHeart : 0;
        }
    }
    return icon;
}

void SetIcon() {
    SDL_Surface* icon = SDL_LoadBMP(DataPath(kIconFile).c_str());
    if (icon == nullptr) icon = DrawHeartIcon();
    if (icon == nullptr) return;
    SDL_SetWindowIcon(state.window, icon);
    SDL_FreeSurface(icon);
}

// Made hidden, and shown once something can draw into it.
SDL_Window* CreateHiddenWindow() {
    state.fit = ChooseScale(state.settings.scale);
    const int32_t scale = state.fit.scale;
    const Uint32 flags =
        SDL_WINDOW_HIDDEN | (state.settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return SDL_CreateWindow(kCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kFrameWidth * scale, kFrameHeight * scale, flags);
}

void DestroyWindowParts() {
    PresenterClose();
    if (state.window) SDL_DestroyWindow(state.window);
    state = WindowState{};
}

// The video and its events. The drivers SDL tries on the way may report their own failures on
// standard error (a Wayland library without its runtime folder): the reason SDL gives is ours
// to say.
bool StartVideo() {
    const QuietStandardError quiet;
    return StartSdlSubsystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

bool FailOpen(const std::string& what, std::string* error) {
    if (error) *error = what + ": " + SDL_GetError();
    DestroyWindowParts();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
}

bool CreateWindowParts(std::string* error) {
    state.window = CreateHiddenWindow();
    if (state.window == nullptr) return FailOpen("cannot open a window", error);
    const char* failure = nullptr;
    if (!PresenterOpen(&state.window, CreateHiddenWindow, &failure)) {
        return FailOpen(failure, error);
    }
    SDL_ShowWindow(state.window);
    return true;
}

std::string SdlVersion() {
    SDL_version linked{};
    SDL_GetVersion(&linked);
    return " (SDL " + std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
           std::to_string(linked.patch) + ")";
}

// What a window would show the picture through, found by opening a hidden one and closing it.
std::string DescribeUnopenedWindow() {
    PresenterSetHints();
    if (NoPageToDrawOn() || !StartVideo()) return "presentation: none, no display";
    std::string description = "presentation: none, no display";
    if (!FellBackToAnInvisibleDriver()) {
        state.window = CreateHiddenWindow();
        const char* failure = nullptr;
        if (state.window && PresenterOpen(&state.window, CreateHiddenWindow, &failure)) {
            description = PresenterDescribe();
        }
        DestroyWindowParts();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return description;
}

bool Open(const WindowSettings& settings, std::string* error) {
    if (state.window) return true;
    UseUtf8Characters();
    PresenterSetHints();
    if (NoPageToDrawOn()) {
        if (error) *error = "no display here (run it with --headless)";
        return false;
    }
    if (!StartVideo()) return FailOpen("cannot start the video", error);
    if (FellBackToAnInvisibleDriver()) {
        SDL_SetError("no display could be opened");
        return FailOpen("cannot open a window", error);
    }
    state.settings = settings;
    if (!CreateWindowParts(error)) return false;
    state.id = SDL_GetWindowID(state.window);
    state.fullscreen = settings.fullscreen;
    if (state.fullscreen) SDL_ShowCursor(SDL_DISABLE);
    SetIcon();
    PresenterStart();
    // Before the sound's thread starts, which inherits it.
    PacerAskForPunctualWakeUps();
    return true;
}

bool IsOpen() { return state.window != nullptr; }

WindowFit ChosenFit() { return state.fit; }

WindowEvents PumpEvents() {
    if (state.window == nullptr) return WindowEvents{};
    state.pauseChanged = false;
    const bool wasPaused = IsPaused();
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (IsPaused() != wasPaused) state.pauseChanged = true;
    ExpireTitleNote();
    return WindowEvents{state.closed, IsPaused(), state.pauseChanged};
}

bool PumpIdle() {
    if (state.window == nullptr || PumpEvents().closed) return false;
    SDL_Delay(kIdleSleepMs);
    return true;
}

void ShowTitleNote(const std::string& note) {
    if (state.window == nullptr) return;
    state.note = note;
    state.noteShown = true;
    state.noteEndMs = SDL_GetTicks64() + kTitleNoteMs;
    RefreshTitle();
}

std::string Describe() {
    if (state.window) return PresenterDescribe() + SdlVersion();
    return DescribeUnopenedWindow() + SdlVersion();
}

void Close() {
    if (state.window == nullptr) return;
    CloseGamePads();
    DestroyWindowParts();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int32_t LargestScale() {
    WindowFit fit;
    return LargestFittingScale(kMaxScale, 1, &fit);
}

void SetScale(int32_t scale) {
    state.settings.scale = scale;
    if (state.window == nullptr || !WindowCanBeSized()) return;
    const int32_t chosen = ChooseScale(scale).scale;
    // In fullscreen this is the size the window comes back to.
    SDL_SetWindowSize(state.window, kFrameWidth * chosen, kFrameHeight * chosen);
    if (!state.fullscreen) {
        SDL_SetWindowPosition(state.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    PresenterShowAgain();
}

bool IsFullscreen() { return state.fullscreen; }

void SetFullscreen(bool on) {
    if (state.window != nullptr && on != state.fullscreen) ToggleFullscreen();
}

void PresentFrame(const uint16_t* pixels) {
    if (state.window != nullptr) PresenterShowFrame(pixels);
}

}  // namespace

const WindowDevice kSdlWindow{
    .open = Open,
    .isOpen = IsOpen,
    .chosenFit = ChosenFit,
    .pumpEvents = PumpEvents,
    .pumpIdle = PumpIdle,
    .presentFrame = PresentFrame,
    .showTitleNote = ShowTitleNote,
    .largestScale = LargestScale,
    .setScale = SetScale,
    .isFullscreen = IsFullscreen,
    .setFullscreen = SetFullscreen,
    .describe = Describe,
    .close = Close,
};

void WindowOnScreenshotKey(ScreenshotKeeper keeper) { screenshotKeeper = keeper; }

void WindowOnFullscreenChange(FullscreenWatcher watcher) { fullscreenWatcher = watcher; }

void PressPauseKey() {
    if (state.window == nullptr) return;
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = state.id;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_P;
    event.key.keysym.sym = SDLK_p;
    SDL_PushEvent(&event);
}


