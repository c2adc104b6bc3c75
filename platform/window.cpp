// The window: shows the back buffer scaled by whole pixels where it fits, handles the few keys of
// its own (pause, fullscreen, screenshot) and paces the ticks against absolute deadlines on the
// performance counter. The picture goes out one of two ways, chosen when the window opens: a
// streaming texture drawn by SDL's renderer where the machine has graphics hardware, or, where
// the only renderers draw in software (no GPU, or OpenGL emulated on the processor), the
// window's own surface, into which the frame is converted and enlarged here: drawing 640 x 480
// pixels into a bigger picture by whole pixels is far cheaper done directly than through a
// software renderer's general scaled copy.

#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <langinfo.h>
#include <sys/prctl.h>
#include <time.h>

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
// Sleep until this close to a deadline, then wait out the rest on the clock: waking from a sleep
// takes some tens of microseconds, and on a busy machine now and then much longer.
constexpr Uint64 kSpinMarginMicroseconds = 1000;
// How late the kernel may wake a sleep of ours to save power (50 microseconds unless told).
constexpr unsigned long kTimerSlackNanoseconds = 1000;
constexpr Uint64 kNanosecondsPerSecond = 1000000000;
constexpr uint64_t kStallPeriods = 3;             // a longer stall is dropped, not caught up
constexpr Uint64 kMicrosecondsPerSecond = 1000000;
constexpr int kIconSize = 32;
constexpr Uint32 kIconHeart = 0xFFF0508C;  // ARGB
constexpr int kRgb565Values = 1 << 16;
// glGetString's name for the renderer string, so that no OpenGL header is needed.
constexpr unsigned kGlRenderer = 0x1F01;
// OpenGL drivers that draw on the processor (Mesa's llvmpipe, softpipe and swrast, Google's
// SwiftShader): with one of these there is no graphics hardware to hand the scaling to.
constexpr const char* kSoftwareGlNames[] = {"llvmpipe", "softpipe", "swrast",
                                            "Software Rasterizer", "SwiftShader"};
constexpr char kDrmDeviceDir[] = "/dev/dri";
constexpr char kNvidiaDevice[] = "/dev/nvidia0";

enum class Presentation { None, Renderer, WindowSurface };

// Where the picture lands in the window: scale whole pixels at (x, y), or, in a window smaller
// than one picture, shrunk to width x height.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int scale = 0;  // 0 = shrunk
    bool operator==(const Placement&) const = default;
};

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
    Presentation presentation = Presentation::None;
    std::string why;  // what the choice of presentation was made on, for --version
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The window-surface way: the frame last shown, for showing it again; the surface and the
    // placement the black bars were last painted for, and the pixel format of the colour table.
    const uint16_t* lastFrame = nullptr;
    SDL_Surface* paintedSurface = nullptr;
    Placement painted;
    Uint32 tableFormat = SDL_PIXELFORMAT_UNKNOWN;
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
// Every RGB565 value in the window surface's pixel format.
std::array<Uint32, kRgb565Values> colourTable;
// The source column of each column of a shrunk picture.
std::array<int, kFrameWidth> shrunkColumns;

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
    constexpr size_t kRowBytes = kFrameWidth * sizeof(uint16_t);
    for (int y = 0; y < kFrameHeight; ++y) {
        std::memcpy(static_cast<uint8_t*>(target) + static_cast<size_t>(y) * pitch,
                    pixels + static_cast<size_t>(y) * kFrameWidth, kRowBytes);
    }
    SDL_UnlockTexture(state.texture);
}

void ClearTexture() {
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(state.texture, nullptr, &target, &pitch) != 0) return;
    std::memset(target, 0, static_cast<size_t>(pitch) * kFrameHeight);
    SDL_UnlockTexture(state.texture);
}

// Shows what the texture holds: the last frame flipped.
void ShowTexture() {
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    SDL_RenderClear(state.renderer);
    SDL_RenderCopy(state.renderer, state.texture, nullptr, nullptr);
    SDL_RenderPresent(state.renderer);
}

// --- The window-surface way ---

// The largest whole scale that fits, centred between black bars; below one picture, the
// largest 4:3 picture that fits.
Placement PlaceIn(int width, int height) {
    Placement p;
    p.scale = std::min(width / kFrameWidth, height / kFrameHeight);
    if (p.scale >= 1) {
        p.width = kFrameWidth * p.scale;
        p.height = kFrameHeight * p.scale;
    } else {
        p.width = std::min(width, height * kFrameWidth / kFrameHeight);
        p.height = std::min(height, width * kFrameHeight / kFrameWidth);
    }
    p.x = (width - p.width) / 2;
    p.y = (height - p.height) / 2;
    return p;
}

// RGB565 widened to eight bits a channel by repeating its top bits, as graphics hardware does.
void FillColourTable(const SDL_PixelFormat* format) {
    for (int value = 0; value < kRgb565Values; ++value) {
        const int r = value >> 11;
        const int g = (value >> 5) & 0x3F;
        const int b = value & 0x1F;
        colourTable[value] = SDL_MapRGB(format, static_cast<Uint8>((r << 3) | (r >> 2)),
                                        static_cast<Uint8>((g << 2) | (g >> 4)),
                                        static_cast<Uint8>((b << 3) | (b >> 2)));
    }
    state.tableFormat = format->format;
}

// Converts the frame into the surface at its placement, each pixel a scale x scale square.
template <typename Pixel>
void EnlargeInto(uint8_t* base, int pitch, const Placement& p, const uint16_t* frame) {
    const int k = p.scale;
    const size_t rowBytes = static_cast<size_t>(p.width) * sizeof(Pixel);
    for (int y = 0; y < kFrameHeight; ++y) {
        const uint16_t* from = frame + static_cast<size_t>(y) * kFrameWidth;
        uint8_t* first = base + static_cast<size_t>(p.y + y * k) * pitch + p.x * sizeof(Pixel);
        Pixel* to = reinterpret_cast<Pixel*>(first);
        if (k == 1) {
            for (int x = 0; x < kFrameWidth; ++x) to[x] = static_cast<Pixel>(colourTable[from[x]]);
        } else if (k == 2) {
            for (int x = 0; x < kFrameWidth; ++x) {
                const Pixel v = static_cast<Pixel>(colourTable[from[x]]);
                to[2 * x] = v;
                to[2 * x + 1] = v;
            }
        } else {
            for (int x = 0; x < kFrameWidth; ++x) {
                const Pixel v = static_cast<Pixel>(colourTable[from[x]]);
                std::fill(to + x * k, to + (x + 1) * k, v);
            }
        }
        for (int copy = 1; copy < k; ++copy) std::memcpy(first + copy * pitch, first, rowBytes);
    }
}

// Shrinks the frame into a window smaller than it, taking the nearest pixel.
template <typename Pixel>
void ShrinkInto(uint8_t* base, int pitch, const Placement& p, const uint16_t* frame) {
    for (int x = 0; x < p.width; ++x) shrunkColumns[x] = x * kFrameWidth / p.width;
    for (int y = 0; y < p.height; ++y) {
        const int row = y * kFrameHeight / p.height;
        const uint16_t* from = frame + static_cast<size_t>(row) * kFrameWidth;
        Pixel* to = reinterpret_cast<Pixel*>(base + static_cast<size_t>(p.y + y) * pitch) + p.x;
        for (int x = 0; x < p.width; ++x) {
            to[x] = static_cast<Pixel>(colourTable[from[shrunkColumns[x]]]);
        }
    }
}

template <typename Pixel>
void DrawFrameInto(SDL_Surface* surface, const Placement& p, const uint16_t* frame) {
    auto* base = static_cast<uint8_t*>(surface->pixels);
    if (p.scale >= 1) {
        EnlargeInto<Pixel>(base, surface->pitch, p, frame);
    } else if (p.width > 0 && p.height > 0) {
        ShrinkInto<Pixel>(base, surface->pitch, p, frame);
    }
}

bool SurfaceTakesOurPixels(const SDL_Surface* surface) {
    const int bytes = surface->format->BytesPerPixel;
    return bytes == 2 || bytes == 4;
}

// Draws the frame (black when there is none yet) into the window's surface and shows it. A new
// surface or placement (a resize, fullscreen) is painted black first, which leaves the bars.
void ShowOnSurface(const uint16_t* frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(state.window);
    if (surface == nullptr || !SurfaceTakesOurPixels(surface)) return;
    const Placement placement = PlaceIn(surface->w, surface->h);
    if (surface->format->format != state.tableFormat) FillColourTable(surface->format);
    const bool barsToPaint =
        surface != state.paintedSurface || !(placement == state.painted) || frame == nullptr;
    if (barsToPaint) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        state.paintedSurface = surface;
        state.painted = placement;
    }
    if (frame != nullptr) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        if (surface->format->BytesPerPixel == 4) {
            DrawFrameInto<Uint32>(surface, placement, frame);
        } else {
            DrawFrameInto<Uint16>(surface, placement, frame);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    // Bars already shown stay as they are; only the picture goes to the display again.
    const SDL_Rect picture{placement.x, placement.y, placement.width, placement.height};
    if (barsToPaint) {
        SDL_UpdateWindowSurface(state.window);
    } else {
        SDL_UpdateWindowSurfaceRects(state.window, &picture, 1);
    }
}

// Shows the last frame flipped again, the way the window presents.
void ShowPicture() {
    if (state.presentation == Presentation::WindowSurface) {
        ShowOnSurface(state.lastFrame);
    } else if (state.presentation == Presentation::Renderer) {
        ShowTexture();
    }
}

void PresentFrame(const uint16_t* pixels) {
    state.lastFrame = pixels;
    if (state.presentation == Presentation::WindowSurface) {
        ShowOnSurface(pixels);
        return;
    }
    if (state.texture == nullptr) return;
    UploadFrame(pixels);
    ShowTexture();
}

// Whole-pixel scaling while the output holds at least one full picture; below that, SDL's
// whole-pixel mode would crop, so the picture is shrunk smoothly to fit instead.
void UpdateScaling() {
    if (state.presentation != Presentation::Renderer) return;  // the surface is placed per frame
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(state.renderer, &width, &height);
    const bool fits = width >= kFrameWidth && height >= kFrameHeight;
    SDL_RenderSetLogicalSize(state.renderer, kFrameWidth, kFrameHeight);
    SDL_RenderSetIntegerScale(state.renderer, fits ? SDL_TRUE : SDL_FALSE);
}

void ToggleFullscreen() {
    state.fullscreen = !state.fullscreen;
    SDL_SetWindowFullscreen(state.window, state.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(state.fullscreen ? SDL_DISABLE : SDL_ENABLE);
    UpdateScaling();
    ShowPicture();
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
    if (state.lastFrame == nullptr) return;
    if (SavePng(path.c_str(), state.lastFrame, kFrameWidth, kFrameHeight, &error)) {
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
            ShowPicture();
            break;
        case SDL_WINDOWEVENT_EXPOSED: ShowPicture(); break;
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

// Sleeps to the nanosecond (SDL_Delay counts whole milliseconds, which would leave up to a
// millisecond more to spin away).
void SleepFor(uint64_t counts) {
    const uint64_t nanoseconds = counts * kNanosecondsPerSecond / pacer.frequency;
    timespec span{static_cast<time_t>(nanoseconds / kNanosecondsPerSecond),
                  static_cast<long>(nanoseconds % kNanosecondsPerSecond)};
    nanosleep(&span, nullptr);
}

// Sleeps through most of the time left before the deadline, then spins the last stretch.
void WaitUntil(uint64_t deadline) {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now >= deadline) return;
    const uint64_t margin = pacer.frequency * kSpinMarginMicroseconds / kMicrosecondsPerSecond;
    const uint64_t left = deadline - now;
    if (left > margin) {
        SleepFor(left - margin);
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
        if (usable.w >= kFrameWidth * scale &&
            usable.h >= kFrameHeight * scale + kDecorationAllowance) {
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

bool IsSoftwareGl(const char* glRenderer) {
    for (const char* name : kSoftwareGlNames) {
        if (std::strstr(glRenderer, name) != nullptr) return true;
    }
    return false;
}

// The OpenGL renderer string of the renderer's context, "" when it draws without OpenGL.
std::string GlRendererName(const SDL_RendererInfo& info) {
    if (std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// True when the renderer draws on graphics hardware; says in `why` what it is.
bool OnGraphicsHardware(SDL_Renderer* renderer, std::string* why) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    const std::string gl = GlRendererName(info);
    *why = std::string(info.name) + (gl.empty() ? "" : " on " + gl);
    return (info.flags & SDL_RENDERER_ACCELERATED) != 0 && !IsSoftwareGl(gl.c_str());
}

SDL_Window* CreateHiddenWindow(const WindowSettings& settings) {
    const int32_t scale = ChooseScale(settings.scale);
    const Uint32 flags =
        SDL_WINDOW_HIDDEN | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return SDL_CreateWindow(kCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kFrameWidth * scale, kFrameHeight * scale, flags);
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

// Graphics hardware shows itself as device files: DRM's card and render nodes, or NVIDIA's own.
// Without any, every renderer draws in software, and trying OpenGL only costs start-up time
// (loading a software OpenGL driver takes a tenth of a second).
bool MachineHasGraphicsDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kDrmDeviceDir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return std::filesystem::exists(kNvidiaDevice, error);
}

// Takes the window's surface when it holds 16- or 32-bit pixels. A window that a trial renderer
// had (and may have remade for OpenGL) is replaced by a plain one first.
bool UseWindowSurface(const WindowSettings& settings) {
    if (state.renderer) {
        SDL_DestroyRenderer(state.renderer);
        state.renderer = nullptr;
        SDL_DestroyWindow(state.window);
        state.window = CreateHiddenWindow(settings);
        if (state.window == nullptr) return false;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(state.window);
    if (surface == nullptr || !SurfaceTakesOurPixels(surface)) return false;
    state.presentation = Presentation::WindowSurface;
    return true;
}

// Chooses how the picture goes out and makes what that needs. A renderer the player asked for
// by name (SDL_RENDER_DRIVER) is used whatever it is; otherwise graphics hardware takes the
// renderer, and without it the window surface is used; where the window has no surface we can
// draw into (pixels of another size, or a video driver without window surfaces), any renderer
// SDL can make.
bool ChoosePresentation(const WindowSettings& settings) {
    const bool rendererAsked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (rendererAsked || MachineHasGraphicsDevice()) {
        state.renderer = SDL_CreateRenderer(state.window, -1, SDL_RENDERER_ACCELERATED);
        const bool hardware = state.renderer && OnGraphicsHardware(state.renderer, &state.why);
        if (state.renderer && (rendererAsked || hardware)) {
            state.presentation = Presentation::Renderer;
            return true;
        }
        if (state.renderer == nullptr) state.why = "no hardware renderer";
    } else {
        state.why = "no graphics device";
    }
    if (UseWindowSurface(settings)) return true;
    state.renderer = SDL_CreateRenderer(state.window, -1, 0);
    if (state.renderer) OnGraphicsHardware(state.renderer, &state.why);
    state.presentation = state.renderer ? Presentation::Renderer : Presentation::None;
    return state.renderer != nullptr;
}

bool CreateWindowParts(const WindowSettings& settings, std::string* error) {
    state.window = CreateHiddenWindow(settings);
    if (state.window == nullptr) return FailOpen("cannot open a window", error);
    if (!ChoosePresentation(settings)) return FailOpen("cannot draw into the window", error);
    if (state.presentation == Presentation::Renderer) {
        state.texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_RGB565,
                                          SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
        if (state.texture == nullptr) return FailOpen("cannot make the frame texture", error);
    }
    SDL_ShowWindow(state.window);
    return true;
}

void SetVideoHints() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest: crisp pixels
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");          // the pacer alone sets the game's speed
    // A window surface of our own, not one SDL backs with a renderer of its choosing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

std::string SdlVersion() {
    SDL_version linked{};
    SDL_GetVersion(&linked);
    return " (SDL " + std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
           std::to_string(linked.patch) + ")";
}

std::string DescribeOpenWindow() {
    const char* video = SDL_GetCurrentVideoDriver();
    const std::string where = std::string(", video ") + (video ? video : "unknown");
    if (state.presentation == Presentation::WindowSurface) {
        SDL_Surface* surface = SDL_GetWindowSurface(state.window);
        const char* format = surface ? SDL_GetPixelFormatName(surface->format->format) : "none";
        const std::string because =
            state.why.rfind("no ", 0) == 0 ? state.why : "renderer " + state.why;
        return std::string("presentation: window surface, scaled here into ") + format + " (" +
               because + ")" + where;
    }
    return "presentation: renderer " + state.why + ", streaming texture" + where;
}

// What a window would show the picture through, found by opening a hidden one and closing it.
std::string DescribeUnopenedWindow() {
    SetVideoHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return "presentation: none, no display";
    std::string description = "presentation: none, no display";
    if (!FellBackToAnInvisibleDriver()) {
        const WindowSettings settings;
        state.window = CreateHiddenWindow(settings);
        if (state.window && ChoosePresentation(settings)) description = DescribeOpenWindow();
        DestroyWindowParts();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return description;
}

}  // namespace

int32_t WindowOpen(const WindowSettings& settings, std::string* error) {
    if (state.window) return static_cast<int32_t>(state.id);
    headless = false;
    UseUtf8Characters();
    SetVideoHints();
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
    if (state.texture) ClearTexture();
    ShowPicture();
    prctl(PR_SET_TIMERSLACK, kTimerSlackNanoseconds, 0, 0, 0);
    pacer = Pacer{};
    pacer.frequency = SDL_GetPerformanceFrequency();
    pacer.fps = static_cast<uint64_t>(std::clamp(settings.fps, 1, kMaxFps));
    return static_cast<int32_t>(state.id);
}

// Hints rather than the environment, so that a program this one starts does not inherit them.
void HeadlessOpen() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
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
    if (headless) return "presentation: none, headless" + SdlVersion();
    if (state.window) return DescribeOpenWindow() + SdlVersion();
    return DescribeUnopenedWindow() + SdlVersion();
}

void WindowClose() {
    if (state.window == nullptr) return;
    CloseGamePads();
    DestroyWindowParts();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowPresentFrame(const uint16_t* pixels) {
    if (state.window != nullptr) PresentFrame(pixels);
}

SDL_Window* WindowSdlWindow() { return state.window; }

bool PlatformIsHeadless() { return headless; }
