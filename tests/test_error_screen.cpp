// The error screen's frame and the fatal errors of a run nobody watches: a message is broken
// into lines that fit, whichever face draws it, and a missing Japanese face ends a headless run
// with status 1 and a message that says what to install.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/error_screen.h"
#include "platform/text_canvas.h"
#include "platform/devices.h"
#include "support/game_fixture.h"

namespace {

using Frame = std::vector<uint16_t>;

bool Inked(const Frame& f, int32_t x, int32_t y) { return f[static_cast<size_t>(y) * kErrorFrameWidth + x] != 0; }

// The rows with ink, grouped into bands of consecutive rows: one band a line of text.
int CountBands(const Frame& f, int32_t left, int32_t right) {
    int bands = 0;
    bool previous = false;
    for (int32_t y = 0; y < kErrorFrameHeight; ++y) {
        bool ink = false;
        for (int32_t x = left; x < right && !ink; ++x) ink = Inked(f, x, y);
        if (ink && !previous) ++bands;
        previous = ink;
    }
    return bands;
}

bool InkInColumns(const Frame& f, int32_t left, int32_t right) {
    for (int32_t y = 0; y < kErrorFrameHeight; ++y) {
        for (int32_t x = left; x < right; ++x) {
            if (Inked(f, x, y)) return true;
        }
    }
    return false;
}

// Long enough for three lines in either face, with a path that has no space to break at.
const std::string kLongMessage =
    "cannot load the picture \"天使.bmp\" from the folder /home/player/games/nuinui/share/"
    "nuinui/data/pictures/and/more/folders/still: file not found, and then some more words";

TEST(ErrorFrame, ALongMessageIsBrokenIntoLinesThatFitInEitherFace) {
    UseDevices(NullDevices());
    std::string error;
    ASSERT_TRUE(CanvasOpenFont(&error)) << error;
    const int32_t gameLeft = (kErrorFrameWidth - kCanvasWidth) / 2;
    struct Case {
        const char* face;
        bool builtIn;
        int32_t right;  // no ink from this column on: nothing ran off the edge
    } const kCases[] = {{"game", false, gameLeft + kCanvasWidth - 4},
                        {"built-in", true, kErrorFrameWidth - 20}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.face);
        Frame one(kErrorFrameWidth * kErrorFrameHeight, 0xABCD);
        Frame three(kErrorFrameWidth * kErrorFrameHeight, 0xABCD);
        if (c.builtIn) {
            DrawErrorFrameBuiltIn("file not found", one.data());
            DrawErrorFrameBuiltIn(kLongMessage, three.data());
        } else {
            EXPECT_EQ(DrawErrorFrame("file not found", one.data()), ErrorFace::Game);
            EXPECT_EQ(DrawErrorFrame(kLongMessage, three.data()), ErrorFace::Game);
        }
        // The message and the line saying how to end.
        EXPECT_EQ(CountBands(one, 0, kErrorFrameWidth), 2);
        EXPECT_GE(CountBands(three, 0, kErrorFrameWidth), 4);
        EXPECT_FALSE(InkInColumns(three, c.right, kErrorFrameWidth));
        EXPECT_EQ(one[0], 0) << "the ground is not cleared";
    }
}

std::string Lines(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += (n > 1 ? "\n" : "") + std::string("line ") + std::to_string(n);
    return text;
}

// A message too long for the size it begins at is drawn smaller, whole; one too long for any
// size shows as much as fits.
TEST(ErrorFrame, ALongMessageIsShownWholeInEitherFace) {
    UseDevices(NullDevices());
    std::string error;
    ASSERT_TRUE(CanvasOpenFont(&error)) << error;
    for (const bool builtIn : {false, true}) {
        SCOPED_TRACE(builtIn ? "built-in" : "game");
        for (const int count : {12, 20}) {
            Frame f(kErrorFrameWidth * kErrorFrameHeight);
            if (builtIn) {
                DrawErrorFrameBuiltIn(Lines(count), f.data());
            } else {
                DrawErrorFrame(Lines(count), f.data());
            }
            // Every line of the message, and the line saying how to end.
            EXPECT_EQ(CountBands(f, 0, kErrorFrameWidth), count + 1) << count << " lines";
        }
        Frame cut(kErrorFrameWidth * kErrorFrameHeight);
        if (builtIn) {
            DrawErrorFrameBuiltIn(Lines(500), cut.data());
        } else {
            DrawErrorFrame(Lines(500), cut.data());
        }
        EXPECT_GT(CountBands(cut, 0, kErrorFrameWidth), 20);
    }
}

// The line that says how to end is in the language asked for.
TEST(ErrorFrame, TheLineSayingHowToEndFollowsTheLanguage) {
    UseDevices(NullDevices());
    std::string error;
    ASSERT_TRUE(CanvasOpenFont(&error)) << error;
    Frame japanese(kErrorFrameWidth * kErrorFrameHeight);
    Frame english(kErrorFrameWidth * kErrorFrameHeight);
    DrawErrorFrame("file not found", japanese.data(), ErrorLanguage::Japanese);
    DrawErrorFrame("file not found", english.data(), ErrorLanguage::English);
    const size_t bottom = static_cast<size_t>(kErrorFrameHeight - 60) * kErrorFrameWidth;
    EXPECT_TRUE(std::equal(japanese.begin(), japanese.begin() + bottom, english.begin()))
        << "the message itself changed";
    EXPECT_FALSE(std::equal(japanese.begin() + bottom, japanese.end(), english.begin() + bottom));
    // Japanese glyphs are wide: the English line reaches further across.
    int32_t japaneseRight = 0, englishRight = 0;
    for (int32_t x = 0; x < kErrorFrameWidth; ++x) {
        for (int32_t y = kErrorFrameHeight - 60; y < kErrorFrameHeight; ++y) {
            if (Inked(japanese, x, y)) japaneseRight = x;
            if (Inked(english, x, y)) englishRight = x;
        }
    }
    EXPECT_NE(japaneseRight, englishRight);
}

// A message of n characters in the built-in face inks n cells of its first line.
TEST(ErrorFrame, TheBuiltInFaceDrawsEveryCharacterAndMarksOthers) {
    constexpr int32_t kLeft = 20, kTop = 24, kAdvance = 12, kRows = 14;
    const struct {
        const char* text;
        int inkedCells;
    } kCases[] = {{"ABC xyz", 6}, {"天使.bmp", 6}, {"~{|}", 4}, {"   ", 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        Frame f(kErrorFrameWidth * kErrorFrameHeight);
        DrawErrorFrameBuiltIn(c.text, f.data());
        int cells = 0;
        for (int32_t cell = 0; cell < 20; ++cell) {
            bool ink = false;
            for (int32_t y = kTop; y < kTop + kRows && !ink; ++y) {
                for (int32_t x = kLeft + cell * kAdvance; x < kLeft + (cell + 1) * kAdvance; ++x) {
                    ink = ink || Inked(f, x, y);
                }
            }
            cells += ink ? 1 : 0;
        }
        EXPECT_EQ(cells, c.inkedCells);
    }
}

// fontconfig with no font folders at all: not even a face for the error screen exists.
TEST(FatalErrors, NoJapaneseFaceEndsAHeadlessRunWithStatusOneSayingWhatToInstall) {
    const std::string config = TempPath("fonts.conf");
    WriteFile(config,
              "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
              "<fontconfig><cachedir>" + TempPath("font-cache") + "</cachedir></fontconfig>\n");
    const char* saved = std::getenv("FONTCONFIG_FILE");
    const std::string previous = saved ? saved : "";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    const ProgramRun r = RunNuinui({"--headless", "--frames", "5"});
    if (saved) {
        setenv("FONTCONFIG_FILE", previous.c_str(), 1);
    } else {
        unsetenv("FONTCONFIG_FILE");
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no font with Japanese glyphs found (install fonts-noto-cjk)"),
              std::string::npos) << r.err;
}

}  // namespace
