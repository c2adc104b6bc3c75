#pragma once
// The one list of entity kinds: each row gives the kind's number (also the number of the sprite
// slot it draws from) and its name. Which handler runs each kind is bound above the behaviours,
// in game/kind_table.cpp. Adding a kind means adding a row here and there, and writing its
// spawner and handler.

#include <cstdint>

#define NUI_KIND_LIST(X)                                     \
    X(1, Angel)                            \
    X(2, Heart)                        \
    X(3, Minion)                      \
    X(4, Bullet)                      \
    X(5, Lover)                        \
    X(6, Transport)                \
    X(7, Smoke)                        \
    X(8, Companion)                \
    X(9, Cloud)                        \
    X(10, StageScript)               \
    X(11, Island)                     \
    X(12, Waves)                       \
    X(13, Battleship)             \
    X(14, Captain)                   \
    X(15, Cannonball)             \
    X(16, BigSmoke)                 \
    X(17, Turret)                     \
    X(18, Sparkle)                   \
    X(19, Message)                       \
    X(20, Muzzle)                     \
    X(21, TitleLogo)                   \
    X(22, TitlePrompt)               \
    X(23, ScoreBoard)                 \
    X(24, Spirit)                     \
    X(25, TitleCursor)               \
    X(26, SettingsSheet)           \
    X(27, SettingsCursor)         \
    X(28, Tear)                         \
    X(29, Splash)

namespace Kind {
enum : int16_t {
    Free = 0,  // a free entry, or the sentinel
#define NUI_KIND_ENUM(number, name) name = number,
    NUI_KIND_LIST(NUI_KIND_ENUM)
#undef NUI_KIND_ENUM
};
}  // namespace Kind

constexpr int16_t kKindCount = 30;  // kinds 0 to 29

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

// The kind's name, for messages; "?" for a number outside the list.
const char* KindName(int16_t kind);
// True when the kind is one of the list (1 to 29).
bool IsKnownKind(int16_t kind);
