// The window: shows the back buffer through a streaming texture scaled by whole pixels where it
// fits, handles the few keys of its own (pause, fullscreen, screenshot) and paces the ticks
// against absolute deadlines on the performance counter.

#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>

#include <langinfo.h>

#include "platform/display.h"
#include "platform/screenshot.h"
#include "platform/keys.h"
#include "platform/sdl_internal.h"

namespace {

constexpr char kCaption[] = "ヌイヌイルミポ";
constexpr char kIconFile[] = "icon.bmp";
constexpr char kUtf8Codeset[] = "UTF-8";
constexpr char kFallbackUtf8Locale[] = "C.UTF-8";
constexpr int32_t kMaxScale = 8;
constexpr int32_t kLargestAutoScale = 2;
constexpr int kDecorationAllowance = 64;  // title bar and frame, not in the usable bounds
constexpr int32_t kMaxFps = 1000;
constexpr Uint64 kTitleNoteMs = 2000;
constexpr Uint32 kIdleSleepMs = 10;
constexpr Uint32 kPausedSleepMs = 10;
constexpr Uint64 kSpinMarginMicroseconds = 1500;  // sleep until this close, then spin
constexpr uint64_t kStallPeriods = 3;             // a longer stall is dropped, not caught up
constexpr Uint64 kMicrosecondsPerSecond = 1000000;
constexpr Uint64 kMillisecondsPerSecond = 1000;
constexpr int kIconSize = 32;
constexpr Uint32 kIconHeart = 0xFFF0508C;  // ARGB

// Tick n is due at start + n / fps seconds, worked out from integers each time, so rounding
// never accumulates into drift.
struct Pacer {
    uint64_t frequency = 1;
    uint64_t start = 0;
    uint64_t tick = 0;
    uint64_t fps = 30;
    bool anchored = false;

    uint64_t Deadline(uint64_t n) const {
        return start + (n / fps) * frequency + (n % fps) * frequency / fps;
    }
    uint64_t Period() const { return frequency / fps; }
    void Anchor(uint64_t now) {
        start = now;
        tick = 0;
        anchored = true;
    }
};

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Uint32 id = 0;
    bool fullscreen = false;
    bool closed = false;
    bool userPaused = false;
    bool focusPaused = false;
    bool hadFocus = false;  // a window that never had the focus is never paused for losing it
    bool noteShown = false;
    Uint64 noteEndMs = 0;
    std::string note;
};

WindowState state;
Pacer pacer;
bool headless = false;

bool IsPaused() { return state.userPaused || state.focusPaused; }

void RefreshTitle() {
    std::string title = kCaption;
    if (state.noteShown) {
        title += " — " + state.note;
    } else if (IsPaused()) {
        title += " — paused (P to go on)";
    }
    SDL_SetWindowTitle(state.window, title.c_str());
}

void UploadFrame(const uint16_t* pixels) {
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(state.texture, nullptr, &target, &pitch) != 0) return;
    constexpr size_t kRowBytes = kScreenWidth * sizeof(uint16_t);
    for (int y = 0; y < kScreenHeight; ++y) {
        std::memcpy(static_cast<uint8_t*>(target) + static_cast<size_t>(y) * pitch,
                    pixels + static_cast<size_t>(y) * kScreenWidth, kRowBytes);
    }
    SDL_UnlockTexture(state.texture);
}

void ClearTexture() {
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(state.texture, nullptr, &target, &pitch) != 0) return;
    std::memset(target, 0, static_cast<size_t>(pitch) * kScreenHeight);
    SDL_UnlockTexture(state.texture);
}

// Shows what the texture holds: the last frame flipped.
void ShowTexture() {
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    SDL_RenderClear(state.renderer);
    SDL_RenderCopy(state.renderer, state.texture, nullptr, nullptr);
    SDL_RenderPresent(state.renderer);
}

void PresentFrame(const uint16_t* pixels) {
    if (state.texture == nullptr) return;
    UploadFrame(pixels);
    ShowTexture();
}

// Whole-pixel scaling while the output holds at least one full picture; below that, SDL's
// whole-pixel mode would crop, so the picture is shrunk smoothly to fit instead.
void UpdateScaling() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(state.renderer, &width, &height);
    const bool fits = width >= kScreenWidth && height >= kScreenHeight;
    SDL_RenderSetLogicalSize(state.renderer, kScreenWidth, kScreenHeight);
    SDL_RenderSetIntegerScale(state.renderer, fits ? SDL_TRUE : SDL_FALSE);
}

void ToggleFullscreen() {
    state.fullscreen = !state.fullscreen;
    SDL_SetWindowFullscreen(state.window, state.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(state.fullscreen ? SDL_DISABLE : SDL_ENABLE);
    UpdateScaling();
    ShowTexture();
}

void SetPaused(bool& flag, bool paused) {
    const bool wasPaused = IsPaused();
    flag = paused;
    if (wasPaused == IsPaused()) return;
    pacer.anchored = false;  // resuming starts a fresh run of deadlines
    RefreshTitle();
}

void SaveScreenshot() {
    const std::string path = NextScreenshotPath();
    std::string error;
    if (SavePng(path.c_str(), ddBackBuffer(), kScreenWidth, kScreenHeight, &error)) {
        WindowShowTitleNote("screenshot saved: " + path);
    } else {
        WindowShowTitleNote("screenshot failed: " + error);
    }
}

void HandleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    switch (key.keysym.scancode) {
        case SDL_SCANCODE_P: SetPaused(state.userPaused, !state.userPaused); break;
        case SDL_SCANCODE_F11: ToggleFullscreen(); break;
        case SDL_SCANCODE_F12: SaveScreenshot(); break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (key.keysym.mod & KMOD_ALT) ToggleFullscreen();
            break;
        default: break;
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
            UpdateScaling();
            ShowTexture();
            break;
        case SDL_WINDOWEVENT_EXPOSED: ShowTexture(); break;
        case SDL_WINDOWEVENT_CLOSE: state.closed = true; break;
        default: break;
    }
}

void ExpireTitleNote() {
    if (!state.noteShown || SDL_GetTicks64() < state.noteEndMs) return;
    state.noteShown = false;
    RefreshTitle();
}

void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) state.closed = true;
        if (event.type == SDL_KEYDOWN) HandleKey(event.key);
        if (HandleGamePadEvent(event)) continue;
        if (event.type == SDL_CONTROLLERBUTTONDOWN &&
            event.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
            SetPaused(state.userPaused, !state.userPaused);
        }
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == state.id) {
            HandleWindowEvent(event.window);
        }
    }
    ExpireTitleNote();
}

// Sleeps through most of the time left before the deadline, then spins the last stretch.
void WaitUntil(uint64_t deadline) {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now >= deadline) return;
    const uint64_t margin = pacer.frequency * kSpinMarginMicroseconds / kMicrosecondsPerSecond;
    const uint64_t left = deadline - now;
    if (left > margin) {
        SDL_Delay(static_cast<Uint32>((left - margin) * kMillisecondsPerSecond / pacer.frequency));
        return;  // events are pumped again before the spin
    }
    while (SDL_GetPerformanceCounter() < deadline) {
    }
}

bool CharactersAreUtf8() { return std::strcmp(nl_langinfo(CODESET), kUtf8Codeset) == 0; }

// SDL passes X11 titles through the C library's multibyte conversion, and in the "C" locale a
// title holding Japanese is silently dropped. Character handling follows the user's locale, or
// C.UTF-8 when that is not a UTF-8 one.
void UseUtf8Characters() {
    if (CharactersAreUtf8()) return;
    std::setlocale(LC_CTYPE, "");
    if (!CharactersAreUtf8()) std::setlocale(LC_CTYPE, kFallbackUtf8Locale);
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

int32_t ChooseScale(int32_t requested) {
    if (requested >= 1) return std::min(requested, kMaxScale);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    for (int32_t scale = kLargestAutoScale; scale > 1; --scale) {
        if (usable.w >= kScreenWidth * scale &&
            usable.h >= kScreenHeight * scale + kDecorationAllowance) {
            return scale;
        }
    }
    return 1;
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
    SDL_Surface* icon = SDL_LoadBMP(kIconFile);
    if (icon == nullptr) icon = DrawHeartIcon();
    if (icon == nullptr) return;
    SDL_SetWindowIcon(state.window, icon);
    SDL_FreeSurface(icon);
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

void DestroyWindowParts() {
    if (state.texture) SDL_DestroyTexture(state.texture);
    if (state.renderer) SDL_DestroyRenderer(state.renderer);
    if (state.window) SDL_DestroyWindow(state.window);
    state = WindowState{};
}

int32_t FailOpen(const std::string& what, std::string* error) {
    if (error) *error = what + ": " + SDL_GetError();
    DestroyWindowParts();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

bool CreateWindowParts(const WindowSettings& settings, std::string* error) {
    const int32_t scale = ChooseScale(settings.scale);
    const Uint32 flags =
        SDL_WINDOW_SHOWN | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    state.window = SDL_CreateWindow(kCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    kScreenWidth * scale, kScreenHeight * scale, flags);
    if (state.window == nullptr) return FailOpen("cannot open a window", error);
    state.renderer = CreateRenderer(state.window);
    if (state.renderer == nullptr) return FailOpen("cannot draw into the window", error);
    state.texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_RGB565,
                                      SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    if (state.texture == nullptr) return FailOpen("cannot make the frame texture", error);
    return true;
}

}  // namespace

int32_t WindowOpen(const WindowSettings& settings, std::string* error) {
    if (state.window) return static_cast<int32_t>(state.id);
    headless = false;
    UseUtf8Characters();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest: crisp pixels
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");          // the pacer alone sets the game's speed
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return FailOpen("cannot start the video", error);
    }
    if (FellBackToAnInvisibleDriver()) {
        SDL_SetError("no display found (is DISPLAY or WAYLAND_DISPLAY set?)");
        return FailOpen("cannot open a window", error);
    }
    if (!CreateWindowParts(settings, error)) return 0;
    OpenGamePads();
    state.id = SDL_GetWindowID(state.window);
    state.fullscreen = settings.fullscreen;
    if (state.fullscreen) SDL_ShowCursor(SDL_DISABLE);
    SetIcon();
    UpdateScaling();
    ClearTexture();
    ShowTexture();
    pacer = Pacer{};
    pacer.frequency = SDL_GetPerformanceFrequency();
    pacer.fps = static_cast<uint64_t>(std::clamp(settings.fps, 1, kMaxFps));
    return static_cast<int32_t>(state.id);
}

void HeadlessOpen() {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    headless = true;
}

bool WindowIsOpen() { return state.window != nullptr; }

bool WindowWaitForTick() {
    if (state.window == nullptr) return true;  // headless: no pacing
    for (;;) {
        PumpEvents();
        if (state.closed) return false;
        if (IsPaused()) {
            SDL_Delay(kPausedSleepMs);
            continue;
        }
        const uint64_t now = SDL_GetPerformanceCounter();
        if (!pacer.anchored) {
            pacer.Anchor(now);
            return true;
        }
        const uint64_t deadline = pacer.Deadline(pacer.tick + 1);
        if (now < deadline) {
            WaitUntil(deadline);
            continue;
        }
        if (now - deadline > kStallPeriods * pacer.Period()) {
            pacer.Anchor(now);  // drop the backlog rather than run it as a burst
        } else {
            ++pacer.tick;
        }
        return true;
    }
}

bool WindowPumpIdle() {
    if (state.window == nullptr) return false;
    PumpEvents();
    if (state.closed) return false;
    SDL_Delay(kIdleSleepMs);
    return true;
}

void WindowShowTitleNote(const std::string& note) {
    if (state.window == nullptr) return;
    state.note = note;
    state.noteShown = true;
    state.noteEndMs = SDL_GetTicks64() + kTitleNoteMs;
    RefreshTitle();
}

std::string WindowDescribe() {
    SDL_version linked{};
    SDL_GetVersion(&linked);
    const std::string sdl = " (SDL " + std::to_string(linked.major) + "." +
                            std::to_string(linked.minor) + "." + std::to_string(linked.patch) + ")";
    if (headless) return "renderer: none, headless" + sdl;
    SDL_RendererInfo info{};
    if (state.renderer == nullptr || SDL_GetRendererInfo(state.renderer, &info) != 0) {
        return "renderer: none, no window open" + sdl;
    }
    const char* video = SDL_GetCurrentVideoDriver();
    return std::string("renderer: ") + info.name + ", streaming texture, video " +
           (video ? video : "unknown") + sdl;
}

void WindowClose() {
    if (state.window == nullptr) return;
    ddSetPresenter(nullptr);
    CloseGamePads();
    DestroyWindowParts();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

FramePresenter WindowFramePresenter(int32_t window) {
    if (state.window == nullptr || window != static_cast<int32_t>(state.id)) return nullptr;
    return PresentFrame;
}

SDL_Window* WindowSdlWindow() { return state.window; }

bool PlatformIsHeadless() { return headless; }
