#include "host/run_viewer_bar.h"

#include <algorithm>

#include "host/panel_colours.h"
#include "platform/frame_size.h"
#include "platform/text_canvas.h"
#include "presentation/texts.h"

namespace {

constexpr int32_t kPoints = 12;
constexpr int32_t kEdge = 2;
constexpr int32_t kMargin = 8;   // round the bar, inside the frame
constexpr int32_t kPadding = 10; // inside the edge
constexpr int32_t kGap = 12;     // between the bar's parts
constexpr int32_t kIconSide = 10;
constexpr int32_t kTrackThickness = 4;
constexpr int32_t kKnobWidth = 4;
constexpr int32_t kKnobHeight = 12;
constexpr int32_t kClickSlack = 6;  // a click this far beside the track still lands on it
constexpr int32_t kBarWidth = kFrameWidth - 2 * kMargin;
constexpr int32_t kMostRows = 2;
constexpr int32_t kLargestHeight = kFrameHeight / 4;
constexpr uint16_t kTrackColour = 0x4208;  // a dark grey

struct BarTexts {
    const char* playing;
    const char* paused;
    const char* speeds[4];  // 1x, 2x, 4x, 8x
    const char* otherVersion;  // "%s": the version
};
constexpr BarTexts kJapanese{"再生", "一時停止", {"等速", "2倍速", "4倍速", "8倍速"},
                             "nuinui %s の記録です。違う再生になるかもしれません"};
constexpr BarTexts kEnglish{"Play", "Paused", {"x1", "x2", "x4", "x8"},
                            "Made by nuinui %s: it may play differently here"};

uint16_t bar[kBarWidth * kLargestHeight];

// The track of the bar last drawn, on the frame.
struct Track {
    int32_t left = 0;
    int32_t right = 0;  // past its last pixel
    int32_t top = 0;
    int32_t bottom = 0;
};
Track track;

uint16_t Rgb565(Colour c) {
    return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

void Fill(int32_t height, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    const int32_t x0 = std::clamp(x, 0, kBarWidth);
    const int32_t x1 = std::clamp(x + w, 0, kBarWidth);
    for (int32_t row = std::max(y, 0); row < std::min(y + h, height); ++row) {
        std::fill(bar + row * kBarWidth + x0, bar + row * kBarWidth + x1, colour);
    }
}

// Two bars while paused, a triangle pointing right while playing.
void DrawIcon(int32_t height, int32_t x, int32_t y, bool playing) {
    const uint16_t colour = Rgb565(kGold);
    if (!playing) {
        Fill(height, x + 1, y, 3, kIconSide, colour);
        Fill(height, x + kIconSide - 4, y, 3, kIconSide, colour);
        return;
    }
    for (int32_t row = 0; row < kIconSide; ++row) {
        const int32_t half = kIconSide / 2;
        const int32_t reach = row < half ? row : kIconSide - 1 - row;
        Fill(height, x, y + row, 2 * reach + 2, 1, colour);
    }
}

int32_t Print(int32_t height, int32_t x, int32_t y, Colour c, const std::string& text) {
    PrintOnImage(bar, kBarWidth, height, x, y, kPoints, c.r, c.g, c.b, text.c_str());
    return CanvasTextWidth(kPoints, text.c_str());
}

int SpeedIndex(int32_t speed) {
    int index = 0;
    while (index < 3 && (1 << index) < speed) ++index;
    return index;
}

std::string Filled(std::string text, const std::string& value) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// Where on a track of `span` pixels the tick lies, from its left.
int32_t KnobOffset(const ViewerBarState& state, int32_t span) {
    const int64_t done = state.last > 1 ? (state.tick - 1) * (span - 1) / (state.last - 1) : span - 1;
    return static_cast<int32_t>(std::clamp<int64_t>(done, 0, span - 1));
}

}  // namespace

std::string ViewerTime(int64_t ticks, int32_t fps) {
    const int64_t seconds = std::max<int64_t>(ticks, 0) / std::max(fps, 1);
    const int64_t s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

WindowStrip DrawViewerBar(const ViewerBarState& state) {
    const BarTexts& texts = CurrentLanguage() == Language::kEnglish ? kEnglish : kJapanese;
    const int32_t line = CanvasLineHeight(kPoints);
    const int32_t rows = state.otherVersion.empty() ? 1 : kMostRows;
    const int32_t height = std::min(kLargestHeight, rows * line + (rows - 1) * kEdge + 2 * kPadding - 4);
    Fill(height, 0, 0, kBarWidth, height, Rgb565(kPink));
    Fill(height, kEdge, kEdge, kBarWidth - 2 * kEdge, height - 2 * kEdge, 0);
    const int32_t textTop = kPadding - 2;
    const int32_t middle = textTop + line / 2;
    int32_t x = kPadding;
    DrawIcon(height, x, middle - kIconSide / 2, state.playing);
    x += kIconSide + kGap / 2;
    x += Print(height, x, textTop, kGold, state.playing ? texts.playing : texts.paused) + kGap;
    x += Print(height, x, textTop, kLavender, texts.speeds[SpeedIndex(state.speed)]) + kGap;
    const std::string time = ViewerTime(state.tick, state.fps) + " / " + ViewerTime(state.last, state.fps);
    x += Print(height, x, textTop, kWhite, time) + kGap;
    const int32_t right = kBarWidth - kPadding;
    const int32_t span = std::max(right - x, 1);
    Fill(height, x, middle - kTrackThickness / 2, span, kTrackThickness, kTrackColour);
    const int32_t knob = x + KnobOffset(state, span);
    Fill(height, x, middle - kTrackThickness / 2, knob - x, kTrackThickness, Rgb565(kHeart));
    Fill(height, knob - kKnobWidth / 2, middle - kKnobHeight / 2, kKnobWidth, kKnobHeight, Rgb565(kGold));
    if (rows > 1) {
        Print(height, kPadding, textTop + line + kEdge, kHeartLight, Filled(texts.otherVersion, state.otherVersion));
    }
    const int32_t left = kMargin;
    const int32_t top = kFrameHeight - kMargin - height;
    track = Track{left + x, left + x + span, top, top + height};
    return WindowStrip{bar, left, top, kBarWidth, height};
}

bool ViewerBarShows(const ViewerBarState& drawn, const ViewerBarState& now) {
    ViewerBarState same = now;
    same.tick = drawn.tick;
    if (!(same == drawn)) return false;
    const int32_t span = track.right - track.left;
    return drawn.tick / std::max(drawn.fps, 1) == now.tick / std::max(now.fps, 1) &&
           KnobOffset(drawn, span) == KnobOffset(now, span);
}

int64_t ViewerBarTickAt(int32_t x, int32_t y, int64_t last) {
    if (y < track.top || y >= track.bottom) return -1;
    if (x < track.left - kClickSlack || x >= track.right + kClickSlack) return -1;
    const int32_t span = std::max(track.right - track.left, 2);
    const int64_t along = std::clamp(x - track.left, 0, span - 1);
    return 1 + along * (std::max<int64_t>(last, 1) - 1) / (span - 1);
}
