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

// The kind's name, for messages; "?" for a number outside the list.
const char* KindName(int16_t kind);
// True when the kind is one of the list (1 to 29).
bool IsKnownKind(int16_t kind);
