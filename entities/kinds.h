#pragma once
// The one list of entity kinds: each row gives the kind's number (also the number of the sprite
// slot it draws from), its name and what every entity of the kind always has. Which handler
// runs each kind is bound above the behaviours, in game/kind_table.cpp. Adding a kind means
// adding a row here and there, and writing its spawner and handler.

#include <cstdint>

#include "entities/pictures.h"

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

// Columns: number, name; the layers; the group its collision circle is given (the kinds
// spawned without a circle, marked "no circle", leave the hit fields as the entry's last
// occupant left them); the picture file it loads (Pic::None: none, or a text captured from the
// canvas); how its slot counts references.
#define NUI_KIND_LIST(X)                                                                       \
    X(1, Angel, In(kAngelLayer), kNoGroup, Angel, AtLeast)                                     \
    X(2, Heart, In(kHeartLayer), kHeartGroup, Heart, Exact)                                    \
    X(3, Minion, In(kAngelLayer), kEnemyGroup, Minion, AtLeast)                                \
    X(4, Bullet, In(kSparkleLayer), kShotGroup, Bullet, AtLeast)                               \
    X(5, Lover, In(kShipLayer), kInertGroup, Lover, AtLeast)                                   \
    X(6, Transport, In(kSmokeLayer), kEnemyGroup, Transport, Exact)                            \
    X(7, Smoke, In(kSmokeLayer), kInertGroup, Smoke, Exact)                                    \
    X(8, Companion, In(kAngelLayer), kNoGroup, Companion, AtLeast)                             \
    X(9, Cloud, InEither(kBackLayer, kAngelLayer), kInertGroup, Cloud, Exact)                  \
    X(10, StageScript, In(kScriptLayer), kNoGroup /* no circle */, None, None)                 \
    X(11, Island, InEither(kBackLayer, kAngelLayer), kInertGroup, Island, Exact)               \
    X(12, Waves, In(kAngelLayer), kInertGroup, Waves, Exact)                                   \
    X(13, Battleship, In(kShipLayer), kEnemyGroup, Battleship, Exact)                          \
    /* a downed captain keeps its reference */                                                 \
    X(14, Captain, In(kAngelLayer), kEnemyGroup, Captain, AtLeast)                             \
    /* a ball cleared by a lover or the companion keeps its reference */                       \
    X(15, Cannonball, In(kSmokeLayer), kShotGroup, Cannonball, AtLeast)                        \
    X(16, BigSmoke, In(kSmokeLayer), kInertGroup, BigSmoke, Exact)                             \
    X(17, Turret, In(kShipLayer), kEnemyGroup, Turret, Exact)                                  \
    X(18, Sparkle, In(kSparkleLayer), kNoGroup, Sparkle, Exact)                                \
    X(19, Message, In(kBoardLayer), kNoGroup /* no circle */, None, Board)                     \
    X(20, Muzzle, In(kSmokeLayer), kInertGroup, Muzzle, Exact)                                 \
    X(21, TitleLogo, In(kShipLayer), kNoGroup /* no circle */, Title, AtLeast)                 \
    X(22, TitlePrompt, In(kBoardLayer), kNoGroup /* no circle */, None, AtLeast)               \
    X(23, ScoreBoard, In(kBoardLayer), kNoGroup /* no circle */, Digits, AtLeast)              \
    X(24, Spirit, In(kSparkleLayer), kNoGroup, None, None)                                     \
    X(25, TitleCursor, In(kAngelLayer), kNoGroup, Angel, AtLeast)                              \
    X(26, SettingsSheet, In(kShipLayer), kNoGroup /* no circle */, None, AtLeast)              \
    X(27, SettingsCursor, In(kAngelLayer), kNoGroup, Angel, AtLeast)                           \
    X(28, Tear, In(kSparkleLayer), kNoGroup, Tear, Exact)                                      \
    X(29, Splash, In(kShipLayer), kInertGroup, Splash, Exact)

namespace Kind {
enum : int16_t {
    Free = 0,  // a free entry, or the sentinel
#define NUI_KIND_ENUM(number, name, ...) name = number,
    NUI_KIND_LIST(NUI_KIND_ENUM)
#undef NUI_KIND_ENUM
};
}  // namespace Kind

// Kinds 0 to 29: the free entry and the rows of the list, numbered from 1 in order.
#define NUI_KIND_ONE(...) +1
constexpr int16_t kKindCount = 1 NUI_KIND_LIST(NUI_KIND_ONE);
#undef NUI_KIND_ONE
constexpr bool KindsAreNumberedInOrder() {
    int16_t expected = 1;
#define NUI_KIND_NUMBER(number, ...) \
    if (number != expected++) return false;
    NUI_KIND_LIST(NUI_KIND_NUMBER)
#undef NUI_KIND_NUMBER
    return true;
}
static_assert(KindsAreNumberedInOrder(), "the rows of the list are kinds 1, 2, 3, ... in order");

// What every entity of a kind has, row k for kind k.
struct KindRow {
    KindLayers layers;
    Group group;
    int16_t picture;  // into kPictures, or Pic::None
    SpriteHold holds;
};

namespace kinds_detail {
struct KindRows {
    // Row 0, the free entry and the sentinel, is never between two tails and draws nothing.
    KindRow rows[kKindCount] = {};
    constexpr KindRows() {
        rows[Kind::Free] = {In(kScriptLayer), kNoGroup, Pic::None, SpriteHold::None};
#define NUI_KIND_ROW(number, name, layers, group, picture, holds) \
    rows[number] = {layers, group, Pic::picture, SpriteHold::holds};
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

// The kind's name, for messages; "?" for a number outside the list.
const char* KindName(int16_t kind);
// True when the kind is one of the list (1 to 29).
bool IsKnownKind(int16_t kind);
