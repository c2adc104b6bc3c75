#pragma once
// Every picture and sound the game reads from its data folder, for the check made at start-up
// (each is loaded only when the game first uses it).

#include <array>

constexpr std::array<const char*, 22> kDataPictures = {
    "タイトル.bmp", "天使.bmp", "ハート.bmp", "ざこ.bmp", "ゆそうき.bmp", "ヌイヌイ.bmp",
    "たま.bmp", "ラブ助け.bmp", "くも.bmp", "しま.bmp", "なみ.bmp", "戦艦.bmp",
    "艦長.bmp", "砲台.bmp", "砲丸.bmp", "けむり.bmp", "けむり大.bmp", "マズル.bmp",
    "水柱.bmp", "きらきら.bmp", "涙.bmp", "数字.bmp",
};

constexpr std::array<const char*, 3> kDataSounds = {"砲丸.wav", "ヒット.wav", "天使.wav"};
