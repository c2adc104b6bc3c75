#pragma once
// The one list of entity kinds. Each row gives the kind's number (also the number of the sprite
// slot it draws from), its name, how its handler hands the walk on, and the handler itself:
//   Returns: the handler returns the index from which the walk continues (its own index while
//            the entity lives, the predecessor from RemoveEntity once it has removed itself);
//   Own:     the handler returns nothing and the walk continues after the entity itself.
// Adding a kind means adding a row here and writing its spawner and handler.

#include <cstdint>

#define NUI_KIND_LIST(X)                                     \
    X(1, Angel, Own, UpdateAngel)                            \
    X(2, Heart, Returns, UpdateHeart)                        \
    X(3, Minion, Returns, UpdateMinion)                      \
    X(4, Bullet, Returns, UpdateBullet)                      \
    X(5, Lover, Returns, UpdateLover)                        \
    X(6, Transport, Returns, UpdateTransport)                \
    X(7, Smoke, Returns, UpdateSmoke)                        \
    X(8, Companion, Returns, UpdateCompanion)                \
    X(9, Cloud, Returns, UpdateCloud)                        \
    X(10, StageScript, Own, UpdateStageScript)               \
    X(11, Island, Returns, UpdateIsland)                     \
    X(12, Waves, Returns, UpdateWaves)                       \
    X(13, Battleship, Returns, UpdateBattleship)             \
    X(14, Captain, Returns, UpdateCaptain)                   \
    X(15, Cannonball, Returns, UpdateCannonball)             \
    X(16, BigSmoke, Returns, UpdateBigSmoke)                 \
    X(17, Turret, Returns, UpdateTurret)                     \
    X(18, Sparkle, Returns, UpdateSparkle)                   \
    X(19, Message, Own, UpdateMessage)                       \
    X(20, Muzzle, Returns, UpdateMuzzle)                     \
    X(21, TitleLogo, Own, UpdateTitleLogo)                   \
    X(22, TitlePrompt, Own, UpdateTitlePrompt)               \
    X(23, ScoreBoard, Own, UpdateScoreBoard)                 \
    X(24, Spirit, Returns, UpdateSpirit)                     \
    X(25, TitleCursor, Own, UpdateTitleCursor)               \
    X(26, SettingsSheet, Own, UpdateSettingsSheet)           \
    X(27, SettingsCursor, Own, UpdateSettingsCursor)         \
    X(28, Tear, Returns, UpdateTear)                         \
    X(29, Splash, Returns, UpdateSplash)

namespace Kind {
enum : int16_t {
    Free = 0,  // a free entry, or the sentinel
#define NUI_KIND_ENUM(number, name, walk, handler) name = number,
    NUI_KIND_LIST(NUI_KIND_ENUM)
#undef NUI_KIND_ENUM
};
}  // namespace Kind

constexpr int16_t kKindCount = 30;  // kinds 0 to 29

// The kind's name, for messages; "?" for a number outside the list.
const char* KindName(int16_t kind);
// True when the kind is one of the list (1 to 29).
bool IsKnownKind(int16_t kind);

// Runs the handler of entity i and returns the index from which the walk continues. The
// sentinel (kind 0) does nothing. A kind with no handler stops the program with a message:
// it can only come from a programming error.
int16_t RunHandler(int16_t i);
