// The text canvas: lines of Japanese text rendered by SDL_ttf from the game's face (face_file.h),
// thresholded to one solid colour on a black image, each with a one-pixel dark
// outline so that it reads over white clouds as well as over the sky.

#include "platform/text_canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/sdl/face_file.h"

namespace {

constexpr int kFontSizeCapacity = 8;
constexpr int32_t kCaptureSlot = 0;
constexpr int32_t kFirstOpenedPoints = 20;  // the menus' size, opened at once to prove the face
constexpr uint8_t kInkThreshold = 128;       // coverage from which a pixel is text
constexpr uint16_t kDarkestInk = 0x0821;     // for a colour that would fall on the key, black
constexpr uint16_t kOutline = 0x18A5;        // RGB (24, 20, 40): a near-black, never the key
// Face pixels (em size) per point, in hundredths: about a 96-dpi point. With the lift below, a
// 20-point line keeps all its ink in the 30-row band under its cursor and a 20-character
// 18-point line fits the canvas's 529 columns.
constexpr int32_t kPixelsPerPointPercent = 130;
// The renderer puts the face's whole ascent above the glyphs, several blank rows over the tallest
// Japanese glyph. A line is lifted by those rows, less this margin, so its ink starts just under
// the cursor as it would on a font cell.
constexpr int32_t kTopMarginRows = 1;
constexpr char kTallestGlyphs[] = "難鬱ゲボ「」ル";
// A line of ASCII alone has no glyph as tall as those; it is lifted by its own tallest ones, so
// that its descenders and their outline keep inside the band as well.
constexpr char kTallestLatinGlyphs[] = "bdfhklt|()[]{}/$'";

struct SizedFont {
    int32_t points = 0;
    TTF_Font* font = nullptr;
    int32_t lift = 0;       // rows the line is drawn above the cursor
    int32_t latinLift = 0;  // the same for a line of ASCII alone
};

std::array<uint16_t, kCanvasWidth * kCanvasHeight> image{};
FaceFile face;
bool faceFound = false;
bool ttfStarted = false;
std::array<SizedFont, kFontSizeCapacity> fonts;

// The game prints a small, fixed set of lines, again and again (the menus, every message of
// every game). Each line is rendered once per size and its ink kept, so printing it again costs
// no font work and no allocation, and the font library's caches stop growing.
constexpr int kInkCacheCapacity = 64;
struct InkedLine {
    std::string text;
    int32_t points = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> ink;  // width * height, 1 where the line has ink
};
std::array<InkedLine, kInkCacheCapacity> inkCache;
int inkCacheCount = 0;




// Whether a pixel of a rendered (32-bit) line is covered enough to be text.
bool IsInk(const SDL_Surface& line, int64_t row, int64_t column) {
    const auto* pixels = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(line.pixels) + row * line.pitch);
    const uint32_t alpha = (pixels[column] & line.format->Amask) >> line.format->Ashift;
    return alpha >= kInkThreshold;
}

// The first row of a rendered line that holds ink; -1 when none does.
int32_t FirstInkRow(const SDL_Surface& line) {
    for (int32_t row = 0; row < line.h; ++row) {
        for (int32_t column = 0; column < line.w; ++column) {
            if (IsInk(line, row, column)) return row;
        }
    }
    return -1;
}

int32_t MeasureLift(TTF_Font* font, const char* tallest) {
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, tallest, SDL_Color{255, 255, 255, 255});
    if (line == nullptr) return 0;
    int32_t firstInk = -1;
    if (SDL_LockSurface(line) == 0) {
        firstInk = FirstInkRow(*line);
        SDL_UnlockSurface(line);
    }
    SDL_FreeSurface(line);
    return std::max(0, firstInk - kTopMarginRows);
}

bool OpenSize(int32_t points, SizedFont& sized) {
    TTF_Font* font = nullptr;
    if (face.mapped) {
        SDL_RWops* stream = SDL_RWFromConstMem(face.mapped, static_cast<int>(face.mappedSize));
        if (stream) font = TTF_OpenFontIndexRW(stream, 1, CanvasPixelSize(points), face.index);
    } else if (face.bytes.empty()) {
        font = TTF_OpenFontIndex(face.path.c_str(), CanvasPixelSize(points), face.index);
    } else {
        SDL_RWops* stream = SDL_RWFromConstMem(face.bytes.data(), static_cast<int>(face.bytes.size()));
        if (stream) font = TTF_OpenFontIndexRW(stream, 1, CanvasPixelSize(points), face.index);
    }
    if (font == nullptr) return false;
    if (face.synthesiseBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    sized.points = points;
    sized.font = font;
    sized.lift = MeasureLift(font, kTallestGlyphs);
    sized.latinLift = MeasureLift(font, kTallestLatinGlyphs);
    return true;
}

// The font for a point size, opened on first use and kept.
const SizedFont* FontFor(int32_t points) {
    if (!faceFound || points <= 0) return nullptr;
    for (const SizedFont& sized : fonts) {
        if (sized.font && sized.points == points) return &sized;
    }
    for (SizedFont& sized : fonts) {
        if (sized.font) continue;
        return OpenSize(points, sized) ? &sized : nullptr;
    }
    return nullptr;
}

uint16_t InkColour(uint8_t r, uint8_t g, uint8_t b) {
    const uint16_t colour = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    return colour != 0 ? colour : kDarkestInk;
}

bool IsAscii(const char* utf8) {
    for (const char* c = utf8; *c != '\0'; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80) return false;
    }
    return true;
}

int32_t LiftOf(const SizedFont& sized, const char* utf8) {
    return IsAscii(utf8) ? sized.latinLift : sized.lift;
}

// Whether any of the eight pixels around (row, column) is ink.
template <typename IsInkAt>
bool TouchesInk(int64_t row, int64_t column, IsInkAt isInk) {
    for (int64_t dy = -1; dy <= 1; ++dy) {
        for (int64_t dx = -1; dx <= 1; ++dx) {
            if ((dy != 0 || dx != 0) && isInk(row + dy, column + dx)) return true;
        }
    }
    return false;
}

// Colours the pixels of a width x height line that isInk(row, column) says are text, into the
// image at (x, y), and outlines them: the blank pixels that touch its ink, one pixel out past
// the line's box, turn kOutline. The outline only ever fills black, so it never covers an
// earlier line's ink; everything is cut at the image's edges. The position is 64-bit: any
// int32_t cursor less the lift must not overflow.
// An image the text is stamped into: the canvas, or another (the options screen's).
struct InkTarget {
    uint16_t* pixels;
    int64_t width;
    int64_t height;
};

InkTarget CanvasTarget() { return InkTarget{image.data(), kCanvasWidth, kCanvasHeight}; }

template <typename IsInkAt>
void Stamp(const InkTarget& into, int64_t width, int64_t height, int64_t x, int64_t y,
           uint16_t colour, IsInkAt isInk) {
    const auto inkAt = [&](int64_t row, int64_t column) {
        return row >= 0 && row < height && column >= 0 && column < width && isInk(row, column);
    };
    const int64_t top = std::max<int64_t>(-1, -y);
    const int64_t bottom = std::min<int64_t>(height + 1, into.height - y);
    const int64_t left = std::max<int64_t>(-1, -x);
    const int64_t right = std::min<int64_t>(width + 1, into.width - x);
    for (int64_t row = top; row < bottom; ++row) {
        uint16_t* to = into.pixels + (y + row) * into.width + x;
        for (int64_t column = left; column < right; ++column) {
            if (inkAt(row, column)) {
                to[column] = colour;
            } else if (to[column] == 0 && TouchesInk(row, column, inkAt)) {
                to[column] = kOutline;
            }
        }
    }
}

// Straight from the rendering.
void StampCoverage(const InkTarget& into, const SDL_Surface& line, int64_t x, int64_t y,
                   uint16_t colour) {
    Stamp(into, line.w, line.h, x, y, colour,
          [&line](int64_t row, int64_t column) { return IsInk(line, row, column); });
}

void StampInk(const InkedLine& line, int64_t x, int64_t y, uint16_t colour) {
    Stamp(CanvasTarget(), line.width, line.height, x, y, colour, [&line](int64_t row, int64_t column) {
        return line.ink[static_cast<size_t>(row * line.width + column)] != 0;
    });
}

const InkedLine* FindInkedLine(int32_t points, const char* utf8) {
    for (int n = 0; n < inkCacheCount; ++n) {
        const InkedLine& line = inkCache[n];
        if (line.points == points && line.text == utf8) return &line;
    }
    return nullptr;
}

// Keeps the ink of a rendered line; null when the cache is full (the line is then stamped
// straight from the rendering).
const InkedLine* KeepInk(int32_t points, const char* utf8, const SDL_Surface& rendered) {
    if (inkCacheCount >= kInkCacheCapacity) return nullptr;
    InkedLine& line = inkCache[inkCacheCount++];
    line.text = utf8;
    line.points = points;
    line.width = rendered.w;
    line.height = rendered.h;
    line.ink.assign(static_cast<size_t>(rendered.w) * rendered.h, 0);
    for (int32_t row = 0; row < rendered.h; ++row) {
        for (int32_t column = 0; column < rendered.w; ++column) {
            line.ink[static_cast<size_t>(row) * rendered.w + column] = IsInk(rendered, row, column);
        }
    }
    return &line;
}

}  // namespace

bool CanvasOpenFont(std::string* error) {
    if (faceFound) return true;
    if (!ttfStarted && TTF_Init() != 0) {
        if (error) *error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    ttfStarted = true;
    if (!FindFace(face, error)) return false;
    faceFound = true;
    if (FontFor(kFirstOpenedPoints) == nullptr) {
        if (error) *error = std::string("cannot open the game's font: ") + TTF_GetError();
        faceFound = false;
        return false;
    }
    return true;
}

const std::string& CanvasFacePath() { return face.path; }

std::string CanvasFaceChoiceFolder() { return FaceChoiceFolder(); }
void CanvasRememberFaceIn(const std::string& folder) { RememberFaceChoiceIn(folder); }
void CanvasKeepFaceChoice() { KeepFaceChoice(); }

void CanvasCloseFont() {
    for (int n = 0; n < inkCacheCount; ++n) inkCache[n] = InkedLine{};
    inkCacheCount = 0;
    for (SizedFont& sized : fonts) {
        if (sized.font) TTF_CloseFont(sized.font);
        sized = SizedFont{};
    }
    faceFound = false;
    ReleaseFace(face);
    if (ttfStarted) TTF_Quit();
    ttfStarted = false;
}

void CanvasClear() { image.fill(0); }

int32_t CanvasPrint(int32_t x, int32_t y, int32_t points, uint8_t r, uint8_t g, uint8_t b,
                    const char* utf8) {
    const int32_t lineHeight = CanvasLineHeight(points);
    const SizedFont* sized = FontFor(points);
    if (sized == nullptr || utf8 == nullptr || *utf8 == '\0') return lineHeight;
    const uint16_t colour = InkColour(r, g, b);
    const int64_t top = int64_t{y} - LiftOf(*sized, utf8);
    if (const InkedLine* kept = FindInkedLine(points, utf8)) {
        StampInk(*kept, x, top, colour);
        return lineHeight;
    }
    const SDL_Color white{255, 255, 255, 255};  // only the coverage is used
    SDL_Surface* line = TTF_RenderUTF8_Blended(sized->font, utf8, white);
    if (line == nullptr) return lineHeight;
    if (SDL_LockSurface(line) == 0) {
        if (const InkedLine* kept = KeepInk(points, utf8, *line)) {
            StampInk(*kept, x, top, colour);
        } else {
            StampCoverage(CanvasTarget(), *line, x, top, colour);
        }
        SDL_UnlockSurface(line);
    }
    SDL_FreeSurface(line);
    return lineHeight;
}

int32_t PrintOnImage(uint16_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y,
                     int32_t points, uint8_t r, uint8_t g, uint8_t b, const char* utf8) {
    const SizedFont* sized = FontFor(points);
    if (sized == nullptr || pixels == nullptr || utf8 == nullptr || *utf8 == '\0') return 0;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* line = TTF_RenderUTF8_Blended(sized->font, utf8, white);
    if (line == nullptr) return 0;
    const int32_t drawnWidth = line->w;
    if (SDL_LockSurface(line) == 0) {
        StampCoverage(InkTarget{pixels, width, height}, *line, x, int64_t{y} - LiftOf(*sized, utf8),
                      InkColour(r, g, b));
        SDL_UnlockSurface(line);
    }
    SDL_FreeSurface(line);
    return drawnWidth;
}

int32_t CanvasTextWidth(int32_t points, const char* utf8) {
    const SizedFont* sized = FontFor(points);
    int w = 0;
    int h = 0;
    if (sized == nullptr || utf8 == nullptr || TTF_SizeUTF8(sized->font, utf8, &w, &h) != 0) return 0;
    return w;
}

int32_t CanvasLineHeight(int32_t points) {
    const SizedFont* sized = FontFor(points);
    return sized ? TTF_FontLineSkip(sized->font) : CanvasPixelSize(points) * 3 / 2;
}

int32_t CanvasPixelSize(int32_t points) {
    return (points * kPixelsPerPointPercent + 50) / 100;
}

int32_t CanvasCapture() {
    return StoreBitmap(kCaptureSlot, image.data(), kCanvasWidth, kCanvasHeight);
}

const uint16_t* CanvasPixels() { return image.data(); }
