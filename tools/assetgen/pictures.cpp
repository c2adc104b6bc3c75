#include "pictures.h"

namespace {

// Sizes the game cuts its pictures by.
constexpr int kIslandTallRows = 300;
constexpr int kIslandLowRows = 100;
constexpr int kHullRows = 288;
constexpr int kWaterlineRows = 48;
constexpr int kWaterlineStrips = 3;
constexpr int kDigitCell = 20;
constexpr int kDigitCount = 10;
constexpr int kScoreLabelWidth = 60;
constexpr int kDigitHeight = 28;

std::vector<Part> IslandBands() {
    return {{0, 0, 180, kIslandTallRows}, {0, kIslandTallRows, 180, kIslandLowRows}};
}

std::vector<Part> BattleshipParts() {
    std::vector<Part> parts = {{0, 0, 300, kHullRows}};
    for (int i = 0; i < kWaterlineStrips; ++i) {
        parts.push_back({0, kHullRows + i * kWaterlineRows, 300, kWaterlineRows});
    }
    return parts;
}

std::vector<Part> DigitCells() {
    std::vector<Part> parts;
    for (int d = 0; d < kDigitCount; ++d) {
        parts.push_back({d * kDigitCell, 0, kDigitCell, kDigitHeight});
    }
    parts.push_back({kDigitCount * kDigitCell, 0, kScoreLabelWidth, kDigitHeight});
    return parts;
}

}  // namespace

std::vector<Part> Strip(int width, int height, int frames) {
    std::vector<Part> parts;
    const int w = width / frames;
    for (int i = 0; i < frames; ++i) parts.push_back({i * w, 0, w, height});
    return parts;
}

std::vector<Picture> AllPictures() {
    return {
        {"天使.bmp", 384, 128, Strip(384, 128, 3), DrawAngel},
        {"ハート.bmp", 128, 64, Strip(128, 64, 2), DrawHeart},
        {"ざこ.bmp", 192, 96, Strip(192, 96, 2), DrawImp},
        {"たま.bmp", 64, 32, Strip(64, 32, 2), DrawBullet},
        {"ヌイヌイ.bmp", 192, 96, Strip(192, 96, 2), DrawNuinui},
        {"ゆそうき.bmp", 768, 256, Strip(768, 256, 3), DrawTransport},
        {"けむり.bmp", 384, 64, Strip(384, 64, 6), DrawSmoke},
        {"ラブ助け.bmp", 192, 96, Strip(192, 96, 2), DrawBuddy},
        {"くも.bmp", 768, 160, Strip(768, 160, 3), DrawCloud},
        {"しま.bmp", 180, 400, IslandBands(), DrawIsland},
        {"なみ.bmp", 180, 72, Strip(180, 72, 1), DrawWave},
        {"戦艦.bmp", 300, 432, BattleshipParts(), DrawBattleship},
        {"艦長.bmp", 300, 100, Strip(300, 100, 3), DrawCaptain},
        {"砲丸.bmp", 80, 80, Strip(80, 80, 1), DrawCannonball},
        {"けむり大.bmp", 1200, 150, Strip(1200, 150, 8), DrawBurst},
        {"砲台.bmp", 400, 80, Strip(400, 80, 4), DrawTurret},
        {"きらきら.bmp", 256, 64, Strip(256, 64, 4), DrawTwinkle},
        {"マズル.bmp", 64, 32, Strip(64, 32, 2), DrawMuzzle},
        {"タイトル.bmp", 480, 230, Strip(480, 230, 1), DrawTitle, true},
        {"数字.bmp", 260, 28, DigitCells(), DrawDigits},
        {"涙.bmp", 64, 16, Strip(64, 16, 4), DrawTear},
        {"水柱.bmp", 480, 160, Strip(480, 160, 6), DrawSplash},
        {"icon.bmp", 64, 64, Strip(64, 64, 1), DrawIcon},
    };
}
