// The tick's list and its player: commands are kept as asked and carried out in order, so a
// picture given back during the walk is still drawn where it was asked for, a text captured twice
// in one tick shows each text where it was drawn, a full list leaks nothing, the look-ahead,
// whose lists are never played, leaves the real game exactly as it was, and each tick's frame is
// handed to the presenter and then to the after-flip step, before the screen changes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "game/frame.h"
#include "host/autopilot.h"
#include "platform/bitmap.h"
#include "platform/controls.h"
#include "platform/text_canvas.h"
#include "presentation/draw.h"
#include "presentation/frame_list.h"
#include "presentation/message.h"
#include "presentation/sprites.h"
#include "render/display.h"
#include "support/canvas_ink.h"
#include "support/game_fixture.h"

namespace {

constexpr int32_t kScreenPixels = kScreenWidth * kScreenHeight;

std::vector<uint16_t> BackBufferCopy() { return {BackBuffer(), BackBuffer() + kScreenPixels}; }

// The w x h rectangle of the back buffer at (x, y), row by row.
std::vector<uint16_t> Region(int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<uint16_t> pixels;
    for (int32_t row = y; row < y + h; ++row) {
        pixels.insert(pixels.end(), BackBuffer() + row * kScreenWidth + x,
                      BackBuffer() + row * kScreenWidth + x + w);
    }
    return pixels;
}

class FrameListTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ReleaseAllSprites(game);
        ResetEntities(world);
        Play();
        ClearFrameList(list);
    }

    // Everything asked for so far carried out, on a black back buffer.
    void PlayOnBlack() {
        ClearBackBuffer(kBlackPixel);
        Play();
    }
};

TEST_F(FrameListTest, KeepsTheCommandsInTheirOrderWithTheArgumentsAsAsked) {
    LoadSprite(game, Kind::Heart, "ハート.bmp");
    Blit(game, Kind::Heart, -7, 500, INT32_MAX, 3, -2, 9);
    Blit(game, Kind::Cloud, 1, 2, 3, 4, 5, 6, kOpaque);  // the cloud's slot holds no picture
    PlayEffect(game, "ヒット.wav");
    ReleaseSprite(game, Kind::Heart);
    ASSERT_EQ(list.count, 5);
    EXPECT_EQ(list.commands[0].op, Op::LoadPicture);
    EXPECT_EQ(list.commands[0].slot, Kind::Heart);
    const std::vector<BlitRecord> blits = BlitsOf(list);
    ASSERT_EQ(blits.size(), 2u);
    const BlitRecord expected[] = {
        {Kind::Heart, -7, 500, INT32_MAX, 3, -2, 9, 1},
        {-1, 1, 2, 3, 4, 5, 6, 0},
    };
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(blits[n].slot, expected[n].slot);
        EXPECT_EQ(blits[n].dx, expected[n].dx);
        EXPECT_EQ(blits[n].dy, expected[n].dy);
        EXPECT_EQ(blits[n].w, expected[n].w);
        EXPECT_EQ(blits[n].h, expected[n].h);
        EXPECT_EQ(blits[n].sx, expected[n].sx);
        EXPECT_EQ(blits[n].sy, expected[n].sy);
        EXPECT_EQ(blits[n].key, expected[n].key);
    }
    EXPECT_EQ(list.commands[3].op, Op::Sound);
    EXPECT_STREQ(list.commands[3].text, "ヒット.wav");
    EXPECT_EQ(list.commands[4].op, Op::ReleasePicture);
    EXPECT_EQ(SlotSurface(Kind::Heart), Surface::None)
        << "nothing is carried out before the list is played";
}

// A picture given back after it was drawn, in the same tick, is still drawn: the release is
// carried out after the blit, and then the surface is really gone.
TEST_F(FrameListTest, APictureGivenBackAfterItsBlitIsStillDrawn) {
    const PictureSlot& heart = world.sprites[Kind::Heart];
    LoadSprite(game, Kind::Heart, "ハート.bmp");
    Blit(game, Kind::Heart, 100, 100, heart.width, heart.height, 0, 0, kOpaque);
    PlayOnBlack();
    const std::vector<uint16_t> drawn = Region(100, 100, heart.width, heart.height);
    ReleaseAllSprites(game);
    PlayOnBlack();
    ASSERT_NE(drawn, Region(100, 100, heart.width, heart.height)) << "the heart draws something";

    LoadSprite(game, Kind::Heart, "ハート.bmp");
    Blit(game, Kind::Heart, 100, 100, heart.width, heart.height, 0, 0, kOpaque);
    ReleaseSprite(game, Kind::Heart);
    PlayOnBlack();
    EXPECT_EQ(Region(100, 100, heart.width, heart.height), drawn);
    EXPECT_EQ(SlotSurface(Kind::Heart), Surface::None);
    std::string problem;
    EXPECT_TRUE(CheckSlotSurfaces(world, &problem)) << problem;
}

// Two texts on the board in one tick, each drawn before the next replaces it: each blit shows
// the text that was on the board when it was asked for.
TEST_F(FrameListTest, EachCaptureOfATickIsDrawnWithItsOwnText) {
    const auto drawBoard = [&](int32_t y) {
        const PictureSlot& board = world.sprites[kMessageSlot];
        Blit(game, kMessageSlot, 0, y, board.width, board.height, 0, 0, kOpaque);
    };
    ShowMessage(game, {"私もお供させてください。"});
    drawBoard(0);
    PlayOnBlack();
    const std::vector<uint16_t> greeting = Region(0, 0, kCanvasWidth, kCanvasHeight);
    ShowMessage(game, {"私はここまでですが", "どうかご無事で"});
    drawBoard(0);
    PlayOnBlack();
    const std::vector<uint16_t> farewell = Region(0, 0, kCanvasWidth, kCanvasHeight);
    ASSERT_NE(greeting, farewell);

    ShowMessage(game, {"私もお供させてください。"});
    drawBoard(0);
    ShowMessage(game, {"私はここまでですが", "どうかご無事で"});
    drawBoard(kCanvasHeight);
    PlayOnBlack();
    EXPECT_EQ(Region(0, 0, kCanvasWidth, kCanvasHeight), greeting);
    EXPECT_EQ(Region(0, kCanvasHeight, kCanvasWidth, kCanvasHeight), farewell);
}

// A list that overflows drops what does not fit and counts it. The player never holds more than
// one surface a slot, so nothing leaks even then: a dropped picture leaves its slot drawing
// nothing, a dropped release is made good by the slot's next picture.
TEST_F(FrameListTest, AFullListDropsCommandsAndLeaksNothing) {
    const auto fill = [&] {
        while (list.count < kFrameListCapacity) PlayEffect(game, "ヒット.wav");
    };
    fill();
    LoadSprite(game, Kind::Heart, "ハート.bmp");
    EXPECT_EQ(list.count, kFrameListCapacity);
    EXPECT_EQ(list.dropped, 1);
    Play();
    EXPECT_EQ(world.sprites[Kind::Heart].refs, 1);
    EXPECT_EQ(SlotSurface(Kind::Heart), Surface::None) << "the dropped picture was never made";

    ClearFrameList(list);
    LoadSprite(game, Kind::Bullet, "たま.bmp");
    Play();
    const Surface first = SlotSurface(Kind::Bullet);
    ASSERT_NE(first, Surface::None);
    ClearFrameList(list);
    fill();
    ReleaseSprite(game, Kind::Bullet);
    EXPECT_EQ(list.dropped, 1);
    Play();
    EXPECT_EQ(SlotSurface(Kind::Bullet), first) << "the dropped release left it";
    ClearFrameList(list);
    LoadSprite(game, Kind::Bullet, "たま.bmp");
    Play();
    EXPECT_NE(SlotSurface(Kind::Bullet), Surface::None);

    ReleaseAllSprites(game);
    Play();
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
        EXPECT_EQ(SlotSurface(slot), Surface::None);
    }
    EXPECT_EQ(SurfaceWidth(first), 0) << "the surface left behind was freed with the slot's next";
    std::string problem;
    EXPECT_TRUE(CheckSlotSurfaces(world, &problem)) << problem;
}

TEST_F(FrameListTest, TheSurfaceCheckNamesASlotThatDisagreesWithItsCount) {
    LoadSprite(game, Kind::Cloud, "くも.bmp");
    std::string problem;
    EXPECT_FALSE(CheckSlotSurfaces(world, &problem)) << "the picture is made when played";
    EXPECT_NE(problem.find("slot 9 has 1 references and surface 0"), std::string::npos)
        << problem;
    Play();
    EXPECT_TRUE(CheckSlotSurfaces(world, &problem)) << problem;
    // A surface made for a slot the world holds nothing on.
    Append(list, {.op = Op::LoadPicture, .slot = Kind::Tear, .value = LoadBitmapFile("涙.bmp")});
    Play();
    EXPECT_FALSE(CheckSlotSurfaces(world, &problem));
    EXPECT_NE(problem.find("slot 28 has 0 references"), std::string::npos) << problem;
}

// The autopilot's look-ahead plays a dozen walks for each of nine ways to move, texts and
// pictures and sounds among them, and none of it may reach the real game: the world, the
// sprite table's surfaces, the canvas and the back buffer are as they were after every tick's
// choice, through a whole game that shows the opening, the companion and the battleship.
TEST_F(FrameListTest, TheLookAheadLeavesTheRealGameAsItWas) {
    StartUp(3);
    ResetAutopilot();
    int choices = 0;
    for (int tick = 0; tick < 1500; ++tick) {
        std::vector<unsigned char> before(sizeof world);
        std::memcpy(before.data(), &world, sizeof world);
        std::vector<Surface> surfaces;
        for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
            surfaces.push_back(SlotSurface(slot));
        }
        const std::vector<uint16_t> canvas = CanvasCopy();
        const std::vector<uint16_t> screen = BackBufferCopy();
        const int commands = list.count;
        const uint8_t keys = AutopilotKeys(world);
        ASSERT_EQ(std::memcmp(before.data(), &world, sizeof world), 0) << "tick " << tick;
        for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
            ASSERT_EQ(SlotSurface(slot), surfaces[slot]) << "tick " << tick << " slot " << slot;
        }
        ASSERT_EQ(CanvasCopy(), canvas) << "tick " << tick;
        ASSERT_EQ(BackBufferCopy(), screen) << "tick " << tick;
        ASSERT_EQ(list.count, commands) << "tick " << tick;
        if (world.screen == Screen::Game) ++choices;
        Tick(keys);
        if (world.screen == Screen::Title && choices > 0) break;
    }
    EXPECT_GT(choices, 1000) << "the autopilot played a game";
}

// What the handoff's two steps were given, in the order they were called.
struct HandoffSeen {
    std::vector<std::string> calls;
    std::vector<uint16_t> presented;  // the pixels the presenter was handed
    bool presentedTheBackBuffer = false;
    int16_t screenAfterFlip = -1;  // the world's screen as the after-flip step saw it
    int blitsAfterFlip = 0;        // the blits of the list it was handed
};
HandoffSeen seen;

void SeePresent(const uint16_t* pixels) {
    seen.calls.emplace_back("present");
    seen.presented.assign(pixels, pixels + kScreenPixels);
    seen.presentedTheBackBuffer = pixels == BackBuffer();
}

void SeeAfterFlip(const World& world, const FrameList& frame) {
    seen.calls.emplace_back("after flip");
    seen.screenAfterFlip = world.screen;
    seen.blitsAfterFlip = static_cast<int>(BlitsOf(frame).size());
}

constexpr FrameHandoff kSeeingHandoff{SeePresent, SeeAfterFlip};

// Shift on the title starts a game: the tick's finished title frame is presented, the after-flip
// step sees the title as drawn, and only then does the screen change to the game.
TEST_F(FrameListTest, EachTickPresentsItsFrameThenHandsItToTheAfterFlipStep) {
    StartUp(1);
    seen = HandoffSeen{};
    RunTick(world, kKeyShift, list, kSeeingHandoff);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"present", "after flip"}));
    EXPECT_TRUE(seen.presentedTheBackBuffer);
    EXPECT_EQ(seen.presented, BackBufferCopy()) << "the frame as the tick drew it";
    EXPECT_EQ(seen.screenAfterFlip, Screen::Title);
    EXPECT_GT(seen.blitsAfterFlip, 0) << "the title's list";
    EXPECT_EQ(world.screen, Screen::Game) << "the screen changes after the after-flip step";

    seen = HandoffSeen{};
    RunTick(world, 0, list);
    EXPECT_TRUE(seen.calls.empty()) << "a tick handed no steps calls none";
    RunTick(world, 0, list, {.present = nullptr, .afterFlip = SeeAfterFlip});
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"after flip"})) << "nobody watching";
}

}  // namespace
