#include "host/pause_label.h"

#include <algorithm>
#include <string>

#include "host/panel_colours.h"
#include "platform/bindings.h"
#include "platform/frame_size.h"
#include "platform/text_canvas.h"
#include "presentation/texts.h"

namespace {

constexpr int32_t kWordPoints = 24;
constexpr int32_t kKeyPoints = 14;
constexpr int32_t kMargin = 18;   // inside the edge, round the lines
constexpr int32_t kLineGap = 8;   // between the two lines
constexpr int32_t kEdge = 2;
constexpr int32_t kLargestWidth = kFrameWidth;
constexpr int32_t kLargestHeight = kFrameHeight / 2;

struct PauseTexts {
    const char* word;
    const char* key;  // "%s" is the key's name
    const char* button;
};
constexpr PauseTexts kJapanese{"一時停止中", "%sキーで再開", "%sボタンで再開"};
constexpr PauseTexts kEnglish{"Paused", "Press %s to resume", "Press %s to resume"};

uint16_t label[kLargestWidth * kLargestHeight];

uint16_t Rgb565(Colour c) {
    return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

std::string Filled(std::string text, const std::string& name) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

// How the player goes on: the pause key by the name the keyboard's layout gives it, else the
// pad's button; "" when neither is bound.
std::string HowToGoOn(const PauseTexts& texts) {
    const Bindings& bindings = BindingsInUse();
    const int pauseAction = static_cast<int>(Action::kPause);
    if (bindings.keys[pauseAction] != kNoKey) return Filled(texts.key, KeyLabel(bindings.keys[pauseAction]));
    if (bindings.buttons[pauseAction] != kNoButton) return Filled(texts.button, ButtonLabel(bindings.buttons[pauseAction]));
    return "";
}

void Fill(int32_t width, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    for (int32_t row = y; row < y + h; ++row) std::fill_n(label + row * width + x, w, colour);
}

void PrintCentred(int32_t width, int32_t height, int32_t y, int32_t points, Colour c, const std::string& text) {
    const int32_t x = (width - CanvasTextWidth(points, text.c_str())) / 2;
    PrintOnImage(label, width, height, x, y, points, c.r, c.g, c.b, text.c_str());
}

}  // namespace

PauseLabel DrawPauseLabel() {
    const PauseTexts& texts = CurrentLanguage() == Language::kEnglish ? kEnglish : kJapanese;
    const std::string word = texts.word;
    const std::string goOn = HowToGoOn(texts);
    const int32_t keyHeight = goOn.empty() ? 0 : kLineGap + CanvasLineHeight(kKeyPoints);
    const int32_t textWidth = std::max(CanvasTextWidth(kWordPoints, word.c_str()),
                                       goOn.empty() ? 0 : CanvasTextWidth(kKeyPoints, goOn.c_str()));
    const int32_t width = std::min(kLargestWidth, textWidth + 2 * kMargin);
    const int32_t height = std::min(kLargestHeight, CanvasLineHeight(kWordPoints) + keyHeight + 2 * kMargin);
    Fill(width, 0, 0, width, height, Rgb565(kPink));
    Fill(width, kEdge, kEdge, width - 2 * kEdge, height - 2 * kEdge, 0);
    PrintCentred(width, height, kMargin, kWordPoints, kGold, word);
    if (!goOn.empty()) {
        PrintCentred(width, height, kMargin + CanvasLineHeight(kWordPoints) + kLineGap, kKeyPoints, kLavender, goOn);
    }
    return PauseLabel{label, width, height, goOn.empty() ? word : word + " (" + goOn + ")"};
}
