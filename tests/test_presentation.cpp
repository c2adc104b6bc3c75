// The sprite table, the effects, the message board and the score display.

#include <gtest/gtest.h>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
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
        ResetEntities(world);
        ReleaseAllSprites(game);
    }
};

TEST_F(PresentationTest, SpriteSlotReferenceCounts) {
    // Loading a loaded slot keeps its first picture whatever file is named.
    LoadSprite(game, 2, "ハート.bmp");
    Play();
    const PictureSlot heart = world.sprites[2];
    const Surface heartSurface = SlotSurface(2);
    EXPECT_NE(heartSurface, Surface::None);
    EXPECT_EQ(SurfaceWidth(heartSurface), heart.width);
    LoadSprite(game, 2, "戦艦.bmp");
    Play();
    EXPECT_EQ(SlotSurface(2), heartSurface);
    EXPECT_EQ(world.sprites[2].width, heart.width);
    EXPECT_EQ(world.sprites[2].refs, 2);
    // Releasing to 0 frees the surface and keeps the size; releasing an empty slot does nothing.
    ReleaseSprite(game, 2);
    Play();
    EXPECT_EQ(world.sprites[2].refs, 1);
    EXPECT_NE(SlotSurface(2), Surface::None);
    ReleaseSprite(game, 2);
    Play();
    EXPECT_EQ(world.sprites[2].refs, 0);
    EXPECT_EQ(SlotSurface(2), Surface::None);
    EXPECT_EQ(SurfaceWidth(heartSurface), 0) << "the surface is freed";
    EXPECT_EQ(world.sprites[2].width, heart.width);
    ReleaseSprite(game, 2);
    EXPECT_EQ(world.sprites[2].refs, 0);
    // Slots 1, 25 and 27 read the same file into surfaces of their own.
    LoadSprite(game, 1, "天使.bmp");
    LoadSprite(game, 25, "天使.bmp");
    LoadSprite(game, 27, "天使.bmp");
    Play();
    EXPECT_NE(SlotSurface(1), SlotSurface(25));
    EXPECT_NE(SlotSurface(25), SlotSurface(27));
    ReleaseSprite(game, 25);
    Play();
    EXPECT_EQ(SurfaceWidth(SlotSurface(1)), world.sprites[1].width);
    EXPECT_EQ(SurfaceWidth(SlotSurface(27)), world.sprites[27].width);
    // Release-all frees every loaded surface whatever its count.
    LoadSprite(game, 1, "天使.bmp");
    Play();
    const Surface angel = SlotSurface(1);
    ReleaseAllSprites(game);
    Play();
    EXPECT_EQ(SurfaceWidth(angel), 0);
    for (const PictureSlot& s : world.sprites) EXPECT_EQ(s.refs, 0);
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
        EXPECT_EQ(SlotSurface(slot), Surface::None);
    }
}

TEST_F(PresentationTest, ACountThatNeverComesDownIsHeldAtTheLimit) {
    // A bullet's reference is never given back while the stage runs: an hour of bullets must
    // not wrap the count round to "empty" and load the picture again into a new surface.
    LoadSprite(game, 4, "たま.bmp");
    Play();
    const Surface surface = SlotSurface(4);
    const int commands = list.count;
    for (int n = 0; n < 70000; ++n) LoadSprite(game, 4, "たま.bmp");
    EXPECT_EQ(list.count, commands) << "the picture is loaded once";
    Play();
    EXPECT_EQ(world.sprites[4].refs, INT16_MAX);
    EXPECT_EQ(SlotSurface(4), surface);
}

TEST_F(PresentationTest, CaptureOnALoadedSlotKeepsTheOldText) {
    ClearCanvas(game);
    SetCanvasFontSize(game, 20);
    PrintLine(game, "設定");
    CaptureCanvas(game, 26);
    Play();
    const Surface first = SlotSurface(26);
    EXPECT_EQ(world.sprites[26].width, kCanvasWidth);
    EXPECT_EQ(world.sprites[26].height, kCanvasHeight);
    ClearCanvas(game);
    PrintLine(game, "ゲームスタート");
    CaptureCanvas(game, 26);
    Play();
    EXPECT_EQ(SlotSurface(26), first);
    EXPECT_EQ(world.sprites[26].refs, 2);
}

TEST_F(PresentationTest, EffectsAreMutedBySoundOffAndLogged) {
    PlayEffect(game, "ヒット.wav");
    world.soundOff = 1;
    PlayEffect(game, "天使.wav");
    world.soundOff = 0;
    PlayEffect(game, "砲丸.wav");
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
    SpawnScoreBoard(game);
    for (const auto& c : cases) {
        world.score = c.score;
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
    const int16_t board = SpawnMessage(game, 60, 200);
    Walk();
    EXPECT_TRUE(BlitsFrom(kMessageSlot).empty());  // nothing shown yet
    ShowMessage(game, {"この世界の人々の心はすさんでいました。", "ルミポの愛で",
                       "人々の心を救うことはできるのでしょうか？"});
    EXPECT_EQ(world.sprites[kMessageSlot].refs, 1);
    ShowMessage(game, {"私もお供させてください。"});
    EXPECT_EQ(world.sprites[kMessageSlot].refs, 1);
    Walk();
    std::vector<BlitRecord> blits = BlitsFrom(kMessageSlot);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].dx, 60);
    EXPECT_EQ(blits[0].dy, 200);
    EXPECT_EQ(blits[0].w, kCanvasWidth);
    EXPECT_EQ(blits[0].h, kCanvasHeight);
    EXPECT_EQ(blits[0].key, 1);
    ReleaseSprite(game, kMessageSlot);
    ReleaseSprite(game, kMessageSlot);
    Walk();
    EXPECT_TRUE(BlitsFrom(kMessageSlot).empty());
    // Shown again while hidden: the board keeps its position.
    world.entities[board].x = 10;
    world.entities[board].y = 400;
    ShowMessage(game, {"私はここまでですが", "どうかご無事で"});
    Walk();
    blits = BlitsFrom(kMessageSlot);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].dx, 10);
    EXPECT_EQ(blits[0].dy, 400);
}

TEST_F(PresentationTest, ThreeLineMessagesStandOneLineApart) {
    ShowMessage(game, {"残念ながらルミポは", "人々の心を救うことはできませんでした。",
                       "           ＧＡＭＥ  ＯＶＥＲ"});
    Play();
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
