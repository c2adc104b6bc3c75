#pragma once
// The one table of the game: every picture and sound it uses, and every kind of entity with what
// every entity of the kind always has, one row each. A row of the kind list gives the kind's
// number (also the number of the sprite slot it draws from), its name, its layers, its
// collision group and circle, its picture and how its slot is held, its sound, what the
// autopilot's hearts make of it, and the handler that runs it (bound above the behaviours, in
// game/kind_table.cpp). The spawners, the invariant checker, the trace's names, the picture
// and sound generator, the build's list of data files and the autopilot all read these rows;
// docs/adding-a-kind.md says what else a new kind needs.

#include <cstdint>

#include "core/picture_layout.h"

// The layers of the display list, painted from the back (0) to the front, each named by what
// lives there.
enum Layer : int16_t {
    kScriptLayer = 0,   // the stage script, which draws nothing and runs first
    kBackLayer = 1,     // clouds and islands behind everything
    kHeartLayer = 2,    // hearts
    kShipLayer = 3,     // the battleship and its turret, water columns, lovers; the title
                        // picture and the settings sheet
    kAngelLayer = 4,    // the angel, minions, the companion, the captain, waves, the clouds and
                        // islands that pass in front of the angel, the menu cursors
    kSmokeLayer = 5,    // transports, smoke, big smoke, muzzle flashes, cannonballs
    kSparkleLayer = 6,  // bullets, sparkles, tears, spirits
    kBoardLayer = 7,    // the message board, the score board, the title prompt
    kSpareLayer = 8,    // nothing of the game's own is spawned here
};

// The collision groups. Only two are ever searched for: hearts, by the enemies, and enemy
// shots, by lovers and the companion (and by the autopilot, to see danger coming).
enum Group : int16_t {
    kNoGroup = 0,     // the angel, the companion, sparkles, tears, spirits, the cursors
    kHeartGroup = 1,  // hearts, sought by every enemy
    kEnemyGroup = 2,  // minions, transports, the battleship, its turret and its captain
    kShotGroup = 3,   // bullets and cannonballs, sought by lovers and the companion
    kInertGroup = 4,  // lovers, scenery and smokes: no search looks at it (a lover tests the
                      // angel itself)
};

// The layer a kind is spawned into; clouds and islands go either to the back or in front of
// the angel.
struct KindLayers {
    Layer usual;
    Layer other;  // the same as `usual` for a kind of one layer
};
constexpr KindLayers In(Layer layer) { return {layer, layer}; }
constexpr KindLayers InEither(Layer back, Layer front) { return {back, front}; }

// How a kind's sprite slot counts references against its live entities.
enum class SpriteHold : uint8_t {
    None,     // the kind draws nothing: the slot is never filled
    Exact,    // the kind gives its reference back whenever an entity goes: one per live entity
    AtLeast,  // the kind keeps its reference until the screen changes (on some or all paths)
    Board,    // the message board: one text at a time, or none
};

// A collision circle: its centre as an offset from the entity's (x, y), and its radius.
struct HitCircle {
    int16_t x;
    int16_t y;
    int16_t radius;
};
constexpr HitCircle Circle(int16_t x, int16_t y, int16_t radius) { return {x, y, radius}; }
// A kind spawned without a circle: its hit fields and group keep what the entry's last
// occupant left, and so do its place and tick unless its spawner sets them.
constexpr HitCircle NoCircle{0, 0, 0};

// What the autopilot's hearts make of a kind: the captain is aimed at whenever it is there,
// else the nearest foe ahead of the angel; the others are no target.
enum class Aim : uint8_t { None, Foe, Boss };

// Whether a picture is drawn with black as its colour key or whole; the generator flattens an
// opaque one over black.
enum class Keying : uint8_t { Keyed, Opaque };

// Every picture, in the order the generator draws them: its name, its layout, the generator's
// drawing of it (assetgen) and its keying.
#define NUI_PICTURE_LIST(X)                                                                   \
    X(Angel, Strip("天使.bmp", 384, 128, 3), DrawAngel, Keyed)                                \
    X(Heart, Strip("ハート.bmp", 128, 64, 2), DrawHeart, Keyed)                               \
    X(Minion, Strip("ざこ.bmp", 192, 96, 2), DrawImp, Keyed)                                  \
    X(Bullet, Strip("たま.bmp", 64, 32, 2), DrawBullet, Keyed)                                \
    X(Lover, Strip("ヌイヌイ.bmp", 192, 96, 2), DrawNuinui, Keyed)                            \
    X(Transport, Strip("ゆそうき.bmp", 768, 256, 3), DrawTransport, Keyed)                    \
    X(Smoke, Strip("けむり.bmp", 384, 64, 6), DrawSmoke, Keyed)                               \
    X(Companion, Strip("ラブ助け.bmp", 192, 96, 2), DrawBuddy, Keyed)                         \
    X(Cloud, Strip("くも.bmp", 768, 160, 3), DrawCloud, Keyed)                                \
    X(Island, TwoRuns("しま.bmp", 180, 400, kTallIsland, kLowIsland), DrawIsland, Keyed)      \
    X(Waves, Strip("なみ.bmp", 180, 72, 1), DrawWave, Keyed)                                  \
    X(Battleship, TwoRuns("戦艦.bmp", 300, 432, kHull, kWaterline), DrawBattleship, Keyed)    \
    X(Captain, Strip("艦長.bmp", 300, 100, 3), DrawCaptain, Keyed)                            \
    X(Cannonball, Strip("砲丸.bmp", 80, 80, 1), DrawCannonball, Keyed)                        \
    X(BigSmoke, Strip("けむり大.bmp", 1200, 150, 8), DrawBurst, Keyed)                        \
    X(Turret, Strip("砲台.bmp", 400, 80, 4), DrawTurret, Keyed)                               \
    X(Sparkle, Strip("きらきら.bmp", 256, 64, 4), DrawTwinkle, Keyed)                         \
    X(Muzzle, Strip("マズル.bmp", 64, 32, 2), DrawMuzzle, Keyed)                              \
    X(Title, Strip("タイトル.bmp", 480, 230, 1), DrawTitle, Opaque)                           \
    X(Digits, TwoRuns("数字.bmp", 260, 28, kDigitCells, kScoreLabel), DrawDigits, Keyed)      \
    X(Tear, Strip("涙.bmp", 64, 16, 4), DrawTear, Keyed)                                      \
    X(Splash, Strip("水柱.bmp", 480, 160, 6), DrawSplash, Keyed)                              \
    X(Icon, Strip("icon.bmp", 64, 64, 1), DrawIcon, Keyed)

namespace Pic {
enum : int16_t {
    None = -1,  // a kind that loads no picture file
#define NUI_PICTURE_ENUM(name, ...) name,
    NUI_PICTURE_LIST(NUI_PICTURE_ENUM)
#undef NUI_PICTURE_ENUM
    Count
};
}  // namespace Pic

constexpr PictureLayout kPictures[Pic::Count] = {
#define NUI_PICTURE_ROW(name, layout, ...) layout,
    NUI_PICTURE_LIST(NUI_PICTURE_ROW)
#undef NUI_PICTURE_ROW
};

constexpr Keying kPictureKeying[Pic::Count] = {
#define NUI_PICTURE_KEYING(name, layout, drawing, keying) Keying::keying,
    NUI_PICTURE_LIST(NUI_PICTURE_KEYING)
#undef NUI_PICTURE_KEYING
};

constexpr bool EveryPictureIsCutWithinItself() {
    for (const PictureLayout& p : kPictures) {
        if (p.runCount < 1 || p.runCount > kMaxRuns) return false;
        for (int r = 0; r < p.runCount; ++r) {
            const CellRun& run = p.runs[r];
            const int last = run.count - 1;
            if (run.count < 1 || run.w < 1 || run.h < 1 || run.x < 0 || run.y < 0 ||
                run.CellX(last) + run.w > p.width || run.CellY(last) + run.h > p.height) {
                return false;
            }
        }
        const CellRun& first = p.runs[0];
        if (p.runCount == 1 && first.lay == Lay::Across && first.w * first.count != p.width) {
            return false;  // a strip whose width the frames do not divide evenly
        }
    }
    return true;
}
static_assert(EveryPictureIsCutWithinItself(), "every cell lies inside its picture");

// Every sound effect: its name and its file, in the order the generator makes them.
#define NUI_SOUND_LIST(X)       \
    X(Cannon, "砲丸.wav")       \
    X(Hit, "ヒット.wav")        \
    X(Struck, "天使.wav")

namespace Snd {
enum : int16_t {
    None = -1,  // a kind that plays no sound of its own
#define NUI_SOUND_ENUM(name, file) name,
    NUI_SOUND_LIST(NUI_SOUND_ENUM)
#undef NUI_SOUND_ENUM
    Count
};
}  // namespace Snd

constexpr const char* kSoundFiles[Snd::Count] = {
#define NUI_SOUND_FILE(name, file) file,
    NUI_SOUND_LIST(NUI_SOUND_FILE)
#undef NUI_SOUND_FILE
};

// Every kind. Columns: number, name; the layers; the group and the collision circle its
// spawner gives it; the picture it loads (Pic::None: none, or a text captured from the canvas)
// and how its slot counts references; the sound its rules play (the angel's when struck, an
// enemy's or a lover's when hit or caught, a cannonball's when fired); what the autopilot's
// hearts make of it; its handler.
#define NUI_KIND_LIST(X)                                                                      \
    /* shots and lovers test the angel's circle directly */                                   \
    X(1, Angel, In(kAngelLayer), kNoGroup, Circle(56, 56, 7),                                 \
      Angel, AtLeast, Struck, None, UpdateAngel)                                              \
    X(2, Heart, In(kHeartLayer), kHeartGroup, Circle(32, 32, 16),                             \
      Heart, Exact, None, None, UpdateHeart)                                                  \
    X(3, Minion, In(kAngelLayer), kEnemyGroup, Circle(48, 48, 16),                            \
      Minion, AtLeast, Hit, Foe, UpdateMinion)                                                \
    X(4, Bullet, In(kSparkleLayer), kShotGroup, Circle(0, 0, 5),                              \
      Bullet, AtLeast, None, None, UpdateBullet)                                              \
    X(5, Lover, In(kShipLayer), kInertGroup, Circle(48, 48, 23),                              \
      Lover, AtLeast, Hit, None, UpdateLover)                                                 \
    X(6, Transport, In(kSmokeLayer), kEnemyGroup, Circle(128, 128, 96),                       \
      Transport, Exact, Hit, Foe, UpdateTransport)                                            \
    X(7, Smoke, In(kSmokeLayer), kInertGroup, Circle(16, 16, 23),                             \
      Smoke, Exact, None, None, UpdateSmoke)                                                  \
    /* nothing looks for the companion's circle */                                            \
    X(8, Companion, In(kAngelLayer), kNoGroup, Circle(48, 48, 23),                            \
      Companion, AtLeast, None, None, UpdateCompanion)                                        \
    X(9, Cloud, InEither(kBackLayer, kAngelLayer), kInertGroup, Circle(16, 16, 23),           \
      Cloud, Exact, None, None, UpdateCloud)                                                  \
    X(10, StageScript, In(kScriptLayer), kNoGroup, NoCircle,                                  \
      None, None, None, None, UpdateStageScript)                                              \
    X(11, Island, InEither(kBackLayer, kAngelLayer), kInertGroup, Circle(16, 16, 23),         \
      Island, Exact, None, None, UpdateIsland)                                                \
    X(12, Waves, In(kAngelLayer), kInertGroup, Circle(16, 16, 23),                            \
      Waves, Exact, None, None, UpdateWaves)                                                  \
    X(13, Battleship, In(kShipLayer), kEnemyGroup, Circle(150, 200, 80),                      \
      Battleship, Exact, None, None, UpdateBattleship)                                        \
    /* a downed captain keeps its reference */                                                \
    X(14, Captain, In(kAngelLayer), kEnemyGroup, Circle(50, 50, 30),                          \
      Captain, AtLeast, Hit, Boss, UpdateCaptain)                                             \
    /* a ball cleared by a lover or the companion keeps its reference */                      \
    X(15, Cannonball, In(kSmokeLayer), kShotGroup, Circle(0, 0, 40),                          \
      Cannonball, AtLeast, Cannon, None, UpdateCannonball)                                    \
    X(16, BigSmoke, In(kSmokeLayer), kInertGroup, Circle(16, 16, 23),                         \
      BigSmoke, Exact, None, None, UpdateBigSmoke)                                            \
    X(17, Turret, In(kShipLayer), kEnemyGroup, Circle(60, 30, 40),                            \
      Turret, Exact, None, None, UpdateTurret)                                                \
    X(18, Sparkle, In(kSparkleLayer), kNoGroup, Circle(0, 0, 16),                             \
      Sparkle, Exact, None, None, UpdateSparkle)                                              \
    X(19, Message, In(kBoardLayer), kNoGroup, NoCircle,                                       \
      None, Board, None, None, UpdateMessage)                                                 \
    X(20, Muzzle, In(kSmokeLayer), kInertGroup, Circle(16, 16, 23),                           \
      Muzzle, Exact, None, None, UpdateMuzzle)                                                \
    X(21, TitleLogo, In(kShipLayer), kNoGroup, NoCircle,                                      \
      Title, AtLeast, None, None, UpdateTitleLogo)                                            \
    X(22, TitlePrompt, In(kBoardLayer), kNoGroup, NoCircle,                                   \
      None, AtLeast, None, None, UpdateTitlePrompt)                                           \
    X(23, ScoreBoard, In(kBoardLayer), kNoGroup, NoCircle,                                    \
      Digits, AtLeast, None, None, UpdateScoreBoard)                                          \
    X(24, Spirit, In(kSparkleLayer), kNoGroup, Circle(0, 0, 16),                              \
      None, None, None, None, UpdateSpirit)                                                   \
    /* the cursors have the angel's circle, which no test ever looks at */                    \
    X(25, TitleCursor, In(kAngelLayer), kNoGroup, Circle(56, 56, 7),                          \
      Angel, AtLeast, None, None, UpdateTitleCursor)                                          \
    X(26, SettingsSheet, In(kShipLayer), kNoGroup, NoCircle,                                  \
      None, AtLeast, None, None, UpdateSettingsSheet)                                         \
    X(27, SettingsCursor, In(kAngelLayer), kNoGroup, Circle(56, 56, 7),                       \
      Angel, AtLeast, None, None, UpdateSettingsCursor)                                       \
    X(28, Tear, In(kSparkleLayer), kNoGroup, Circle(0, 0, 16),                                \
      Tear, Exact, None, None, UpdateTear)                                                    \
    X(29, Splash, In(kShipLayer), kInertGroup, Circle(16, 16, 23),                            \
      Splash, Exact, None, None, UpdateSplash)

namespace Kind {
enum : int16_t {
    Free = 0,  // a free entry, or the sentinel
#define NUI_KIND_ENUM(number, name, ...) name = number,
    NUI_KIND_LIST(NUI_KIND_ENUM)
#undef NUI_KIND_ENUM
};
}  // namespace Kind

// The free entry and the rows of the list, numbered from 1 in order: kinds 0 to kKindCount - 1.
#define NUI_KIND_ONE(...) +1
constexpr int16_t kKindCount = 1 NUI_KIND_LIST(NUI_KIND_ONE);
#undef NUI_KIND_ONE
constexpr int16_t kLastKind = kKindCount - 1;
constexpr bool KindsAreNumberedInOrder() {
    int16_t expected = 1;
#define NUI_KIND_NUMBER(number, ...) \
    if (number != expected++) return false;
    NUI_KIND_LIST(NUI_KIND_NUMBER)
#undef NUI_KIND_NUMBER
    return true;
}
static_assert(KindsAreNumberedInOrder(), "the rows of the list are kinds 1, 2, 3, ... in order");

// What every entity of a kind has, row k for kind k (the handler is bound in game/).
struct KindRow {
    KindLayers layers;
    Group group;
    HitCircle circle;
    int16_t picture;  // into kPictures, or Pic::None
    SpriteHold holds;
    int16_t sound;    // into kSoundFiles, or Snd::None
    Aim aim;
};

namespace kinds_detail {
struct KindRows {
    // Row 0, the free entry and the sentinel, is never between two tails and draws nothing.
    KindRow rows[kKindCount] = {};
    constexpr KindRows() {
        rows[Kind::Free] = {In(kScriptLayer), kNoGroup,   NoCircle, Pic::None,
                            SpriteHold::None, Snd::None, Aim::None};
#define NUI_KIND_ROW(number, name, layers, group, circle, picture, holds, sound, aim, handler) \
    rows[number] = {layers, group, circle, Pic::picture, SpriteHold::holds, Snd::sound, Aim::aim};
        NUI_KIND_LIST(NUI_KIND_ROW)
#undef NUI_KIND_ROW
    }
};
}  // namespace kinds_detail
constexpr kinds_detail::KindRows kKindRows;

constexpr const KindRow& RowOf(int16_t kind) { return kKindRows.rows[kind]; }
// The layer a kind is usually spawned into, and the other one it may be spawned into.
constexpr Layer LayerOf(int16_t kind) { return RowOf(kind).layers.usual; }
constexpr Layer OtherLayerOf(int16_t kind) { return RowOf(kind).layers.other; }
constexpr Group GroupOf(int16_t kind) { return RowOf(kind).group; }
constexpr HitCircle CircleOf(int16_t kind) { return RowOf(kind).circle; }
constexpr bool HasCircle(int16_t kind) { return RowOf(kind).circle.radius > 0; }
// The kind's picture file, or null when it loads none.
constexpr const char* PictureOf(int16_t kind) {
    const int16_t picture = RowOf(kind).picture;
    return picture == Pic::None ? nullptr : kPictures[picture].file;
}
// The number of frames of the kind's picture when it is one strip of equal frames, else 0.
constexpr int16_t StripFramesOf(int16_t kind) {
    const int16_t picture = RowOf(kind).picture;
    return picture == Pic::None ? 0 : kPictures[picture].StripFrames();
}
// The width of one frame of the kind's strip, as laid out.
constexpr int16_t FrameWidthOf(int16_t kind) {
    return kPictures[RowOf(kind).picture].FrameWidth();
}
constexpr SpriteHold SpriteHoldOf(int16_t kind) { return RowOf(kind).holds; }
// The kind's sound file, or null when it has none.
constexpr const char* SoundOf(int16_t kind) {
    const int16_t sound = RowOf(kind).sound;
    return sound == Snd::None ? nullptr : kSoundFiles[sound];
}
constexpr Aim AimOf(int16_t kind) { return RowOf(kind).aim; }

// The kind's name, for messages; "?" for a number outside the list.
const char* KindName(int16_t kind);
// True when the kind is one of the list (1 to kLastKind).
bool IsKnownKind(int16_t kind);
