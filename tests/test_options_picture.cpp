// The options screen's picture: drawn over the game's frame into a picture of its own, it leaves
// the game's world, its back buffer and its text canvas exactly as they were, and it shows the
// cursor on the chosen row, the language chosen and the note when nothing can be saved.

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "core/world.h"
#include "host/options_picture.h"
#include "platform/controls.h"
#include "platform/text_canvas.h"
#include "support/game_fixture.h"

namespace {

constexpr int kPixels = 640 * 480;
constexpr uint16_t kHeart = 0xFA71;  // (255, 79, 139)

using Picture = std::vector<uint16_t>;

Picture Draw(const OptionsMenu& menu, const PlayerOptions& settings, bool cannotSave = false) {
    Picture picture(kPixels, 0x1234);
    DrawOptionsPicture(menu, settings, BackBuffer(), cannotSave, picture.data());
    return picture;
}

int Count(const Picture& p, uint16_t colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += p[y * 640 + x] == colour;
    }
    return n;
}

class OptionsPicture : public GameTest {};

TEST_F(OptionsPicture, DrawingItLeavesTheGameExactlyAsItWas) {
    static_assert(std::is_trivially_copyable_v<World>);
    StartUp(5);
    Ticks(3);
    Ticks(40, kKeyShift);  // into a game, with hearts in flight
    const World before = world;
    const std::vector<uint16_t> screen(BackBuffer(), BackBuffer() + kPixels);
    const std::vector<uint16_t> canvas(CanvasPixels(), CanvasPixels() + kCanvasWidth * kCanvasHeight);
    OptionsMenu menu = OpenedMenu(true, 2);
    PlayerOptions settings;
    for (MenuPage page : {MenuPage::kFirst, MenuPage::kKeys, MenuPage::kPad}) {
        for (Language language : {Language::kJapanese, Language::kEnglish}) {
            menu.page = page;
            menu.capturing = page != MenuPage::kFirst;
            settings.language = language;
            Draw(menu, settings, true);
        }
    }
    EXPECT_EQ(std::memcmp(&before, &world, sizeof world), 0) << "the world is untouched";
    EXPECT_EQ(std::vector<uint16_t>(BackBuffer(), BackBuffer() + kPixels), screen);
    EXPECT_EQ(std::vector<uint16_t>(CanvasPixels(), CanvasPixels() + kCanvasWidth * kCanvasHeight), canvas)
        << "the game's text canvas is untouched";
}

TEST_F(OptionsPicture, TheCursorTheLanguageAndTheNote) {
    StartUp(5);
    Ticks(3);
    OptionsMenu menu = OpenedMenu(true, 2);
    PlayerOptions settings;
    const Picture top = Draw(menu, settings);
    EXPECT_GT(Count(top, kHeart, 60, 90, 96, 120), 50) << "the heart beside the first row";
    EXPECT_EQ(Count(top, kHeart, 60, 130, 96, 400), 0);
    menu.row = 3;
    const Picture fourth = Draw(menu, settings);
    EXPECT_GT(Count(fourth, kHeart, 60, 204, 96, 234), 50) << "and beside the fourth";
    EXPECT_EQ(Count(top, 0x1234, 0, 0, 640, 480), 0) << "every pixel is drawn";

    settings.language = Language::kEnglish;
    EXPECT_NE(Draw(menu, settings), fourth);
    const Picture note = Draw(menu, settings, true);
    EXPECT_NE(note, Draw(menu, settings)) << "a note that the settings cannot be saved";

    // Where the window cannot be sized the row is not there: the same rows, one up.
    const Picture sized = Draw(OpenedMenu(true, 2), settings);
    OptionsMenu page = OpenedMenu(false, 2);
    const Picture unsized = Draw(page, settings);
    EXPECT_NE(sized, unsized);
}

// The rows are placed by their number: the eight rows of the first page and the twelve of the
// pad's keep the places they were drawn at by hand, and however many rows a page has, the last
// one's letters end above the note (the first page) or the help (the others), and no row's run
// into the next one's.
TEST(OptionsRows, HoweverManyRowsAPageHasTheyEndAboveTheLinesUnderThem) {
    const RowPlaces eight = PlaceRows(MenuPage::kFirst, 8);
    EXPECT_EQ(eight.points, 18);
    EXPECT_EQ(eight.top, 92);
    EXPECT_EQ(eight.pitch, 38);
    const RowPlaces twelve = PlaceRows(MenuPage::kPad, kActionCount + 2);
    EXPECT_EQ(twelve.points, 16);
    EXPECT_EQ(twelve.top, 84);
    EXPECT_EQ(twelve.pitch, 27);
    for (MenuPage page : {MenuPage::kFirst, MenuPage::kKeys, MenuPage::kPad}) {
        for (int rows = 1; rows <= 16; ++rows) {
            const RowPlaces places = PlaceRows(page, rows);
            const int32_t height = CanvasPixelSize(places.points);
            const int32_t lastEnds = places.top + (rows - 1) * places.pitch + height;
            EXPECT_LE(lastEnds, RowsBottom(page)) << rows << " rows";
            EXPECT_GT(places.pitch, height) << rows << " rows";
        }
    }
    EXPECT_LT(RowsBottom(MenuPage::kFirst), 390) << "above the note";
    EXPECT_LT(RowsBottom(MenuPage::kKeys), 410) << "above the help";
}

}  // namespace

namespace {

constexpr uint16_t kGoldInk = 0xFEC9;  // (255, 216, 74)

// Back to defaults, chosen once, asks at the foot of the sheet, in gold as the wait for a key
// does; the options' own row says that Esc is a key for it, unlike the other rows.
TEST_F(OptionsPicture, TheFootAsksBeforeTheDefaultsAndOffersEscForTheOptionsKey) {
    OptionsMenu asking = OpenedMenu(true, 2);
    asking.row = FirstPagePlace(asking, FirstRow::kDefaults);
    const PlayerOptions settings;
    const Picture before = Draw(asking, settings);
    asking.confirmingDefaults = true;
    const Picture asked = Draw(asking, settings);
    EXPECT_EQ(Count(before, kGoldInk, 60, 405, 580, 425), 0);
    EXPECT_GT(Count(asked, kGoldInk, 60, 405, 580, 425), 50) << "the question, in gold";
    EXPECT_GT(Count(asked, 0xFFFF, 340, 92, 580, 380), Count(before, 0xFFFF, 340, 92, 580, 380))
        << "and beside the row";

    OptionsMenu waiting = OpenedMenu(true, 2);
    waiting.page = MenuPage::kKeys;
    waiting.capturing = true;
    waiting.row = static_cast<int>(Action::kFire);
    const Picture fire = Draw(waiting, settings);
    waiting.row = static_cast<int>(Action::kOptions);
    const Picture options = Draw(waiting, settings);
    EXPECT_GT(Count(options, kGoldInk, 60, 405, 580, 425), 50);
    const Picture fireFoot(fire.begin() + 405 * 640, fire.begin() + 425 * 640);
    const Picture optionsFoot(options.begin() + 405 * 640, options.begin() + 425 * 640);
    EXPECT_NE(fireFoot, optionsFoot) << "the prompts differ";
}

}  // namespace
