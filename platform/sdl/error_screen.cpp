// The error screen's frame: the message broken into lines by an estimate of each character's
// width (the canvas cannot measure), each line printed on the text canvas and copied into the
// frame; without a Japanese face, a 5 x 7 face of our own drawn at twice its size.

#include "platform/error_screen.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/text_canvas.h"

namespace {

constexpr uint16_t kGround = 0x0000;
constexpr uint16_t kBuiltInInk = 0xFFFF;
constexpr int32_t kTop = 24;
constexpr int32_t kBottomMargin = 16;
constexpr char kHowToEndJapanese[] = "キーを押すか、ウィンドウを閉じると終わります";
constexpr char kHowToEnd[] = "Press a key or close the window to end.";

// The game's face: 12 points (16 pixels).
constexpr int32_t kPoints = 12;
constexpr int32_t kGameLeft = (kErrorFrameWidth - kCanvasWidth) / 2;

// The built-in face: 5 x 7 glyphs in 6 x 9 cells, doubled.
constexpr int32_t kGlyphColumns = 5;
constexpr int32_t kGlyphRows = 7;
constexpr int32_t kCellWidth = 6;
constexpr int32_t kCellHeight = 9;
constexpr int32_t kZoom = 2;
constexpr int32_t kBuiltInLeft = 20;

// Column bitmaps of ' ' to '~', the lowest bit the top row.
constexpr uint8_t kGlyphs[][kGlyphColumns] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x5F, 0x00, 0x00}, {0x00, 0x07, 0x00, 0x07, 0x00},
    {0x14, 0x7F, 0x14, 0x7F, 0x14}, {0x24, 0x2A, 0x7F, 0x2A, 0x12}, {0x23, 0x13, 0x08, 0x64, 0x62},
    {0x36, 0x49, 0x55, 0x22, 0x50}, {0x00, 0x05, 0x03, 0x00, 0x00}, {0x00, 0x1C, 0x22, 0x41, 0x00},
    {0x00, 0x41, 0x22, 0x1C, 0x00}, {0x14, 0x08, 0x3E, 0x08, 0x14}, {0x08, 0x08, 0x3E, 0x08, 0x08},
    {0x00, 0x50, 0x30, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08}, {0x00, 0x60, 0x60, 0x00, 0x00},
    {0x20, 0x10, 0x08, 0x04, 0x02}, {0x3E, 0x51, 0x49, 0x45, 0x3E}, {0x00, 0x42, 0x7F, 0x40, 0x00},
    {0x42, 0x61, 0x51, 0x49, 0x46}, {0x21, 0x41, 0x45, 0x4B, 0x31}, {0x18, 0x14, 0x12, 0x7F, 0x10},
    {0x27, 0x45, 0x45, 0x45, 0x39}, {0x3C, 0x4A, 0x49, 0x49, 0x30}, {0x01, 0x71, 0x09, 0x05, 0x03},
    {0x36, 0x49, 0x49, 0x49, 0x36}, {0x06, 0x49, 0x49, 0x29, 0x1E}, {0x00, 0x36, 0x36, 0x00, 0x00},
    {0x00, 0x56, 0x36, 0x00, 0x00}, {0x08, 0x14, 0x22, 0x41, 0x00}, {0x14, 0x14, 0x14, 0x14, 0x14},
    {0x00, 0x41, 0x22, 0x14, 0x08}, {0x02, 0x01, 0x51, 0x09, 0x06}, {0x32, 0x49, 0x79, 0x41, 0x3E},
    {0x7E, 0x11, 0x11, 0x11, 0x7E}, {0x7F, 0x49, 0x49, 0x49, 0x36}, {0x3E, 0x41, 0x41, 0x41, 0x22},
    {0x7F, 0x41, 0x41, 0x22, 0x1C}, {0x7F, 0x49, 0x49, 0x49, 0x41}, {0x7F, 0x09, 0x09, 0x09, 0x01},
    {0x3E, 0x41, 0x49, 0x49, 0x7A}, {0x7F, 0x08, 0x08, 0x08, 0x7F}, {0x00, 0x41, 0x7F, 0x41, 0x00},
    {0x20, 0x40, 0x41, 0x3F, 0x01}, {0x7F, 0x08, 0x14, 0x22, 0x41}, {0x7F, 0x40, 0x40, 0x40, 0x40},
    {0x7F, 0x02, 0x0C, 0x02, 0x7F}, {0x7F, 0x04, 0x08, 0x10, 0x7F}, {0x3E, 0x41, 0x41, 0x41, 0x3E},
    {0x7F, 0x09, 0x09, 0x09, 0x06}, {0x3E, 0x41, 0x51, 0x21, 0x5E}, {0x7F, 0x09, 0x19, 0x29, 0x46},
    {0x46, 0x49, 0x49, 0x49, 0x31}, {0x01, 0x01, 0x7F, 0x01, 0x01}, {0x3F, 0x40, 0x40, 0x40, 0x3F},
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, {0x3F, 0x40, 0x38, 0x40, 0x3F}, {0x63, 0x14, 0x08, 0x14, 0x63},
    {0x07, 0x08, 0x70, 0x08, 0x07}, {0x61, 0x51, 0x49, 0x45, 0x43}, {0x00, 0x7F, 0x41, 0x41, 0x00},
    {0x02, 0x04, 0x08, 0x10, 0x20}, {0x00, 0x41, 0x41, 0x7F, 0x00}, {0x04, 0x02, 0x01, 0x02, 0x04},
    {0x40, 0x40, 0x40, 0x40, 0x40}, {0x00, 0x01, 0x02, 0x04, 0x00}, {0x20, 0x54, 0x54, 0x54, 0x78},
    {0x7F, 0x48, 0x44, 0x44, 0x38}, {0x38, 0x44, 0x44, 0x44, 0x20}, {0x38, 0x44, 0x44, 0x48, 0x7F},
    {0x38, 0x54, 0x54, 0x54, 0x18}, {0x08, 0x7E, 0x09, 0x01, 0x02}, {0x0C, 0x52, 0x52, 0x52, 0x3E},
    {0x7F, 0x08, 0x04, 0x04, 0x78}, {0x00, 0x44, 0x7D, 0x40, 0x00}, {0x20, 0x40, 0x44, 0x3D, 0x00},
    {0x7F, 0x10, 0x28, 0x44, 0x00}, {0x00, 0x41, 0x7F, 0x40, 0x00}, {0x7C, 0x04, 0x18, 0x04, 0x78},
    {0x7C, 0x08, 0x04, 0x04, 0x78}, {0x38, 0x44, 0x44, 0x44, 0x38}, {0x7C, 0x14, 0x14, 0x14, 0x08},
    {0x08, 0x14, 0x14, 0x18, 0x7C}, {0x7C, 0x08, 0x04, 0x04, 0x08}, {0x48, 0x54, 0x54, 0x54, 0x20},
    {0x04, 0x3F, 0x44, 0x40, 0x20}, {0x3C, 0x40, 0x40, 0x20, 0x7C}, {0x1C, 0x20, 0x40, 0x20, 0x1C},
    {0x3C, 0x40, 0x30, 0x40, 0x3C}, {0x44, 0x28, 0x10, 0x28, 0x44}, {0x0C, 0x50, 0x50, 0x50, 0x3C},
    {0x44, 0x64, 0x54, 0x4C, 0x44}, {0x00, 0x08, 0x36, 0x41, 0x00}, {0x00, 0x00, 0x7F, 0x00, 0x00},
    {0x00, 0x41, 0x36, 0x08, 0x00}, {0x02, 0x01, 0x02, 0x04, 0x02},
};
constexpr char kFirstGlyph = ' ';
constexpr char kLastGlyph = '~';
static_assert(sizeof kGlyphs / sizeof kGlyphs[0] == kLastGlyph - kFirstGlyph + 1);

// How wide characters are, for breaking lines.
struct Widths {
    int32_t ascii;
    int32_t wide;  // any other character
    int32_t line;
};

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length in bytes of the UTF-8 character that starts at text[i].
size_t CharLength(const std::string& text, size_t i) {
    size_t n = 1;
    while (i + n < text.size() && IsContinuation(text[i + n])) ++n;
    return n;
}

bool BreaksAfter(char c) { return c == ' ' || c == ',' || c == '/' || c == ';'; }

// Breaks each paragraph of the text into lines no wider than the line; a line is broken after
// a space, comma or slash where one is near, else between characters.
std::vector<std::string> BreakLines(const std::string& text, const Widths& w) {
    std::vector<std::string> lines;
    std::string line;
    int32_t width = 0;
    size_t lastBreak = std::string::npos;  // in line: the byte after a break opportunity
    for (size_t i = 0; i < text.size();) {
        const size_t n = CharLength(text, i);
        if (text[i] == '\n') {
            lines.push_back(line);
            line.clear();
            width = 0;
            lastBreak = std::string::npos;
            i += n;
            continue;
        }
        const int32_t charWidth = n == 1 ? w.ascii : w.wide;
        if (width + charWidth > w.line && !line.empty()) {
            const size_t cut = lastBreak != std::string::npos ? lastBreak : line.size();
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
            width = 0;
            for (size_t j = 0; j < line.size(); j += CharLength(line, j)) {
                width += CharLength(line, j) == 1 ? w.ascii : w.wide;
            }
            lastBreak = std::string::npos;
        }
        line.append(text, i, n);
        width += charWidth;
        if (n == 1 && BreaksAfter(text[i])) lastBreak = line.size();
        i += n;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// How the lines of a message are laid out: the size the face takes, and the lines that fit.
struct Layout {
    std::vector<std::string> lines;
    bool cut = false;  // the message did not fit even at the smallest size
};

// The lines of the message that fit in rows rows; when some do not, the last that does ends in
// the mark of a cut.
Layout Fitted(std::vector<std::string> lines, size_t rows, const char* cutMark, size_t markWidth) {
    Layout layout;
    if (lines.size() > rows) {
        lines.resize(rows);
        std::string& last = lines.back();
        size_t keep = last.size();
        for (size_t n = 0; n < markWidth && keep > 0; ++n) {
            do --keep;
            while (keep > 0 && IsContinuation(last[keep]));
        }
        last = last.substr(0, keep) + cutMark;
        layout.cut = true;
    }
    layout.lines = std::move(lines);
    return layout;
}

// The lines of a message at the largest of the sizes (largest first) at which they fit above the
// line that says how to end, half a line apart from it; at the smallest when none does.
struct SizedLines {
    int32_t size = 0;
    int32_t lineHeight = 0;
    std::vector<std::string> lines;
    size_t rows = 0;  // how many fit
};

template <size_t kCount, typename Measure>
SizedLines LargestThatFits(const std::string& message, const int32_t (&sizes)[kCount],
                           int32_t endTop, Measure measure) {
    SizedLines sized;
    for (const int32_t size : sizes) {
        Widths widths{};
        sized.size = size;
        sized.lineHeight = measure(size, &widths);
        sized.lines = BreakLines(message, widths);
        const int32_t room = endTop - sized.lineHeight / 2 - kTop;
        sized.rows = static_cast<size_t>(std::max(0, room / sized.lineHeight));
        if (sized.lines.size() <= sized.rows) break;
    }
    return sized;
}

// --- The game's face ---

// The instruction line's size; the message shrinks from it to the smallest size when it is long.
constexpr int32_t kMessagePoints[] = {kPoints, 10, 9, 8};
constexpr char kCutMark[] = "…";

// Prints one line on the canvas and copies it into the frame with its top at y.
void CopyCanvasLine(const std::string& line, int32_t points, int32_t lineHeight, int32_t y,
                    uint16_t* frame) {
    CanvasClear();
    CanvasPrint(0, 0, points, 255, 255, 255, line.c_str());
    const int32_t rows = std::min({lineHeight, kCanvasHeight, kErrorFrameHeight - y});
    for (int32_t row = 0; row < rows; ++row) {
        std::memcpy(frame + static_cast<size_t>(y + row) * kErrorFrameWidth + kGameLeft,
                    CanvasPixels() + static_cast<size_t>(row) * kCanvasWidth,
                    kCanvasWidth * sizeof(uint16_t));
    }
}

// A wide character takes at most its pixel size, an ASCII one (bold) at most five eighths of it.
int32_t MeasureGameFace(int32_t points, Widths* widths) {
    const int32_t pixels = CanvasPixelSize(points);
    *widths = Widths{(pixels * 5 + 7) / 8, pixels, kCanvasWidth};
    return CanvasLineHeight(points);
}

void DrawInGameFace(const std::string& message, const char* howToEnd, uint16_t* frame) {
    const int32_t endHeight = CanvasLineHeight(kPoints);
    const int32_t endTop = kErrorFrameHeight - kBottomMargin - endHeight;
    const SizedLines sized = LargestThatFits(message, kMessagePoints, endTop, MeasureGameFace);
    int32_t y = kTop;
    for (const std::string& line : Fitted(sized.lines, sized.rows, kCutMark, 2).lines) {
        CopyCanvasLine(line, sized.size, sized.lineHeight, y, frame);
        y += sized.lineHeight;
    }
    CopyCanvasLine(howToEnd, kPoints, endHeight, endTop, frame);
    CanvasClear();
}

// --- The built-in face ---

// Drawn at twice its size, or once when a long message would not fit so.
constexpr int32_t kZooms[] = {2, 1};
constexpr char kBuiltInCutMark[] = "...";

void DrawGlyph(char c, int32_t zoom, int32_t left, int32_t top, uint16_t* frame) {
    const uint8_t* columns = kGlyphs[(c >= kFirstGlyph && c <= kLastGlyph ? c : '?') - kFirstGlyph];
    for (int32_t x = 0; x < kGlyphColumns; ++x) {
        for (int32_t y = 0; y < kGlyphRows; ++y) {
            if (((columns[x] >> y) & 1) == 0) continue;
            for (int32_t dy = 0; dy < zoom; ++dy) {
                uint16_t* row = frame + static_cast<size_t>(top + y * zoom + dy) * kErrorFrameWidth;
                std::fill_n(row + left + x * zoom, zoom, kBuiltInInk);
            }
        }
    }
}

void DrawBuiltInLine(const std::string& line, int32_t zoom, int32_t top, uint16_t* frame) {
    int32_t left = kBuiltInLeft;
    for (size_t i = 0; i < line.size(); i += CharLength(line, i)) {
        DrawGlyph(CharLength(line, i) == 1 ? line[i] : '?', zoom, left, top, frame);
        left += kCellWidth * zoom;
    }
}

}  // namespace

void DrawErrorFrameBuiltIn(const std::string& message, uint16_t* frame) {
    std::fill_n(frame, kErrorFrameWidth * kErrorFrameHeight, kGround);
    constexpr int32_t kEndHeight = kCellHeight * kZoom;
    constexpr int32_t kEndTop = kErrorFrameHeight - kBottomMargin - kEndHeight;
    const auto measure = [](int32_t zoom, Widths* widths) {
        const int32_t advance = kCellWidth * zoom;
        *widths = Widths{advance, advance, kErrorFrameWidth - 2 * kBuiltInLeft};
        return kCellHeight * zoom;
    };
    const SizedLines sized = LargestThatFits(message, kZooms, kEndTop, measure);
    int32_t y = kTop;
    for (const std::string& line : Fitted(sized.lines, sized.rows, kBuiltInCutMark, 3).lines) {
        DrawBuiltInLine(line, sized.size, y, frame);
        y += sized.lineHeight;
    }
    DrawBuiltInLine(kHowToEnd, kZoom, kEndTop, frame);
}

ErrorFace DrawErrorFrame(const std::string& message, uint16_t* frame, ErrorLanguage language) {
    if (!CanvasOpenFont(nullptr)) {
        DrawErrorFrameBuiltIn(message, frame);
        return ErrorFace::BuiltIn;
    }
    std::fill_n(frame, kErrorFrameWidth * kErrorFrameHeight, kGround);
    DrawInGameFace(message, language == ErrorLanguage::English ? kHowToEnd : kHowToEndJapanese,
                   frame);
    return ErrorFace::Game;
}

namespace {

bool keyPressed = false;
bool watching = false;

// Sees each event as it is queued, so a press and its release within one pump still count.
int NoteKeyPress(void*, SDL_Event* event) {
    if ((event->type == SDL_KEYDOWN && event->key.repeat == 0) ||
        event->type == SDL_CONTROLLERBUTTONDOWN) {
        keyPressed = true;
    }
    return 0;
}

}  // namespace

void WatchForKeyPresses() {
    keyPressed = false;
    if (!watching) SDL_AddEventWatch(NoteKeyPress, nullptr);
    watching = true;
}

bool KeyPressedSinceWatching() { return keyPressed; }
