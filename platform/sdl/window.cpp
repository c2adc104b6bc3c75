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
#include "platform/scaler.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/sdl/sdl_start.h"
#include "platform/sdl/sdl_window.h"
#include "platform/system.h"

namespace {

constexpr char kCaption[] = "ヌイヌイルミポ";
constexpr char kIconFile[] = "icon.bmp";
constexpr int32_t kMaxScale = 8;
constexpr int kDecorationAllowance = 64;  // title bar and frame, not in the usable bounds
// The smallest the player may make the window: one frame, where the desktop has room for it
// (below one frame the picture is shrunk).
constexpr int kSmallestWidth = kFrameWidth;
constexpr int kSmallestHeight = kFrameHeight;
constexpr Uint64 kTitleNoteMs = 2000;
constexpr Uint32 kIdleSleepMs = 10;
// A wait for events that SDL cannot sleep through (a pad is plugged in, whose presses are read
// by polling, or a video driver that cannot wait) looks again this often.
constexpr Uint32 kPolledWaitMs = 50;
constexpr uint64_t kNanosecondsPerMs = 1000000;
// The video drivers whose waits for events sleep until the display sends one.
constexpr const char* kDriversThatWait[] = {"x11", "wayland", "windows", "cocoa"};
constexpr int kIconSize = 32;
constexpr Uint32 kIconHeart = 0xFFF0508C;  // ARGB
// How often a fullscreen window found off its display is put over it again, each time it goes
// fullscreen: a window manager that keeps it elsewhere is not fought for ever.
constexpr int kCoverAsks = 3;

struct WindowState {
    SDL_Window* window = nullptr;
    WindowSettings settings;
    Uint32 id = 0;
    bool fullscreen = false;
    bool closed = false;
    bool userPaused = false;  // by the pause key, or the focus lost: until the pause key again
    bool minimised = false;   // nobody sees the game: it waits, as it does under the options screen
    bool pauseChanged = false;
    bool hadFocus = false;  // a window that never had the focus is never paused for losing it
    bool noteShown = false;
    Uint64 noteEndMs = 0;
    std::string note;
    WindowFit fit;
    WindowPlace place;  // out of fullscreen, as last seen
    // A window opened at a place the player left it may be shifted by the window manager's
    // frame as it shows (the frame put where the window was asked to be): the first move says
    // so, and the window is put back where it was asked to be, so that the place never creeps.
    bool openedAtPlace = false;
    bool framed = false;
    int coverAsksLeft = 0;  // see KeepOverTheDisplay
};

WindowState state;
ScreenshotKeeper screenshotKeeper = nullptr;
// The host's drawing of the pause's label, and the title line of the label last drawn.
PauseLabelPainter pausePainter = nullptr;
std::string pauseTitle;
// While a run is watched again: who takes the keys and clicks (none: the game has them).
ViewerInput viewerInput;
DroppedFileTaker droppedFileTaker = nullptr;

bool ViewerHasInput() { return viewerInput.key != nullptr; }

// Paused as the player sees it over the frame and in the title: by P, or by the window losing
// the focus.
bool IsPausedByPlayer() { return state.userPaused; }
// The options screen and a minimised window pause the game as well.
bool IsPaused() { return IsPausedByPlayer() || state.minimised || OverlayIsOpen(); }

void RefreshTitle() {
    std::string title = kCaption;
    if (state.noteShown) {
        title += " — " + state.note;
    } else if (IsPausedByPlayer() && !pauseTitle.empty()) {
        title += " — " + pauseTitle;
    }
    SDL_SetWindowTitle(state.window, title.c_str());
}

// The presenter asks for the label each time the pause comes into view (also when the options
// screen closes over it, the language perhaps changed there): the title follows it.
PauseLabel DrawLabelAndTitle() {
    const PauseLabel label = pausePainter ? pausePainter() : PauseLabel{};
    pauseTitle = label.title;
    if (state.window) RefreshTitle();
    return label;
}

FullscreenWatcher fullscreenWatcher = nullptr;

// A fullscreen window covers its display: one the system has left smaller, or elsewhere (Wine
// under some X window managers: see PutOverItsDisplay), is put over it again. The picture is
// placed in the window's middle, so it stands in the display's middle only then.
void KeepOverTheDisplay() {
    if (!state.fullscreen || state.coverAsksLeft <= 0) return;
    const int display = SDL_GetWindowDisplayIndex(state.window);
    SDL_Rect bounds{};
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    SDL_Rect shown{};
    SDL_GetWindowPosition(state.window, &shown.x, &shown.y);
    SDL_GetWindowSize(state.window, &shown.w, &shown.h);
    if (SDL_RectEquals(&shown, &bounds)) return;
    --state.coverAsksLeft;
    PutOverItsDisplay(state.window);
}

void ToggleFullscreen() {
    state.fullscreen = !state.fullscreen;
    state.coverAsksLeft = kCoverAsks;
    SDL_SetWindowFullscreen(state.window, state.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(state.fullscreen ? SDL_DISABLE : SDL_ENABLE);
    PresenterShowAgain();
    if (fullscreenWatcher) fullscreenWatcher(state.fullscreen);
}

void SetPaused(bool paused) {
    if (state.userPaused == paused) return;
    state.userPaused = paused;
    state.pauseChanged = true;
    PresenterShowPause(paused);
    RefreshTitle();
}

// What the window does for an action of the player's bindings (bindings.h); the game's own
// keys are read by the key poll instead.
void DoWindowAction(int action) {
    switch (static_cast<Action>(action)) {
        case Action::kPause: SetPaused(!state.userPaused); break;
        case Action::kFullscreen: ToggleFullscreen(); break;
        case Action::kScreenshot:
            if (screenshotKeeper) screenshotKeeper(PresenterLastFrame());
            break;
        case Action::kOptions: OverlayOpen(PresenterLastFrame()); break;
        default: break;
    }
}

// The viewer's key for a scancode; false for none of its keys. The player's pause key or
// button plays and pauses too.
bool ViewerKeyOf(SDL_Scancode code, ViewerKey* key) {
    static constexpr struct {
        SDL_Scancode code;
        ViewerKey key;
    } kKeys[] = {
        {SDL_SCANCODE_SPACE, ViewerKey::kPlayPause}, {SDL_SCANCODE_P, ViewerKey::kPlayPause},
        {SDL_SCANCODE_1, ViewerKey::kSpeed1},        {SDL_SCANCODE_KP_1, ViewerKey::kSpeed1},
        {SDL_SCANCODE_2, ViewerKey::kSpeed2},        {SDL_SCANCODE_KP_2, ViewerKey::kSpeed2},
        {SDL_SCANCODE_3, ViewerKey::kSpeed4},        {SDL_SCANCODE_KP_3, ViewerKey::kSpeed4},
        {SDL_SCANCODE_4, ViewerKey::kSpeed8},        {SDL_SCANCODE_KP_4, ViewerKey::kSpeed8},
        // + is Shift and = on most keyboards, Shift and ; on a Japanese one.
        {SDL_SCANCODE_EQUALS, ViewerKey::kFaster},   {SDL_SCANCODE_SEMICOLON, ViewerKey::kFaster},
        {SDL_SCANCODE_KP_PLUS, ViewerKey::kFaster},
        {SDL_SCANCODE_MINUS, ViewerKey::kSlower},    {SDL_SCANCODE_KP_MINUS, ViewerKey::kSlower},
        {SDL_SCANCODE_PERIOD, ViewerKey::kStep},     {SDL_SCANCODE_KP_PERIOD, ViewerKey::kStep},
        {SDL_SCANCODE_LEFT, ViewerKey::kLeft},       {SDL_SCANCODE_RIGHT, ViewerKey::kRight},
        {SDL_SCANCODE_HOME, ViewerKey::kHome},       {SDL_SCANCODE_END, ViewerKey::kEnd},
        {SDL_SCANCODE_ESCAPE, ViewerKey::kLeave},    {SDL_SCANCODE_BACKSPACE, ViewerKey::kLeave},
    };
    for (const auto& k : kKeys) {
        if (k.code == code) {
            *key = k.key;
            return true;
        }
    }
    if (ActionOfKey(code) == static_cast<int>(Action::kPause)) {
        *key = ViewerKey::kPlayPause;
        return true;
    }
    return false;
}

bool ViewerKeyRepeats(ViewerKey key) {
    return key == ViewerKey::kLeft || key == ViewerKey::kRight || key == ViewerKey::kStep;
}

// A key while a run is watched: the viewer's, else fullscreen and the screenshot as ever.
void HandleViewerKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (key.keysym.mod & KMOD_ALT)) {
        if (!key.repeat) ToggleFullscreen();
        return;
    }
    ViewerKey viewerKey{};
    if (ViewerKeyOf(code, &viewerKey)) {
        if (!key.repeat || ViewerKeyRepeats(viewerKey)) viewerInput.key(viewerKey);
        return;
    }
    const int action = ActionOfKey(code);
    if (!key.repeat && (action == static_cast<int>(Action::kFullscreen) || action == static_cast<int>(Action::kScreenshot))) {
        DoWindowAction(action);
    }
}

// The pad's pause button plays and pauses, its back and options buttons leave, left and right
// seek (or step, paused) as the arrows do.
void HandleViewerButton(const SDL_ControllerButtonEvent& button) {
    switch (static_cast<Action>(ActionOfButton(button.button))) {
        case Action::kPause: viewerInput.key(ViewerKey::kPlayPause); break;
        case Action::kBack:
        case Action::kOptions: viewerInput.key(ViewerKey::kLeave); break;
        case Action::kLeft: viewerInput.key(ViewerKey::kLeft); break;
        case Action::kRight: viewerInput.key(ViewerKey::kRight); break;
        default: break;
    }
}

// A click (a touch arrives as one too) at a point of the window.
void HandleViewerClick(const SDL_MouseButtonEvent& click) {
    if (click.button != SDL_BUTTON_LEFT || viewerInput.point == nullptr) return;
    int32_t x = 0;
    int32_t y = 0;
    if (PresenterFramePoint(click.x, click.y, &x, &y)) viewerInput.point(x, y);
}

void HandleDroppedFile(SDL_Event& event) {
    char* file = event.drop.file;
    if (file == nullptr) return;
    const std::string path = file;
    SDL_free(file);
    if (droppedFileTaker == nullptr) return;
    droppedFileTaker(path);
    // The viewer opens at the next tick: a paused game goes on so that it comes.
    SetPaused(false);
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

// Where the window is, kept while it is out of fullscreen and not minimised: what the player
// comes back to.
void NotePlace(bool moved) {
    const Uint32 flags = SDL_GetWindowFlags(state.window);
    if (state.fullscreen || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0) return;
    SDL_GetWindowPosition(state.window, &state.place.left, &state.place.top);
    SDL_GetWindowSize(state.window, &state.place.width, &state.place.height);
    if (!moved || !state.openedAtPlace || state.framed) return;
    state.framed = true;
    const WindowPlace& asked = state.settings.place;
    if (state.place.left != asked.left || state.place.top != asked.top) {
        SDL_SetWindowPosition(state.window, asked.left, asked.top);
        state.place.left = asked.left;
        state.place.top = asked.top;
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        // A game paused for the focus lost waits for the player's pause key, not for the focus:
        // the player coming back to the window may not be ready to play on.
        case SDL_WINDOWEVENT_FOCUS_GAINED: state.hadFocus = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (state.hadFocus && !ViewerHasInput()) SetPaused(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED: state.minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: state.minimised = false; break;
        case SDL_WINDOWEVENT_MOVED:
            NotePlace(true);
            KeepOverTheDisplay();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            NotePlace(false);
            KeepOverTheDisplay();
            PresenterShowAgain();
            break;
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

// The events the viewer takes while a run is watched; false for the others.
bool HandleViewerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: HandleViewerKey(event.key); return true;
        case SDL_CONTROLLERBUTTONDOWN: HandleViewerButton(event.cbutton); return true;
        case SDL_MOUSEBUTTONDOWN: HandleViewerClick(event.button); return true;
        default: return false;
    }
}

void HandleEvent(SDL_Event& event) {
    if (event.type == SDL_DROPFILE) return HandleDroppedFile(event);
    // A dropped text is nothing to the game, but SDL hands it over to be freed.
    if (event.type == SDL_DROPTEXT) return SDL_free(event.drop.file);
    if (event.type == SDL_QUIT) state.closed = true;
    // While the options screen is open the presses are its own.
    if (OverlayTakesEvent(event)) return;
    if (ViewerHasInput() && HandleViewerEvent(event)) return;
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
// that fits.
WindowFit ChooseScale(int32_t requested) {
    WindowFit fit;
    fit.requested = requested;
    if (requested >= 1) {
        const int32_t asked = std::min(requested, kMaxScale);
        fit.scale = LargestFittingScale(asked, asked, &fit);
        fit.lowered = fit.scale < asked;
    } else {
        fit.scale = LargestFittingScale(kMaxScale, 1, &fit);
    }
    return fit;
}

// A place the player left the window at is taken while its middle is on a screen and its size
// fits that screen's work area; a screen taken away, or made smaller, passes it over.
bool PlaceIsOnAScreen(const WindowPlace& place) {
    if (place.width <= 0 || place.height <= 0) return false;
    const SDL_Point middle{place.left + place.width / 2, place.top + place.height / 2};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds{}, usable{};
        if (SDL_GetDisplayBounds(display, &bounds) != 0 || !SDL_PointInRect(&middle, &bounds)) continue;
        return SDL_GetDisplayUsableBounds(display, &usable) == 0 && place.width <= usable.w &&
               place.height <= usable.h;
    }
    return false;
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

// Made hidden, and shown once something can draw into it: where the player left it, else in
// the middle of the desktop at the scale.
SDL_Window* CreateHiddenWindow() {
    state.fit = ChooseScale(state.settings.scale);
    WindowPlace place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFrameWidth * state.fit.scale,
                      kFrameHeight * state.fit.scale};
    state.openedAtPlace = WindowCanBeSized() && PlaceIsOnAScreen(state.settings.place);
    if (state.openedAtPlace) {
        place = state.settings.place;
        state.fit.scale = std::max(1, PlaceIn(place.width, place.height).scale);
        state.fit.lowered = false;
    }
    // A page fits the picture to itself: its canvas is never resized by SDL.
    const Uint32 flags = SDL_WINDOW_HIDDEN | (WindowCanBeSized() ? SDL_WINDOW_RESIZABLE : 0) |
                         (state.settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow(kCaption, place.left, place.top, place.width, place.height, flags);
    SDL_Rect usable{};
    if (window && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= kSmallestWidth &&
        usable.h >= kSmallestHeight + kDecorationAllowance) {
        SDL_SetWindowMinimumSize(window, kSmallestWidth, kSmallestHeight);
    }
    return window;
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
    // Where it shows before the window manager has framed it: the place asked for (none yet
    // in fullscreen, until the player leaves it).
    if (state.settings.fullscreen) return true;
    SDL_GetWindowSize(state.window, &state.place.width, &state.place.height);
    if (state.openedAtPlace) {
        state.place.left = state.settings.place.left;
        state.place.top = state.settings.place.top;
    } else {
        SDL_GetWindowPosition(state.window, &state.place.left, &state.place.top);
    }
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
    state.coverAsksLeft = kCoverAsks;
    if (state.fullscreen) SDL_ShowCursor(SDL_DISABLE);
    SetIcon();
    PresenterStart();
    // Before the sound's thread starts, which inherits it.
    PacerAskForPunctualWakeUps();
    return true;
}

bool IsOpen() { return state.window != nullptr; }

WindowFit ChosenFit() { return state.fit; }

// Handles the event already taken (if any) and every one waiting.
WindowEvents HandleEvents(SDL_Event* taken) {
    state.pauseChanged = false;
    const bool wasPaused = IsPaused();
    if (taken != nullptr) HandleEvent(*taken);
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (IsPaused() != wasPaused) state.pauseChanged = true;
    ExpireTitleNote();
    return WindowEvents{state.closed, IsPaused(), state.pauseChanged};
}

WindowEvents PumpEvents() {
    if (state.window == nullptr) return WindowEvents{};
    return HandleEvents(nullptr);
}

// SDL sleeps in its wait for events only where the video driver can, and only while no pad is
// plugged in: it reads a pad by polling, and polls every millisecond in its wait meanwhile.
bool SdlSleepsUntilAnEvent() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0 && SDL_NumJoysticks() > 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    for (const char* waits : kDriversThatWait) {
        if (std::strcmp(driver, waits) == 0) return true;
    }
    return false;
}

// The wait's length in milliseconds, at least 1 (0 would not wait), and no later than the
// title's note is to go.
Uint32 WaitMilliseconds(uint64_t mostNanoseconds) {
    uint64_t ms = mostNanoseconds / kNanosecondsPerMs;
    if (state.noteShown) {
        const Uint64 now = SDL_GetTicks64();
        ms = std::min<uint64_t>(ms, state.noteEndMs > now ? state.noteEndMs - now : 0);
    }
    return static_cast<Uint32>(std::clamp<uint64_t>(ms, 1, SDL_MAX_SINT32));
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
    // A maximised window keeps its size until it is itself again.
    if (!state.fullscreen && (SDL_GetWindowFlags(state.window) & SDL_WINDOW_MAXIMIZED) != 0) {
        SDL_RestoreWindow(state.window);
    }
    // In fullscreen this is the size the window comes back to.
    SDL_SetWindowSize(state.window, kFrameWidth * chosen, kFrameHeight * chosen);
    if (!state.fullscreen) {
        SDL_SetWindowPosition(state.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    PresenterShowAgain();
}

bool IsFullscreen() { return state.fullscreen; }

// A page's canvas has no place of the player's.
WindowPlace CurrentPlace() { return state.window && WindowCanBeSized() ? state.place : WindowPlace{}; }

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
    .currentPlace = CurrentPlace,
    .describe = Describe,
    .close = Close,
};

void WindowOnScreenshotKey(ScreenshotKeeper keeper) { screenshotKeeper = keeper; }

void WindowOnPause(PauseLabelPainter painter) {
    pausePainter = painter;
    PresenterOnPause(DrawLabelAndTitle);
}

void WindowOnFullscreenChange(FullscreenWatcher watcher) { fullscreenWatcher = watcher; }

void WindowGiveInputToViewer(const ViewerInput& input) {
    viewerInput = input;
    // The viewer plays and pauses itself: a pause of the game's would leave it no way on.
    if (ViewerHasInput()) SetPaused(false);
}

void WindowPauseGame() {
    if (state.window != nullptr) SetPaused(true);
}

void WindowShowStrip(const WindowStrip& strip) { PresenterShowStrip(strip); }

void WindowOnDroppedFile(DroppedFileTaker taker) { droppedFileTaker = taker; }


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

WindowEvents WaitForWindowEvents(uint64_t mostNanoseconds) {
    if (state.window == nullptr) return WindowEvents{};
    const Uint32 ms = WaitMilliseconds(mostNanoseconds);
    SDL_Event event;
    if (!SdlSleepsUntilAnEvent()) {
        SDL_Delay(std::min(ms, kPolledWaitMs));
    } else if (SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 0) {
        return HandleEvents(&event);
    }
    return HandleEvents(nullptr);
}
