// The choice of how frames reach the window, and the two ways themselves.

#include "platform/sdl/frame_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/frame_size.h"
#include "platform/overlay.h"
#include "platform/scaler.h"

namespace {

// glGetString's name for the renderer string, so that no OpenGL header is needed.
constexpr unsigned kGlRenderer = 0x1F01;
// OpenGL drivers that draw on the processor (Mesa's llvmpipe, softpipe and swrast, Google's
// SwiftShader): with one of these there is no graphics hardware to hand the scaling to.
constexpr const char* kSoftwareGlNames[] = {"llvmpipe", "softpipe", "swrast",
                                            "Software Rasterizer", "SwiftShader"};
constexpr char kDrmDeviceDir[] = "/dev/dri";
constexpr char kNvidiaDevice[] = "/dev/nvidia0";

enum class Way { None, Renderer, WindowSurface };

constexpr int kFramePixels = kFrameWidth * kFrameHeight;
// Half brightness: each channel halved, the bit that would run into the next channel masked off.
constexpr uint16_t kHalfMask = 0x7BEF;

// The pause over the frame: whether the player has paused the game, what draws its label, the
// label last drawn (kept while the pause stays in view) and the picture that goes to the window.
struct PauseSight {
    bool paused = false;
    PauseLabelPainter painter = nullptr;
    bool labelInView = false;
    PauseLabel label;
};
PauseSight pauseSight;
// The picture shown instead of the frame while the pause or the viewer's strip is in view,
// apart from pauseSight, whose label's title is built at start-up: a plain array of zeros costs
// nothing until a pause or the strip draws into it.
uint16_t pausedPicture[kFramePixels];
// The viewer's strip, drawn over the frame (or the dimmed frame) in the picture.
WindowStrip strip;
// Shown for a frame not there yet.
const uint16_t blackFrame[kFramePixels] = {};

struct PresenterState {
    SDL_Window* window = nullptr;
    Way way = Way::None;
    std::string why;  // what the choice was made on, for --version
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The frame last shown, for showing it again and for screenshots.
    const uint16_t* lastFrame = nullptr;
    // The window-surface way: the surface and the placement the black bars were last painted
    // for, and the pixel format of the colour table.
    SDL_Surface* paintedSurface = nullptr;
    Placement painted;
    Uint32 tableFormat = SDL_PIXELFORMAT_UNKNOWN;
};

PresenterState state;

// --- The renderer way ---

void UploadFrame(const uint16_t* pixels) {
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(state.texture, nullptr, &target, &pitch) != 0) return;
    constexpr size_t kRowBytes = kFrameWidth * sizeof(uint16_t);
    for (int y = 0; y < kFrameHeight; ++y) {
        const size_t row = static_cast<size_t>(y);
        std::memcpy(static_cast<uint8_t*>(target) + row * static_cast<size_t>(pitch),
                    pixels + row * kFrameWidth, kRowBytes);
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

// Shows what the texture holds, the last frame flipped, where the scaler's rule places it: by
// whole pixels between black bars, shrunk only when not even one frame fits.
void ShowTexture() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(state.renderer, &width, &height);
    const Placement placement = PlaceIn(width, height);
    const SDL_Rect picture{placement.x, placement.y, placement.width, placement.height};
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    SDL_RenderClear(state.renderer);
    SDL_RenderCopy(state.renderer, state.texture, nullptr, &picture);
    SDL_RenderPresent(state.renderer);
}

// --- The window-surface way ---

bool SurfaceTakesOurPixels(const SDL_Surface* surface) {
    const int bytes = surface->format->BytesPerPixel;
    return bytes == 2 || bytes == 4;
}

void FillColourTableFor(const SDL_PixelFormat* format) {
    const PixelLayout layout{format->Rmask, format->Gmask, format->Bmask, format->Amask};
    UseColourLayout(layout);
    state.tableFormat = format->format;
}

// Draws the frame (black when there is none yet) into the window's surface and shows it. A new
// surface or placement (a resize, fullscreen) is painted black first, which leaves the bars.
void ShowOnSurface(const uint16_t* frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(state.window);
    if (surface == nullptr || !SurfaceTakesOurPixels(surface)) return;
    const Placement placement = PlaceIn(surface->w, surface->h);
    if (surface->format->format != state.tableFormat) FillColourTableFor(surface->format);
    const bool barsToPaint =
        surface != state.paintedSurface || !(placement == state.painted) || frame == nullptr;
    if (barsToPaint) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        state.paintedSurface = surface;
        state.painted = placement;
    }
    if (frame != nullptr) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        const PixelTarget target{static_cast<uint8_t*>(surface->pixels), surface->pitch,
                                 surface->format->BytesPerPixel};
        ScaleFrameInto(frame, target, placement);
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

// --- The pause ---

void CopyLabelInto(const PauseLabel& label, uint16_t* picture) {
    if (label.pixels == nullptr) return;
    const int width = std::min<int>(label.width, kFrameWidth);
    const int height = std::min<int>(label.height, kFrameHeight);
    const int left = (kFrameWidth - width) / 2;
    const int top = (kFrameHeight - height) / 2;
    for (int y = 0; y < height; ++y) {
        std::memcpy(picture + static_cast<size_t>(top + y) * kFrameWidth + left,
                    label.pixels + static_cast<size_t>(y) * static_cast<size_t>(label.width),
                    static_cast<size_t>(width) * sizeof(uint16_t));
    }
}

// What goes to the window for the frame: the frame itself, or, while the pause is in view, the
// frame dimmed with the label in its middle. The label is drawn afresh when the pause comes
// into view (by the pause key, or when the options screen closes over a paused game).
const uint16_t* PausedPicture(const uint16_t* frame) {
    const bool inView = pauseSight.paused && !OverlayIsOpen();
    if (!inView) {
        pauseSight.labelInView = false;
        return frame;
    }
    if (!pauseSight.labelInView && pauseSight.painter != nullptr) pauseSight.label = pauseSight.painter();
    pauseSight.labelInView = true;
    for (int i = 0; i < kFramePixels; ++i) pausedPicture[i] = static_cast<uint16_t>((frame[i] >> 1) & kHalfMask);
    CopyLabelInto(pauseSight.label, pausedPicture);
    return pausedPicture;
}

// The strip's pixels over the picture, cut to the frame.
void CopyStripInto(uint16_t* picture) {
    const int left = std::clamp<int>(strip.left, 0, kFrameWidth);
    const int top = std::clamp<int>(strip.top, 0, kFrameHeight);
    const int width = std::min<int>(strip.width, kFrameWidth - left);
    const int height = std::min<int>(strip.height, kFrameHeight - top);
    for (int y = 0; y < height; ++y) {
        std::memcpy(picture + static_cast<size_t>(top + y) * kFrameWidth + left,
                    strip.pixels + static_cast<size_t>(y) * static_cast<size_t>(strip.width),
                    static_cast<size_t>(std::max(width, 0)) * sizeof(uint16_t));
    }
}

const uint16_t* PictureToShow(const uint16_t* frame) {
    const uint16_t* picture = PausedPicture(frame);
    if (strip.pixels == nullptr || OverlayIsOpen()) return picture;
    if (picture != pausedPicture) std::memcpy(pausedPicture, frame, sizeof pausedPicture);
    CopyStripInto(pausedPicture);
    return pausedPicture;
}

// --- The choice ---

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
bool UseWindowSurface(SDL_Window** window, WindowRemaker remake) {
    if (state.renderer) {
        SDL_DestroyRenderer(state.renderer);
        state.renderer = nullptr;
        SDL_DestroyWindow(*window);
        *window = remake();
        state.window = *window;
        if (*window == nullptr) return false;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(*window);
    if (surface == nullptr || !SurfaceTakesOurPixels(surface)) return false;
    state.way = Way::WindowSurface;
    return true;
}

// A renderer the player asked for by name (SDL_RENDER_DRIVER) is used whatever it is; otherwise
// graphics hardware takes the renderer, and without it the window surface is used; where the
// window has no surface we can draw into (pixels of another size, or a video driver without
// window surfaces), any renderer SDL can make.
bool ChooseWay(SDL_Window** window, WindowRemaker remake) {
    const bool rendererAsked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (rendererAsked || MachineHasGraphicsDevice()) {
        state.renderer = SDL_CreateRenderer(*window, -1, SDL_RENDERER_ACCELERATED);
        const bool hardware = state.renderer && OnGraphicsHardware(state.renderer, &state.why);
        if (state.renderer && (rendererAsked || hardware)) {
            state.way = Way::Renderer;
            return true;
        }
        if (state.renderer == nullptr) state.why = "no hardware renderer";
    } else {
        state.why = "no graphics device";
    }
    if (UseWindowSurface(window, remake)) return true;
    if (*window == nullptr) return false;
    state.renderer = SDL_CreateRenderer(*window, -1, 0);
    if (state.renderer) OnGraphicsHardware(state.renderer, &state.why);
    state.way = state.renderer ? Way::Renderer : Way::None;
    return state.renderer != nullptr;
}

}  // namespace

void PresenterSetHints() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest: crisp pixels
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");          // the pacer alone sets the game's speed
    // A window surface of our own, not one SDL backs with a renderer of its choosing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool PresenterOpen(SDL_Window** window, WindowRemaker remake, const char** failure) {
    PresenterClose();
    state.window = *window;
    if (!ChooseWay(window, remake)) {
        *failure = "cannot draw into the window";
        return false;
    }
    if (state.way == Way::Renderer) {
        state.texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_RGB565,
                                          SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
        if (state.texture == nullptr) {
            *failure = "cannot make the frame texture";
            return false;
        }
    }
    return true;
}

void PresenterStart() {
    if (state.texture) ClearTexture();
    PresenterShowAgain();
}

void PresenterShowFrame(const uint16_t* pixels) {
    state.lastFrame = pixels;
    const uint16_t* shown = PictureToShow(pixels ? pixels : blackFrame);
    if (state.way == Way::WindowSurface) {
        ShowOnSurface(shown);
        return;
    }
    if (state.texture == nullptr) return;
    UploadFrame(shown);
    ShowTexture();
}

void PresenterShowPause(bool paused) {
    if (pauseSight.paused == paused) return;
    pauseSight.paused = paused;
    if (state.way != Way::None) PresenterShowFrame(state.lastFrame);
}

void PresenterOnPause(PauseLabelPainter painter) { pauseSight.painter = painter; }

void PresenterShowAgain() {
    if (state.way == Way::WindowSurface) {
        const bool nothingYet = state.lastFrame == nullptr && !pauseSight.paused;
        ShowOnSurface(nothingYet ? nullptr : PictureToShow(state.lastFrame ? state.lastFrame : blackFrame));
    } else if (state.way == Way::Renderer) {
        ShowTexture();
    }
}


void PresenterShowStrip(const WindowStrip& shown) { strip = shown; }

bool PresenterFramePoint(int windowX, int windowY, int32_t* frameX, int32_t* frameY) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(state.window, &windowWidth, &windowHeight);
    // The picture is placed in the output's pixels, which a high-density display makes more
    // than the window's points.
    int width = windowWidth;
    int height = windowHeight;
    if (state.way == Way::Renderer) {
        SDL_GetRendererOutputSize(state.renderer, &width, &height);
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(state.window)) {
        width = surface->w;
        height = surface->h;
    }
    if (windowWidth <= 0 || windowHeight <= 0) return false;
    const Placement placement = PlaceIn(width, height);
    if (placement.width <= 0 || placement.height <= 0) return false;
    const int64_t x = int64_t{windowX} * width / windowWidth - placement.x;
    const int64_t y = int64_t{windowY} * height / windowHeight - placement.y;
    if (x < 0 || y < 0 || x >= placement.width || y >= placement.height) return false;
    *frameX = static_cast<int32_t>(x * kFrameWidth / placement.width);
    *frameY = static_cast<int32_t>(y * kFrameHeight / placement.height);
    return true;
}

const uint16_t* PresenterLastFrame() { return state.lastFrame; }

std::string PresenterDescribe() {
    const char* video = SDL_GetCurrentVideoDriver();
    const std::string where = std::string(", video ") + (video ? video : "unknown");
    if (state.way == Way::WindowSurface) {
        SDL_Surface* surface = SDL_GetWindowSurface(state.window);
        const char* format = surface ? SDL_GetPixelFormatName(surface->format->format) : "none";
        const std::string because =
            state.why.rfind("no ", 0) == 0 ? state.why : "renderer " + state.why;
        return std::string("presentation: window surface, scaled here into ") + format + " (" +
               because + ")" + where;
    }
    return "presentation: renderer " + state.why + ", streaming texture" + where;
}

void PresenterClose() {
    if (state.texture) SDL_DestroyTexture(state.texture);
    if (state.renderer) SDL_DestroyRenderer(state.renderer);
    state = PresenterState{};
    pauseSight.paused = false;
    pauseSight.labelInView = false;
    strip = WindowStrip{};
}
