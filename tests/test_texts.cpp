// The table of texts: every Japanese line has its English one, every line of either language
// fits where the game draws it, the option picks the language, the language changes nothing
// of the game, and the board's text reads over a white cloud.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "core/kinds.h"
#include "core/world.h"
#include "game/frame.h"
#include "host/control_hints.h"
#include "host/command_line.h"
#include "host/trace.h"
#include "platform/bindings.h"
#include "platform/controls.h"
#include "platform/text_canvas.h"
#include "presentation/message.h"
#include "presentation/sprites.h"
#include "presentation/texts.h"
#include "render/display.h"
#include "stage/scenery.h"
#include "support/canvas_ink.h"
#include "support/game_fixture.h"
#include "support/stage_scene.h"

namespace {

constexpr Language kLanguages[] = {Language::kJapanese, Language::kEnglish};

// Sets the language for one test and puts Japanese back after it.
class LanguageScope {
public:
    explicit LanguageScope(Language language) { SetLanguage(language); }
    ~LanguageScope() { SetLanguage(Language::kJapanese); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

bool IsAscii(const char* text) {
    return std::all_of(text, text + std::char_traits<char>::length(text),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

TEST(Texts, EveryJapaneseLineHasItsEnglishOne) {
    for (const TextRow& row : TextRows()) {
        SCOPED_TRACE(row.ja);
        ASSERT_NE(row.ja, nullptr);
        ASSERT_NE(row.en, nullptr);
        EXPECT_GT(std::char_traits<char>::length(row.ja), 0u);
        if (row.id == TextId::kGameOver3) {
            EXPECT_STREQ(row.en, row.ja);  // the game's own lettering, in both
        } else {
            EXPECT_TRUE(IsAscii(row.en)) << row.en;  // translated, not left in Japanese
            EXPECT_FALSE(IsAscii(row.ja));
        }
    }
}

TEST(Texts, TheLanguageChosenPicksTheColumn) {
    for (const Language language : kLanguages) {
        const LanguageScope scope(language);
        for (const TextRow& row : TextRows()) {
            EXPECT_STREQ(Text(row.id), language == Language::kEnglish ? row.en : row.ja);
        }
    }
}

// --- Where each line is drawn -------------------------------------------------------------

constexpr int32_t kMenuPoints = 20;
constexpr int32_t kBoardPoints = 18;
constexpr int32_t kOneLine = 0;         // rows: one line height of the size
constexpr int32_t kSheetBand = 30;      // the settings' copies are 30 rows high
constexpr int32_t kPromptBand = 40;     // the title prompt's lines lie 40 rows apart
constexpr int32_t kMenuBoardX = 220;    // the title's menu board on the screen
constexpr int32_t kPromptFirstX = 170;  // the prompt's lines on the screen
constexpr int32_t kPromptSecondX = 130;
// The story board stands at x 60 or 10: the whole canvas is on the screen, so a line must only
// end clear of the canvas's right edge (touching it would mean it was cut).
constexpr int32_t kBoardWidth = kCanvasWidth - 1;

// A line's place: where the game prints it on its capture (x), and the columns and rows of
// that place that are copied to the screen.
struct Place {
    TextId id;
    int32_t points;
    int32_t x;
    int32_t width;
    int32_t rows;
};
constexpr Place kPlaces[] = {
    {TextId::kMenuStart, kMenuPoints, 0, kScreenWidth - kMenuBoardX, kOneLine},
    {TextId::kMenuSettings, kMenuPoints, 0, kScreenWidth - kMenuBoardX, kOneLine},
    {TextId::kPromptStart, kMenuPoints, 0, kScreenWidth - kPromptFirstX, kPromptBand},
    {TextId::kPromptQuit, kMenuPoints, 0, kScreenWidth - kPromptSecondX, kPromptBand},
    {TextId::kSheetSound, kMenuPoints, 0, 90, kSheetBand},
    {TextId::kSheetMusic, kMenuPoints, 0, 90, kSheetBand},
    {TextId::kSheetBack, kMenuPoints, 0, 400, kSheetBand},
    {TextId::kSheetOn, kMenuPoints, 90, 90, kSheetBand},
    {TextId::kSheetOff, kMenuPoints, 90, 90, kSheetBand},
    {TextId::kSheetControls, kMenuPoints, 0, 400, kSheetBand},
    {TextId::kSheetMove, kMenuPoints, 0, 400, kSheetBand},
    {TextId::kSheetFire, kMenuPoints, 0, 440, kSheetBand},
    {TextId::kSheetDifficulty, kMenuPoints, 0, 120, kSheetBand},
    {TextId::kSheetEasy, kMenuPoints, 120, 85, kSheetBand},
    {TextId::kSheetNormal, kMenuPoints, 205, 85, kSheetBand},
    {TextId::kSheetHard, kMenuPoints, 290, 85, kSheetBand},
    {TextId::kOpening1, kBoardPoints, 0, kBoardWidth, kOneLine},
    {TextId::kOpening2, kBoardPoints, 0, kBoardWidth, kOneLine},
    {TextId::kOpening3, kBoardPoints, 0, kBoardWidth, kOneLine},
    {TextId::kGreeting, kBoardPoints, 0, kBoardWidth, kOneLine},
    {TextId::kFarewell1, kBoardPoints, 0, kBoardWidth, kOneLine},
    {TextId::kFarewell2, kBoardPoints, 0, kBoardWidth, kOneLine},
    {TextId::kGameOver1, kBoardPoints, 0, kBoardWidth, kOneLine},
    {TextId::kGameOver2, kBoardPoints, 0, kBoardWidth, kOneLine},
    {TextId::kGameOver3, kBoardPoints, 0, kBoardWidth, kOneLine},
    {TextId::kClear1, kBoardPoints, 0, kBoardWidth, kOneLine},
    {TextId::kClear2, kBoardPoints, 0, kBoardWidth, kOneLine},
    {TextId::kClear3, kBoardPoints, 0, kBoardWidth, kOneLine},
};
static_assert(std::size(kPlaces) == static_cast<size_t>(TextId::kCount), "a place per line");

class TextPlaceTest : public CanvasFontTest {};

// Printed where the game prints it, every line of either language keeps its ink and its
// outline inside the columns and rows that are copied of it, so nothing of it is cut off and
// nothing of it shows in a neighbour's copy. A band's rows are alike wherever it lies; the line
// is printed well below the top so that an outline above the band would show.
// Every line printed where the game prints it: nothing cut at the right of its place and, with
// `rows` checked, nothing below it.
void ExpectEveryLineFits(bool rowsChecked) {
    constexpr int32_t kBandTop = 60;
    for (const Language language : kLanguages) {
        const LanguageScope scope(language);
        for (const Place& place : kPlaces) {
            const char* line = Text(place.id);
            SCOPED_TRACE(line);
            const int32_t rows =
                place.rows == kOneLine ? CanvasLineHeight(place.points) : place.rows;
            const CanvasInk box = PrintAlone(place.x, kBandTop, place.points, line);
            ASSERT_GT(box.count, 0);
            EXPECT_GE(box.left, place.x);
            EXPECT_LT(box.right, place.x + place.width);
            EXPECT_GE(box.top, kBandTop);
            if (rowsChecked) {
                EXPECT_LT(box.bottom, kBandTop + rows);
            }
        }
    }
}

TEST_F(TextPlaceTest, EveryLineFitsItsPlaceInBothLanguages) { ExpectEveryLineFits(true); }

// The same with the hints naming other keys and buttons: short names, the longer names of
// common keys, and a pad's buttons. Their width only: a Latin letter that reaches below the line
// (the p of Space) in a Japanese line of the settings sheet touches the band below by a row.
TEST_F(TextPlaceTest, EveryLineFitsItsPlaceWithTheHintsOfOtherControls) {
    const Hints hintSets[] = {
        {NamedHint(HintSort::kKey, "Z"), NamedHint(HintSort::kKey, "X"), NamedHint(HintSort::kKey, "W/A/S/D")},
        {NamedHint(HintSort::kKey, "Space"), NamedHint(HintSort::kKey, "Backspace"),
         NamedHint(HintSort::kKey, "I/J/K/L")},
        {NamedHint(HintSort::kButton, "A"), NamedHint(HintSort::kButton, "Back"), NamedHint(HintSort::kButton, "")},
    };
    for (const Hints& hints : hintSets) {
        SetHints(hints);
        ExpectEveryLineFits(false);
    }
    SetHints(Hints{});
}

// The width a space adds in front of a line: the padding's unit.
int32_t SpaceWidth(int32_t points) {
    return PrintAlone(0, 0, points, " x").left - PrintAlone(0, 0, points, "x").left;
}

// "Stay tuned!" is padded to end where the line above it ends, as "お楽しみに！" was meant to.
TEST_F(TextPlaceTest, TheClearsLastEnglishLineEndsUnderTheLineAbove) {
    const TextRow& above = TextRows()[static_cast<size_t>(TextId::kClear2)];
    const TextRow& last = TextRows()[static_cast<size_t>(TextId::kClear3)];
    const int32_t aboveEnd = PrintAlone(0, 0, kBoardPoints, above.en).right;
    const int32_t lastEnd = PrintAlone(0, 0, kBoardPoints, last.en).right;
    const int32_t space = SpaceWidth(kBoardPoints);
    ASSERT_GT(space, 0);
    EXPECT_LE(std::abs(lastEnd - aboveEnd), space);
}

// --- The option ----------------------------------------------------------------------------

TEST(Texts, LangOptionTakesJaOrEnAndNamesItselfWhenWrong) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        Language language;
    };
    const Case cases[] = {
        {{"nuinui"}, true, Language::kJapanese},
        {{"nuinui", "--lang", "en"}, true, Language::kEnglish},
        {{"nuinui", "--lang=en"}, true, Language::kEnglish},
        {{"nuinui", "--lang=en", "--lang", "ja"}, false, Language::kJapanese},  // given twice
        {{"nuinui", "--lang", "EN"}, false, Language::kJapanese},
        {{"nuinui", "--lang=english"}, false, Language::kJapanese},
        {{"nuinui", "--lang="}, false, Language::kJapanese},
        {{"nuinui", "--lang"}, false, Language::kJapanese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        CommandLine options;
        std::string error;
        const bool ok =
            ParseCommandLine(static_cast<int>(c.args.size()), c.args.data(), &options, &error);
        EXPECT_EQ(ok, c.ok);
        if (ok) {
            EXPECT_EQ(options.language, c.language);
        }
        if (!ok) {
            EXPECT_EQ(error.rfind("--lang:", 0), 0u) << error;
        }
    }
    const ProgramRun bad = RunNuinui({"--lang", "fr", "--headless", "--frames", "3"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--lang"), std::string::npos) << bad.err;
    EXPECT_NE(RunNuinui({"--help"}).out.find("--lang ja|en"), std::string::npos);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A whole won game with the English texts plays tick for tick as the Japanese one: the traces
// are the same bytes. The title's picture shows that the language really changed.
TEST(Texts, EnglishPlaysTheSameGame) {
    const std::string replay = std::string(NUI_TEST_DATA_DIR) + "/replays/won_easy.txt";
    std::string traces[2], titles[2];
    for (int n = 0; n < 2; ++n) {
        const char* language = n == 0 ? "ja" : "en";
        traces[n] = TempPath(std::string("trace-") + language + ".jsonl");
        titles[n] = TempPath(std::string("title-") + language + ".png");
        const ProgramRun run =
            RunNuinui({"--headless", "--frames", "2000", "--input", replay, "--lang", language,
                       "--trace", traces[n], "--screenshot", "5:" + titles[n]});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::string ja = ReadBytes(traces[0]);
    EXPECT_GT(ja.size(), 0u);
    EXPECT_TRUE(ja == ReadBytes(traces[1]));
    EXPECT_NE(ReadBytes(titles[0]), ReadBytes(titles[1]));
}

// --- The texts on show follow the language and the keys ----------------------------------------

// A change of the player's: made before the title is built, or while it is on show.
struct PlayerChange {
    const char* what;
    Language language;
    Bindings bindings;
};

Bindings FireZBackX() {
    Bindings b = DefaultBindings();
    BindKey(&b, Action::kFire, SDL_SCANCODE_Z);
    BindKey(&b, Action::kBack, SDL_SCANCODE_X);
    return b;
}

void Apply(const Language language, const Bindings& bindings) {
    SetLanguage(language);
    UseBindings(bindings);
    FollowPlayersControls();
}

class TextsOnShowTest : public GameTest {
protected:
    void TearDown() override {
        Apply(Language::kJapanese, DefaultBindings());
        GameTest::TearDown();
    }

    struct Played {
        std::string trace;                         // every tick's trace line
        std::vector<std::vector<uint16_t>> shown;  // the frames of the ticks looked at
    };

    // The title from seed 4, then the keys of each tick from the first; the change is made
    // before the first tick at `changeAt` (0: before the title is built; -1: never).
    Played Play(const std::vector<uint8_t>& keys, const PlayerChange& change, int changeAt,
                std::initializer_list<int> lookAt) {
        if (changeAt == 0) Apply(change.language, change.bindings);
        StartUp(4);
        Played played;
        for (int tick = 1; tick <= static_cast<int>(keys.size()); ++tick) {
            if (tick == changeAt) Apply(change.language, change.bindings);
            Tick(keys[tick - 1]);
            WriteTraceLine(&played.trace, tick, keys[tick - 1], world, list);
            for (int look : lookAt) {
                if (look == tick) played.shown.emplace_back(BackBuffer(), BackBuffer() + kScreenWidth * kScreenHeight);
            }
        }
        Apply(Language::kJapanese, DefaultBindings());
        ResetGameMemory(world, list);
        return played;
    }
};

// Switched on the options screen while the title or the settings sheet is on show, the language
// or the keys show in the very next frame exactly as on a screen built with them, and the game
// plays on exactly as without the change: the world, the random stream and the draws of every
// tick are the same.
TEST_F(TextsOnShowTest, ATextOnShowFollowsAChangeOfLanguageOrKeysAndTheGameDoesNot) {
    const PlayerChange changes[] = {
        {"English", Language::kEnglish, DefaultBindings()},
        {"fire on Z, back on X", Language::kJapanese, FireZBackX()},
        {"both", Language::kEnglish, FireZBackX()},
    };
    // The title: the prompt's first line at tick 16, its second at 36, the menu throughout.
    std::vector<uint8_t> title(40, 0);
    // The settings sheet: down to it and chosen, then it stands.
    std::vector<uint8_t> sheet(40, 0);
    sheet[2] = kKeyDown;
    sheet[6] = kKeyShift;
    const struct {
        const char* screen;
        const std::vector<uint8_t>& keys;
        int changeAt;
        std::initializer_list<int> lookAt;
    } screens[] = {
        {"the title", title, 10, {16, 36}},
        {"the settings sheet", sheet, 20, {22, 30}},
    };
    for (const auto& screen : screens) {
        for (const PlayerChange& change : changes) {
            SCOPED_TRACE(std::string(screen.screen) + ", " + change.what);
            const Played unchanged = Play(screen.keys, change, -1, screen.lookAt);
            const Played changedOnShow = Play(screen.keys, change, screen.changeAt, screen.lookAt);
            const Played builtChanged = Play(screen.keys, change, 0, screen.lookAt);
            EXPECT_TRUE(changedOnShow.trace == unchanged.trace) << "the game did not change";
            EXPECT_TRUE(builtChanged.trace == unchanged.trace);
            ASSERT_EQ(changedOnShow.shown.size(), screen.lookAt.size());
            for (size_t n = 0; n < changedOnShow.shown.size(); ++n) {
                EXPECT_TRUE(changedOnShow.shown[n] != unchanged.shown[n]) << "the texts changed, frame " << n;
                EXPECT_TRUE(changedOnShow.shown[n] == builtChanged.shown[n])
                    << "as if built so, frame " << n;
            }
        }
    }
}

// The hints name what the player presses: the game's own words for the default keys, the key
// bound otherwise, a pad's button (under the swap, the one pressed) while a pad is in use.
TEST(Texts, TheHintsNameTheControlsInUse) {
    Bindings swapped = DefaultBindings();
    swapped.swapConfirmBack = true;
    Bindings wasd = DefaultBindings();
    BindKey(&wasd, Action::kUp, SDL_SCANCODE_W);
    BindKey(&wasd, Action::kLeft, SDL_SCANCODE_A);
    BindKey(&wasd, Action::kDown, SDL_SCANCODE_S);
    BindKey(&wasd, Action::kRight, SDL_SCANCODE_D);
    const struct {
        Bindings bindings;
        bool pad;
        Language language;
        TextId text;
        const char* line;
    } cases[] = {
        {DefaultBindings(), false, Language::kJapanese, TextId::kPromptStart, "シフトキーを押してね。"},
        {DefaultBindings(), false, Language::kEnglish, TextId::kSheetBack, "Press Control to go back."},
        {FireZBackX(), false, Language::kJapanese, TextId::kPromptStart, "Zキーを押してね。"},
        {FireZBackX(), false, Language::kEnglish, TextId::kPromptStart, "  Press the Z key!"},
        {FireZBackX(), false, Language::kJapanese, TextId::kPromptQuit, "Xキーで終了します。"},
        {FireZBackX(), false, Language::kEnglish, TextId::kPromptQuit, "Press the X key to quit."},
        {FireZBackX(), false, Language::kJapanese, TextId::kSheetFire, "Zキーでハートを発射します。"},
        {FireZBackX(), false, Language::kEnglish, TextId::kSheetBack, "Press X to go back."},
        {FireZBackX(), false, Language::kJapanese, TextId::kSheetMove, "十字キーでルミポの移動"},
        {wasd, false, Language::kJapanese, TextId::kSheetMove, "W/A/S/Dキーでルミポの移動"},
        {wasd, false, Language::kEnglish, TextId::kSheetMove, "W/A/S/D keys move Rumipo"},
        {wasd, false, Language::kJapanese, TextId::kPromptStart, "シフトキーを押してね。"},
        {DefaultBindings(), true, Language::kJapanese, TextId::kPromptStart, "Aボタンを押してね。"},
        {DefaultBindings(), true, Language::kEnglish, TextId::kPromptQuit, "Press the Back button to quit."},
        {DefaultBindings(), true, Language::kJapanese, TextId::kSheetMove, "十字キーでルミポの移動"},
        {DefaultBindings(), true, Language::kEnglish, TextId::kSheetMove, "The D-pad moves Rumipo"},
        {swapped, true, Language::kEnglish, TextId::kSheetFire, "Press B to fire hearts."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SetLanguage(c.language);
        SetHints(HintsFor(c.bindings, c.pad));
        EXPECT_STREQ(Text(c.text), c.line);
    }
    SetHints(Hints{});
    SetLanguage(Language::kJapanese);
}

// --- Over a cloud --------------------------------------------------------------------------

// WCAG relative luminance of an RGB565 pixel.
double Luminance(uint16_t pixel) {
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = ((pixel >> 11) & 0x1F) / 31.0;
    const double g = ((pixel >> 5) & 0x3F) / 63.0;
    const double b = (pixel & 0x1F) / 31.0;
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double Contrast(double lighter, double darker) { return (lighter + 0.05) / (darker + 0.05); }

constexpr int16_t kBoardX = 60;
constexpr int16_t kBoardY = 200;
constexpr uint16_t kSkyBlue = 0x075F;
constexpr double kBrightBackground = 0.6;  // the cloud's white and pale blue; the sky is darker
constexpr int32_t kFewestLettersOverCloud = 300;
constexpr double kLeastContrast = 4.5;

constexpr uint16_t kWhiteInk = 0xFFFF;

class TextOverCloudTest : public GameTest {
protected:
    // The frame's picture: the sky, and everything alive drawn over it.
    std::vector<uint16_t> DrawFrame() {
        ClearBackBuffer(kSkyBlue);
        Walk();
        return {BackBuffer(), BackBuffer() + kScreenWidth * kScreenHeight};
    }
};

// Whether a canvas pixel is blank but touches a letter's pixel: where the letter's edge is.
bool AroundALetter(const std::vector<uint16_t>& canvas, int32_t x, int32_t y) {
    if (canvas[y * kCanvasWidth + x] == kWhiteInk) return false;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= kCanvasWidth || ny >= kCanvasHeight) continue;
            if (canvas[ny * kCanvasWidth + nx] == kWhiteInk) return true;
        }
    }
    return false;
}

// The white opening message, with clouds under the board: wherever the letters lie over a
// cloud, the screen shows every pixel of them at least 4.5 times as luminous as every pixel
// just around them.
TEST_F(TextOverCloudTest, TheMessageReadsOverAWhiteCloud) {
    for (const Language language : kLanguages) {
        const LanguageScope scope(language);
        BeginStageScene(game, kBoardX, kBoardY);
        for (int16_t x = 0; x < kScreenWidth; x += 150) SpawnCloud(game, x, 170, 0, 1);
        const std::vector<uint16_t> background = DrawFrame();
        ShowMessage(game, {TextId::kOpening1, TextId::kOpening2, TextId::kOpening3});
        Play();
        const std::vector<uint16_t> canvas = CanvasCopy();
        const std::vector<uint16_t> frame = DrawFrame();

        int32_t letters = 0, edges = 0;
        double dimmestLetter = 1.0, brightestEdge = 0.0;
        for (int32_t y = 0; y < kCanvasHeight; ++y) {
            for (int32_t x = 0; x < kCanvasWidth; ++x) {
                const int32_t screen = (kBoardY + y) * kScreenWidth + kBoardX + x;
                if (Luminance(background[screen]) < kBrightBackground) continue;
                const double lit = Luminance(frame[screen]);
                if (canvas[y * kCanvasWidth + x] == kWhiteInk) {
                    ++letters;
                    dimmestLetter = std::min(dimmestLetter, lit);
                } else if (AroundALetter(canvas, x, y)) {
                    ++edges;
                    brightestEdge = std::max(brightestEdge, lit);
                }
            }
        }
        EXPECT_GE(letters, kFewestLettersOverCloud);  // the message really lies over a cloud
        EXPECT_GT(edges, 0);
        EXPECT_GE(Contrast(dimmestLetter, brightestEdge), kLeastContrast);
    }
}

}  // namespace
