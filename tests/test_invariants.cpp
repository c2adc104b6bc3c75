// The pool-invariant checker: it must name each kind of broken bookkeeping, stay quiet on every
// state the game really reaches, and so can watch whole games frame by frame.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/entity.h"
#include "core/invariants.h"
#include "core/kinds.h"
#include "host/autopilot.h"
#include "game/frame.h"
#include "core/world.h"
#include "platform/controls.h"
#include "presentation/message.h"
#include "presentation/sprites.h"
#include "stage/angel.h"
#include "stage/battleship.h"
#include "stage/companion.h"
#include "stage/enemies.h"
#include "stage/heart.h"
#include "effects/effects.h"
#include "stage/scenery.h"
#include "stage/stage_script.h"
#include "menus/settings.h"
#include "menus/title.h"
#include "presentation/scoreboard.h"
#include "support/game_fixture.h"

namespace {

class PoolInvariantsTest : public GameTest {
protected:
    // A small stage scene made by the real spawners, with empty layers between full ones:
    //   0 script | 1 cloud | 2 heart | 3 - | 4 angel, minion | 5 ball, big smoke | 6 - |
    //   7 board | 8 -
    void BuildScene() {
        ReleaseAllSprites(game);
        ResetEntities(world);
        world.screen = Screen::Game;
        script = SpawnStageScript(game);
        angel = SpawnAngel(game, 100, 100);
        board = SpawnMessage(game, 60, 200);
        cloud = SpawnCloud(game, 640, 100, 0, 1);
        heart = SpawnHeart(game, 148, 110, kShooterAngel);
        minion = SpawnMinion(game, 400, 100);
        ball = SpawnCannonball(game, 300, 300);
        bigSmoke = LiveOfKind(Kind::BigSmoke).at(0);
    }

    std::string Problem() {
        std::string problem;
        if (CheckPoolInvariants(world, &problem)) return "";
        EXPECT_FALSE(problem.empty());
        return problem;
    }

    int16_t script = kNone, angel = kNone, board = kNone, cloud = kNone, heart = kNone,
            minion = kNone, ball = kNone, bigSmoke = kNone;
};

TEST_F(PoolInvariantsTest, HoldsForFreshPoolsAndRealScenes) {
    ResetEntities(world);
    ReleaseAllSprites(game);
    EXPECT_EQ(Problem(), "");
    BuildScene();
    EXPECT_EQ(Problem(), "");
    // A cannonball cleared by a lover keeps its reference: more references than balls is fine.
    RemoveEntity(world, ball);
    EXPECT_EQ(Problem(), "");
    // A full pool.
    while (SpawnSpirit(game, 0, 0, 0, 0) != kNone) {
    }
    EXPECT_EQ(Problem(), "");
}

TEST_F(PoolInvariantsTest, NamesEachBrokenRule) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::string expected;  // a part of the problem's text
    };
    const std::vector<Case> cases = {
        {"the list runs in a circle", [&] { world.entities[board].next = cloud; }, "cycle"},
        {"a next beyond the pool", [&] { world.entities[minion].next = kPoolSize; }, "no entry"},
        {"a live entity of no kind", [&] { world.entities[minion].kind = Kind::Free; },
         "has kind 0"},
        {"a live entity of an unknown kind", [&] { world.entities[minion].kind = kKindCount; },
         "has kind " + std::to_string(kKindCount) + ", not a kind 1 to " +
             std::to_string(kLastKind)},
        {"an entity unlinked but never freed",
         [&] { world.entities[angel].next = world.entities[minion].next; },
         "neither on the display list nor free"},
        {"a live entity on the free stack", [&] { world.freeHead = minion; },
         "on both the display list and the free stack"},
        {"the free stack runs in a circle",
         [&] { world.entities[kPoolSize - 1].next = world.freeHead; }, "free stack: a cycle"},
        {"a free entry that kept its kind",
         [&] { world.entities[world.freeHead].kind = Kind::Minion; }, "free stack: entry"},
        // An empty layer's tail left behind when its lower neighbour grew.
        {"a tail before the tail below it", [&] { world.layerTail[3] = cloud; }, "stands before"},
        // A tail moved past the end of its own layer's run.
        {"a tail inside a higher layer", [&] { world.layerTail[1] = heart; },
         "(Heart) stands in the run of layer 1"},
        {"a tail on a free entry", [&] { world.layerTail[6] = world.freeHead; },
         "not on the display list"},
        {"an entity after the last tail",
         [&] { world.layerTail[7] = world.layerTail[8] = bigSmoke; },
         "after the tail of the last layer"},
        {"a heart removed without giving its picture back", [&] { RemoveEntity(world, heart); },
         "slot 2 (Heart) has 1 references for 0 live"},
        {"a reference taken twice", [&] { LoadSprite(game, Kind::Cloud, "くも.bmp"); },
         "slot 9 (Cloud) has 2 references for 1 live"},
        {"a kept picture given back", [&] { ReleaseSprite(game, Kind::Minion); },
         "slot 3 (Minion) has 0 references for 1 live"},
        {"a negative count", [&] { world.sprites[Kind::Bullet].refs = -1; }, "-1 references"},
        {"two texts on the board",
         [&] {
             CaptureCanvas(game, kMessageSlot);
             CaptureCanvas(game, kMessageSlot);
         },
         "message board's slot 19 has 2"},
        {"a picture for a kind that draws nothing",
         [&] { LoadSprite(game, Kind::Spirit, "きらきら.bmp"); }, "draws nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildScene();
        ASSERT_EQ(Problem(), "");
        c.breakIt();
        EXPECT_NE(Problem().find(c.expected), std::string::npos) << Problem();
    }
}

// Every kind's spawner follows the kind's row: it spawns into one of the row's layers, gives a
// kind with a circle the row's circle and group, gives a kind without one none, and loads the
// row's picture, which has the size the layout gives it.
TEST_F(PoolInvariantsTest, EverySpawnerFollowsItsKindsRow) {
    struct Case {
        int16_t kind;
        std::function<int16_t()> spawn;
    };
    const Case cases[] = {
        {Kind::Angel, [&] { return SpawnAngel(game, 100, 100); }},
        {Kind::Heart, [&] { return SpawnHeart(game, 148, 110, kShooterAngel); }},
        {Kind::Minion, [&] { return SpawnMinion(game, 400, 100); }},
        {Kind::Bullet, [&] { return SpawnBullet(game, 500, 400); }},
        {Kind::Lover, [&] { return SpawnLover(game, 300, 300); }},
        {Kind::Transport, [&] { return SpawnTransport(game, 400, 100); }},
        {Kind::Smoke, [&] { return SpawnSmoke(game, 200, 200); }},
        {Kind::Companion, [&] { return SpawnCompanion(game, -60, 200); }},
        {Kind::Cloud, [&] { return SpawnCloud(game, 640, 100, 2, 0); }},
        {Kind::StageScript, [&] { return SpawnStageScript(game); }},
        {Kind::Island, [&] { return SpawnIsland(game, 640, 190, 1); }},
        {Kind::Waves, [&] { return SpawnWaves(game, 640, 440); }},
        {Kind::Battleship, [&] { return SpawnBattleship(game, 640, 165); }},
        {Kind::Captain, [&] { return SpawnCaptain(game, 664, 93); }},
        {Kind::Cannonball, [&] { return SpawnCannonball(game, 300, 300); }},
        {Kind::BigSmoke, [&] { return SpawnBigSmoke(game, 200, 200); }},
        {Kind::Turret, [&] { return SpawnTurret(game, 688, 271); }},
        {Kind::Sparkle, [&] { return SpawnSparkle(game, 200, 200); }},
        {Kind::Message, [&] { return SpawnMessage(game, 60, 200); }},
        {Kind::Muzzle, [&] { return SpawnMuzzle(game, 200, 200); }},
        {Kind::TitleLogo, [&] { return SpawnTitleScreen(game); }},
        {Kind::TitlePrompt, [&] { return SpawnTitlePrompt(game); }},
        {Kind::ScoreBoard, [&] { return SpawnScoreBoard(game); }},
        {Kind::Spirit, [&] { return SpawnSpirit(game, 200, 200, 3, -4); }},
        {Kind::TitleCursor, [&] { return SpawnTitleCursor(game); }},
        {Kind::SettingsSheet, [&] { return SpawnSettingsScreen(game); }},
        {Kind::SettingsCursor, [&] { return SpawnSettingsCursor(game); }},
        {Kind::Tear, [&] { return SpawnTear(game, 200, 200); }},
        {Kind::Splash, [&] { return SpawnSplash(game, 200, 480); }},
    };
    ASSERT_EQ(std::size(cases), static_cast<size_t>(kKindCount - 1));
    constexpr int16_t kNoCircleYet = 0;
    constexpr int16_t kForeignGroup = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(KindName(c.kind));
        ReleaseAllSprites(game);
        ResetEntities(world);
        world.screen = Screen::Game;
        // Every free entry as an occupant without a circle left it.
        for (Entity& e : world.entities) {
            e.radius = kNoCircleYet;
            e.group = kForeignGroup;
        }
        if (c.kind != Kind::Angel) SpawnAngel(game, 100, 100);
        const int16_t i = c.spawn();
        ASSERT_NE(i, kNone);
        const Entity& e = world.entities[i];
        ASSERT_EQ(e.kind, c.kind);
        EXPECT_EQ(Problem(), "");  // the layers it stands in, and its slot's references
        const HitCircle circle = CircleOf(c.kind);
        if (HasCircle(c.kind)) {
            EXPECT_EQ(e.hitX, circle.x);
            EXPECT_EQ(e.hitY, circle.y);
            EXPECT_EQ(e.radius, circle.radius);
            EXPECT_EQ(e.group, GroupOf(c.kind));
        } else {
            EXPECT_EQ(e.radius, kNoCircleYet) << "the last occupant's circle is kept";
            EXPECT_EQ(e.group, kForeignGroup) << "the last occupant's group is kept";
        }
        const int16_t picture = RowOf(c.kind).picture;
        if (picture == Pic::None) continue;
        const PictureSlot& slot = world.sprites[c.kind];
        EXPECT_GE(slot.refs, 1);
        EXPECT_EQ(slot.width, kPictures[picture].width);
        EXPECT_EQ(slot.height, kPictures[picture].height);
    }
}

// Random spawns into every layer and random removals, keeping the sprite counts as the kinds
// do: the pool's own bookkeeping must pass after every single step.
TEST_F(PoolInvariantsTest, HoldsThroughRandomSpawnsAndRemovals) {
    ResetEntities(world);
    ReleaseAllSprites(game);
    constexpr int16_t kDrawnKinds[] = {Kind::StageScript, Kind::Cloud, Kind::Heart,
                                       Kind::Lover,       Kind::Minion, Kind::Smoke,
                                       Kind::Sparkle,     Kind::Message, Kind::Island};
    std::mt19937 rng(20240607);
    std::uniform_int_distribution<int> pickKind(0, std::size(kDrawnKinds) - 1);
    std::uniform_int_distribution<int> coin(0, 99);
    std::vector<int16_t> live;
    const auto layerOf = [&](int16_t kind) -> int16_t {
        switch (kind) {
            case Kind::StageScript: return 0;
            case Kind::Cloud:
            case Kind::Island: return coin(rng) < 10 ? 4 : 1;
            case Kind::Heart: return 2;
            case Kind::Lover: return 3;
            case Kind::Minion: return 4;
            case Kind::Smoke: return 5;
            case Kind::Sparkle: return 6;
            default: return 7;
        }
    };
    const auto takeReference = [&](int16_t kind) {
        if (kind == Kind::StageScript || kind == Kind::Message) return;
        ++world.sprites[kind].refs;
    };
    // Lovers and minions keep their reference; the others give it back.
    const auto giveBack = [&](int16_t kind) {
        if (kind == Kind::Lover || kind == Kind::Minion || kind == Kind::StageScript ||
            kind == Kind::Message) {
            return;
        }
        --world.sprites[kind].refs;
    };
    for (int step = 0; step < 4000; ++step) {
        // Lean towards spawning while the pool is small and towards removing when it is full.
        const bool spawn = live.empty() || coin(rng) < (live.size() < 150 ? 60 : 35);
        if (spawn) {
            const int16_t kind = kDrawnKinds[pickKind(rng)];
            const int16_t i = SpawnEntity(world, kind, layerOf(kind));
            if (i != kNone) {
                takeReference(kind);
                live.push_back(i);
            }
        } else {
            std::uniform_int_distribution<size_t> pick(0, live.size() - 1);
            const size_t n = pick(rng);
            const int16_t i = live[n];
            const int16_t kind = world.entities[i].kind;
            giveBack(kind);
            ASSERT_NE(RemoveEntity(world, i), kNone);
            live[n] = live.back();
            live.pop_back();
        }
        std::string problem;
        ASSERT_TRUE(CheckPoolInvariants(world, &problem)) << "step " << step << ": " << problem;
    }
}

// Whole games: the checker runs after every tick of the title, the settings and the stage.
class InvariantsInPlayTest : public GameTest {
protected:
    // Runs one tick with these keys and checks the pool and the surfaces the list made and
    // freed; false once a check has failed.
    bool TickAndCheck(uint8_t keys) {
        Tick(keys);
        seenScreen[world.screen] = true;
        for (int16_t i = world.entities[world.listHead].next; i != kNone;
             i = world.entities[i].next) {
            seenKind[world.entities[i].kind] = true;
        }
        std::string problem;
        if (CheckPoolInvariants(world, &problem) && CheckSlotSurfaces(world, &problem)) {
            return true;
        }
        ADD_FAILURE() << "tick " << ticks << " on screen " << world.screen << ": " << problem;
        return false;
    }

    bool seenScreen[3] = {};
    bool seenKind[kKindCount] = {};
    int64_t ticks = 0;
};

// A player pressing keys at random: Shift on the title starts games, now and then Down first
// opens the settings, where the arrows change things until Ctrl goes back; in a game it flies
// about holding a direction for a while and fires most of the time. Ctrl is never pressed on
// the title, where it would end the program.
class RandomPlayer {
public:
    explicit RandomPlayer(uint32_t seed) : rng_(seed) {}

    uint8_t Keys(const World& world) {
        const uint8_t previous = keys_;
        switch (world.screen) {
            case Screen::Title: keys_ = TitleKeys(previous); break;
            case Screen::Settings: keys_ = SettingsKeys(previous); break;
            default: keys_ = GameKeys(); break;
        }
        return keys_;
    }

private:
    int Percent() { return std::uniform_int_distribution<int>(0, 99)(rng_); }

    uint8_t TitleKeys(uint8_t previous) {
        if (previous != 0) return 0;  // menu keys act on a press
        const int p = Percent();
        if (p < 50) return 0;
        if (p < 62) return kKeyDown;
        if (p < 70) return kKeyUp;
        return kKeyShift;
    }

    uint8_t SettingsKeys(uint8_t previous) {
        if (previous != 0) return 0;
        const int p = Percent();
        if (p < 8) return kKeyCtrl;
        constexpr uint8_t kArrows[] = {kKeyUp, kKeyDown, kKeyLeft, kKeyRight};
        if (p < 60) return kArrows[p % 4];
        return 0;
    }

    uint8_t GameKeys() {
        if (holdFor_ <= 0) {
            constexpr uint8_t kMoves[] = {0, kKeyUp, kKeyDown, kKeyLeft, kKeyRight,
                                          kKeyUp | kKeyLeft, kKeyDown | kKeyRight,
                                          kKeyUp | kKeyRight, kKeyDown | kKeyLeft};
            move_ = kMoves[Percent() % std::size(kMoves)];
            holdFor_ = 1 + Percent() % 12;
        }
        --holdFor_;
        uint8_t keys = move_;
        if (Percent() < 80) keys |= kKeyShift;
        if (std::uniform_int_distribution<int>(0, 1999)(rng_) == 0) keys |= kKeyCtrl;
        return keys;
    }

    std::mt19937 rng_;
    uint8_t keys_ = 0;
    uint8_t move_ = 0;
    int holdFor_ = 0;
};

TEST_F(InvariantsInPlayTest, HoldAfterEveryTickOfRandomPlay) {
    int games = 0;
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        ResetGameMemory(world, list);
        StartUp(seed);
        RandomPlayer player(seed * 7919);
        for (int n = 0; n < 2500; ++n, ++ticks) {
            const int16_t before = world.screen;
            ASSERT_TRUE(TickAndCheck(player.Keys(world)));
            if (before != Screen::Game && world.screen == Screen::Game) ++games;
        }
    }
    // The run really went through every screen and many games.
    EXPECT_TRUE(seenScreen[Screen::Title] && seenScreen[Screen::Settings] &&
                seenScreen[Screen::Game]);
    EXPECT_GE(games, 10);
    EXPECT_TRUE(seenKind[Kind::Spirit]) << "no angel was ever struck";
}

// The autopilot plays a game to its end at the battleship, which random play seldom reaches;
// its look-ahead also plays frames on a copy of the game and must put the pool back exactly.
// The angel is made untouchable so that the game surely gets there.
TEST_F(InvariantsInPlayTest, HoldThroughTheBattleshipAndTheLookAhead) {
    StartUp(3);
    ResetAutopilot();
    std::string problem;
    bool untouchable = false;
    for (; ticks < 3000; ++ticks) {
        const uint8_t keys = AutopilotKeys(world);
        ASSERT_TRUE(CheckPoolInvariants(world, &problem) && CheckSlotSurfaces(world, &problem))
            << "after the look-ahead of tick " << ticks << ": " << problem;
        ASSERT_TRUE(TickAndCheck(keys));
        if (!untouchable && world.screen == Screen::Game &&
            world.entities[world.focusIndex].kind == Kind::Angel) {
            world.entities[world.focusIndex].radius = 0;
            untouchable = true;
        }
        if (seenKind[Kind::Battleship] && world.screen == Screen::Title) break;
    }
    EXPECT_TRUE(seenKind[Kind::Battleship]);
    EXPECT_TRUE(seenKind[Kind::Cannonball]);
}

}  // namespace
