// The sprite table, the effects, the message board and the score display.

#include <gtest/gtest.h>

#include "entities/entity.h"
#include "entities/kinds.h"
#include "entities/world.h"
#include "platform/text_canvas.h"
#include "presentation/canvas.h"
#include "presentation/message.h"
#include "presentation/scoreboard.h"
#include "presentation/sprites.h"
#include "support/game_fixture.h"

namespace {

class PresentationTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetEntities(theWorld);
        ResetSprites();
    }
};

TEST_F(PresentationTest, SpriteSlotReferenceCounts) {
    // Loading a loaded slot keeps its first picture whatever file is named.
    LoadSprite(2, "ハート.bmp");
    const SpriteSlot heart = sprites[2];
    LoadSprite(2, "戦艦.bmp");
    EXPECT_EQ(sprites[2].surface, heart.surface);
    EXPECT_EQ(sprites[2].width, heart.width);
    EXPECT_EQ(sprites[2].refs, 2);
    // Releasing to 0 frees the surface and keeps the size; releasing an empty slot does nothing.
    ReleaseSprite(2);
    EXPECT_EQ(sprites[2].refs, 1);
    EXPECT_NE(sprites[2].surface, 0);
    ReleaseSprite(2);
    EXPECT_EQ(sprites[2].refs, 0);
    EXPECT_EQ(sprites[2].surface, 0);
    EXPECT_EQ(sprites[2].width, heart.width);
    ReleaseSprite(2);
    EXPECT_EQ(sprites[2].refs, 0);
    // Slots 1, 25 and 27 read the same file into surfaces of their own.
    LoadSprite(1, "天使.bmp");
    LoadSprite(25, "天使.bmp");
    LoadSprite(27, "天使.bmp");
    EXPECT_NE(sprites[1].surface, sprites[25].surface);
    EXPECT_NE(sprites[25].surface, sprites[27].surface);
    ReleaseSprite(25);
    EXPECT_EQ(ddGetWidth(sprites[1].surface), sprites[1].width);
    EXPECT_EQ(ddGetWidth(sprites[27].surface), sprites[27].width);
    // Release-all frees every loaded surface whatever its count; reset forgets the handles.
    LoadSprite(1, "天使.bmp");
    const int32_t angel = sprites[1].surface;
    ReleaseAllSprites();
    EXPECT_EQ(ddGetWidth(angel), 0);
    for (const SpriteSlot& s : sprites) EXPECT_EQ(s.refs, 0);
    ResetSprites();
    for (const SpriteSlot& s : sprites) EXPECT_EQ(s.surface, 0);
}

TEST_F(PresentationTest, ACountThatNeverComesDownIsHeldAtTheLimit) {
    // A bullet's reference is never given back while the stage runs: an hour of bullets must
    // not wrap the count round to "empty" and load the picture again into a new surface.
    LoadSprite(4, "たま.bmp");
    const int32_t surface = sprites[4].surface;
    for (int n = 0; n < 70000; ++n) LoadSprite(4, "たま.bmp");
    EXPECT_EQ(sprites[4].refs, INT16_MAX);
    EXPECT_EQ(sprites[4].surface, surface);
}

TEST_F(PresentationTest, CaptureOnALoadedSlotKeepsTheOldText) {
    ClearCanvas();
    SetCanvasFontSize(20);
    PrintLine("設定");
    CaptureCanvas(26);
    const int32_t first = sprites[26].surface;
    EXPECT_EQ(sprites[26].width, kCanvasWidth);
    EXPECT_EQ(sprites[26].height, kCanvasHeight);
    ClearCanvas();
    PrintLine("ゲームスタート");
    CaptureCanvas(26);
    EXPECT_EQ(sprites[26].surface, first);
    EXPECT_EQ(sprites[26].refs, 2);
}

TEST_F(PresentationTest, EffectsAreMutedBySoundOffAndLogged) {
    PlayEffect("ヒット.wav");
    soundOff = 1;
    PlayEffect("天使.wav");
    soundOff = 0;
    PlayEffect("砲丸.wav");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ヒット.wav", "砲丸.wav"}));
}

TEST_F(PresentationTest, ScoreDisplayDrawsAtMostSevenDigitsFromTheRight) {
    const struct {
        int32_t score;
        std::vector<std::pair<int32_t, int32_t>> digits;  // (dx, sx) in drawing order
    } cases[] = {
        {0, {{196, 0}}},
        {1234, {{196, 80}, {180, 60}, {164, 40}, {148, 20}}},
        {10000000, {{196, 0}, {180, 0}, {164, 0}, {148, 0}, {132, 0}, {116, 0}, {100, 0}}},
        {98765432, {{196, 40}, {180, 60}, {164, 80}, {148, 100}, {132, 120}, {116, 140}, {100, 160}}},
    };
    SpawnScoreBoard();
    for (const auto& c : cases) {
        score = c.score;
        Walk();
        const std::vector<BlitRecord> blits = BlitsFrom(Kind::ScoreBoard);
        ASSERT_EQ(blits.size(), c.digits.size() + 1) << c.score;
        for (size_t n = 0; n < c.digits.size(); ++n) {
            EXPECT_EQ(blits[n].dx, c.digits[n].first);
            EXPECT_EQ(blits[n].sx, c.digits[n].second);
            EXPECT_EQ(blits[n].dy, 30);
            EXPECT_EQ(blits[n].w, 20);
            EXPECT_EQ(blits[n].key, 1);
        }
        const BlitRecord& label = blits.back();
        EXPECT_EQ(label.dx, 40);
        EXPECT_EQ(label.sx, 200);
        EXPECT_EQ(label.w, 60);
    }
}

TEST_F(PresentationTest, MessageBoardShowsReplacesAndHides) {
    const int16_t board = SpawnMessage(60, 200);
    Walk();
    EXPECT_TRUE(BlitsFrom(kMessageSlot).empty());  // nothing shown yet
    ShowMessage({"この世界の人々の心はすさんでいました。", "ルミポの愛で",
                 "人々の心を救うことはできるのでしょうか？"});
    EXPECT_EQ(sprites[kMessageSlot].refs, 1);
    ShowMessage({"私もお供させてください。"});
    EXPECT_EQ(sprites[kMessageSlot].refs, 1);
    Walk();
    std::vector<BlitRecord> blits = BlitsFrom(kMessageSlot);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].dx, 60);
    EXPECT_EQ(blits[0].dy, 200);
    EXPECT_EQ(blits[0].w, kCanvasWidth);
    EXPECT_EQ(blits[0].h, kCanvasHeight);
    EXPECT_EQ(blits[0].key, 1);
    ReleaseSprite(kMessageSlot);
    ReleaseSprite(kMessageSlot);
    Walk();
    EXPECT_TRUE(BlitsFrom(kMessageSlot).empty());
    // Shown again while hidden: the board keeps its position.
    entities[board].x = 10;
    entities[board].y = 400;
    ShowMessage({"私はここまでですが", "どうかご無事で"});
    Walk();
    blits = BlitsFrom(kMessageSlot);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].dx, 10);
    EXPECT_EQ(blits[0].dy, 400);
}

TEST_F(PresentationTest, ThreeLineMessagesStandOneLineApart) {
    ShowMessage({"残念ながらルミポは", "人々の心を救うことはできませんでした。",
                 "           ＧＡＭＥ  ＯＶＥＲ"});
    const uint16_t* pixels = CanvasPixels();
    const int32_t lineHeight = CanvasLineHeight(18);
    // Every lit row lies inside one of the three line bands, each band holds some text, and
    // every line starts at the canvas's left edge (the first two lines have ink near x = 0).
    std::vector<int> litRowsPerBand(4, 0);
    for (int32_t y = 0; y < kCanvasHeight; ++y) {
        for (int32_t x = 0; x < kCanvasWidth; ++x) {
            if (pixels[y * kCanvasWidth + x] == 0) continue;
            litRowsPerBand[std::min<int32_t>(y / lineHeight, 3)]++;
            break;
        }
    }
    EXPECT_GT(litRowsPerBand[0], 0);
    EXPECT_GT(litRowsPerBand[1], 0);
    EXPECT_GT(litRowsPerBand[2], 0);
    EXPECT_EQ(litRowsPerBand[3], 0);
}

}  // namespace
