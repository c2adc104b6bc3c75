// Scenes of play built by hand: the road from the first struck minion to the angel's end, and
// what a full pool does to every spawn of the player's side and the ordinary enemies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "platform/controls.h"
#include "presentation/message.h"
#include "presentation/sprites.h"
#include "stage/angel.h"
#include "stage/companion.h"
#include "stage/enemies.h"
#include "stage/heart.h"
#include "support/game_fixture.h"
#include "support/stage_scene.h"

namespace {

class SceneTest : public GameTest {};

constexpr int16_t kHomeX = 0;
constexpr int16_t kHomeY = 200;

// How close the enemy bullets come to the angel's centre over the next frames if it keeps moving
// by dy each frame (the angel moves before the bullets in every frame).
int ClosestBullet(const World& world, const Entity& a, int dy) {
    int closest = 1 << 30;
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        const Entity& b = world.entities[i];
        if (b.kind != Kind::Bullet) continue;
        for (int k = 1; k <= 6; ++k) {
            const int y = std::clamp(a.y + k * dy, 0, 352);
            const int dx = b.x + k * b.vx - (a.x + a.hitX);
            const int dyb = b.y + k * b.vy - (y + a.hitY);
            closest = std::min(closest, dx * dx + dyb * dyb);
        }
    }
    return closest;
}

// Shift held all the time. The angel heads back to its post unless a bullet would come too
// close on the way; then it takes the step (none, up or down) that keeps the bullets farthest.
uint8_t DodgingKeys(const World& world, int16_t angel) {
    const Entity& a = world.entities[angel];
    constexpr int kSafe = 40 * 40;
    auto keysFor = [](int move) {
        if (move > 0) return static_cast<uint8_t>(kKeyShift | kKeyDown);
        if (move < 0) return static_cast<uint8_t>(kKeyShift | kKeyUp);
        return static_cast<uint8_t>(kKeyShift);
    };
    const int homeward = a.y < kHomeY ? 15 : a.y > kHomeY ? -15 : 0;
    if (ClosestBullet(world, a, homeward) >= kSafe) return keysFor(homeward);
    int bestMove = 0;
    int best = ClosestBullet(world, a, 0);
    for (const int move : {-15, 15}) {
        const int d = ClosestBullet(world, a, move);
        if (d > best) {
            best = d;
            bestMove = move;
        }
    }
    return keysFor(bestMove);
}

struct Milestones {
    int minionStruck = -1;
    int loverCaught = -1;
    int transportDowned = -1;
    int companionSummoned = -1;
    int companionFighting = -1;
    int companionFalling = -1;
    int companionGone = -1;
    int angelStruck = -1;
    int angelGone = -1;
};

void Mark(int& milestone, bool reached, int walk) {
    if (milestone < 0 && reached) milestone = walk;
}

// An angel at its post, a transport in front of it and, once it is down, minions coming in on
// the line of the hearts every few frames, on a fixed seed. The angel fires all the time and
// dodges the bullets; once the companion has come, fought its eleven shots and gone, a bullet
// fired straight at the angel strikes it.
TEST_F(SceneTest, FromTheFirstLoverToTheAngelsEnd) {
    SeedRandom(world.random, 20240611);
    BeginStageScene(game);
    const int16_t angel = PlaceAngel(game, kHomeX, kHomeY);
    int16_t transport = PlaceTransport(game, 300, 100, -1, 0);
    Milestones m;
    int16_t transportHits = 0;
    for (int walk = 1; walk <= 6000 && m.angelGone < 0; ++walk) {
        if (m.transportDowned >= 0 && m.companionGone < 0 && walk % 8 == 0) {
            // Minions on the line of the angel's hearts.
            PlaceMinion(game, 500, static_cast<int16_t>(kHomeY - 6), -16, 0);
        }
        const auto companions = LiveOfKind(Kind::Companion);
        if (!companions.empty() && world.entities[companions[0]].phase == 1 && walk % 4 == 0) {
            // Enemy fire dropping onto the fighting companion, never right onto the angel.
            const Entity& c = world.entities[companions[0]];
            const Entity& a = world.entities[angel];
            const int bx = c.x + 48, by = c.y - 12;
            const int dx = bx - (a.x + a.hitX), dy = by - (a.y + a.hitY);
            if (dx * dx + dy * dy > 80 * 80) {
                PlaceBullet(game, static_cast<int16_t>(bx), static_cast<int16_t>(by), 0, 15);
            }
        }
        uint8_t keys = DodgingKeys(world, angel);
        if (m.companionGone >= 0) {
            keys = kKeyShift;
            if (walk % 20 == 0) {
                SpawnBullet(game, 500, static_cast<int16_t>(world.entities[angel].y + 56));
            }
        }
        std::vector<std::tuple<int16_t, int, int>> minionsBefore;
        for (int16_t i : LiveOfKind(Kind::Minion)) {
            minionsBefore.emplace_back(i, world.entities[i].x + world.entities[i].vx,
                                       world.entities[i].y + world.entities[i].vy);
        }
        Walk(keys);

        const bool companionHere = !LiveOfKind(Kind::Companion).empty();
        const int16_t phase =
            companionHere ? world.entities[LiveOfKind(Kind::Companion)[0]].phase : -1;
        for (const auto& [i, x, y] : minionsBefore) {
            // Struck: gone, and a lover waits where it moved to.
            if (world.entities[i].kind == Kind::Minion) continue;
            for (int16_t l : LiveOfKind(Kind::Lover)) {
                Mark(m.minionStruck, world.entities[l].x == x && world.entities[l].y == y, walk);
            }
        }
        Mark(m.loverCaught, world.loveCount > 0, walk);
        if (transport != kNone) {
            if (world.entities[transport].kind != Kind::Transport) {
                if (transportHits == 30) Mark(m.transportDowned, true, walk);
                transport = kNone;
            } else {
                transportHits = world.entities[transport].hits;
            }
        }
        if (m.companionSummoned < 0 && companionHere) {
            EXPECT_EQ(world.loveCount, -100);
            EXPECT_EQ(world.sprites[kMessageSlot].refs, 1);  // the greeting
        }
        Mark(m.companionSummoned, companionHere, walk);
        Mark(m.companionFighting, phase == 1, walk);
        if (m.companionFalling < 0 && phase == 2) {
            EXPECT_EQ(world.entities[LiveOfKind(Kind::Companion)[0]].hits, 11);
            EXPECT_EQ(world.sprites[kMessageSlot].refs, 1);  // the farewell
        }
        Mark(m.companionFalling, phase == 2, walk);
        Mark(m.companionGone, m.companionSummoned >= 0 && !companionHere, walk);
        Mark(m.angelStruck, world.entities[angel].phase == kAngelDying, walk);
        Mark(m.angelGone, world.angelGone == 1, walk);
        if (m.companionGone < 0) {
            ASSERT_EQ(world.entities[angel].latch, 0)
                << "the angel was hit too early, in walk " << walk;
        }
    }
    EXPECT_GT(m.minionStruck, 0);
    EXPECT_GT(m.loverCaught, m.minionStruck);
    EXPECT_GT(m.transportDowned, 0);
    EXPECT_GT(m.companionSummoned, m.loverCaught);
    EXPECT_GT(m.companionSummoned, m.transportDowned);
    EXPECT_EQ(m.companionFighting, m.companionSummoned + 16);
    EXPECT_GT(m.companionFalling, m.companionFighting);
    EXPECT_GT(m.companionGone, m.companionFalling);
    EXPECT_GT(m.angelStruck, m.companionGone);
    EXPECT_EQ(m.angelGone, m.angelStruck + 60);
    EXPECT_GE(world.score, 21);
    EXPECT_EQ(world.sprites[Kind::Companion].refs, 1);  // kept after it fell
    EXPECT_EQ(world.sprites[Kind::Transport].refs, 0);
}

// With the pool full every spawner returns -1 and nothing else changes: no sprite reference,
// no random number, no global, no text on the board.
TEST_F(SceneTest, AFullPoolSilentlyDropsEverySpawn) {
    struct Spawn {
        const char* name;
        std::function<int16_t()> call;
    };
    const Spawn spawns[] = {
        {"heart", [&] { return SpawnHeart(game, 100, 100, kShooterAngel); }},
        {"companion", [&] { return SpawnCompanion(game, -60, 200); }},
        {"angel", [&] { return SpawnAngel(game, 100, 100); }},
        {"minion", [&] { return SpawnMinion(game, 640, 100); }},
        {"transport", [&] { return SpawnTransport(game, 640, 100); }},
        {"lover", [&] { return SpawnLover(game, 300, 300); }},
        {"bullet", [&] { return SpawnBullet(game, 400, 400); }},
    };
    for (const Spawn& s : spawns) {
        SCOPED_TRACE(s.name);
        BeginStageScene(game);
        const int16_t angel = PlaceAngel(game, 100, 100);
        ShowMessage(game, {"テスト"});
        world.loveCount = 5;
        FillPool(world);
        PictureSlot before[kSpriteSlotCount];
        std::memcpy(before, world.sprites, sizeof before);
        const int64_t drawn = RandomDrawn(world);
        EXPECT_EQ(s.call(), kNone);
        EXPECT_EQ(std::memcmp(before, world.sprites, sizeof before), 0);
        EXPECT_EQ(RandomDrawn(world), drawn);
        EXPECT_EQ(world.focusIndex, angel);
        EXPECT_EQ(world.loveCount, 5);
        EXPECT_EQ(world.freeHead, kNone);
    }
}

// A struck minion and a downed transport are still scored and removed when the pool has no room
// for their sparkles and lovers. The transport still draws the numbers of all four lovers; only
// the first finds room, in the entry its last heart left.
TEST_F(SceneTest, EnemiesAreStillStruckWhenThePoolIsFull) {
    struct Case {
        const char* name;
        bool transport;
        size_t lovers;
        int64_t drawn;  // the chance of the update, plus the lovers' numbers
    };
    for (const Case c : {Case{"minion", false, 0, 1}, Case{"transport", true, 1, 1 + 8}}) {
        SCOPED_TRACE(c.name);
        BeginStageScene(game);
        PlaceAngel(game, 100, 300);
        if (c.transport) {
            const int16_t t = PlaceTransport(game, 300, 100);
            world.entities[t].hits = 30;
            PlaceHeartHitting(game, 428, 228, kShooterCompanion);
        } else {
            PlaceMinion(game, 300, 100);
            PlaceHeartHitting(game, 348, 148, kShooterCompanion);
        }
        FillPool(world);
        const int64_t drawn = RandomDrawn(world);
        Walk();
        EXPECT_EQ(RandomDrawn(world) - drawn, c.drawn);
        EXPECT_EQ(world.score, 1);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"ヒット.wav"});
        EXPECT_TRUE(LiveOfKind(Kind::Minion).empty());
        EXPECT_TRUE(LiveOfKind(Kind::Transport).empty());
        EXPECT_TRUE(LiveOfKind(Kind::Heart).empty());
        EXPECT_TRUE(LiveOfKind(Kind::Sparkle).empty());
        EXPECT_EQ(LiveOfKind(Kind::Lover).size(), c.lovers);
        EXPECT_EQ(world.sprites[Kind::Transport].refs, 0);
    }
}

}  // namespace
