// The generated pictures and sounds, read the way the game reads them: every picture decodes
// to RGB565 at the size its layout needs, every frame and band shows something, animation
// frames differ, the points the game aims at land on ink, the wave band tiles, the score
// digits keep clear of the cell they overlap, and every sound is a clean 16-bit mono wave.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace {

const std::string kAssetDir = NUI_ASSET_DIR;

std::vector<uint8_t> ReadAsset(const std::string& name) {
    std::ifstream file(kAssetDir + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << "missing " << name << " in " << kAssetDir;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Rect {
    int x;
    int y;
    int w;
    int h;
};

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;

    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool Contains(const Rect& r) const {
        return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= width &&
               r.y + r.h <= height;
    }
    int Visible(const Rect& r) const {
        int count = 0;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) count += At(x, y) != 0;
        }
        return count;
    }
};

// Decodes through the game's own loader; fails the test when it refuses the file.
Image Load(const std::string& name) {
    const std::vector<uint8_t> bytes = ReadAsset(name);
    Image image;
    std::string pixels;
    std::string error;
    const bool ok = DecodeBitmap(bytes.data(), bytes.size(), &pixels, &image.width,
                                 &image.height, &error);
    EXPECT_TRUE(ok) << name << ": " << error;
    EXPECT_EQ(pixels.size(), static_cast<size_t>(image.width) * image.height * 2) << name;
    image.pixels.resize(pixels.size() / sizeof(uint16_t));
    if (!pixels.empty()) std::memcpy(image.pixels.data(), pixels.data(), pixels.size());
    return image;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

std::vector<Rect> Strip(int width, int height, int frames) {
    std::vector<Rect> parts;
    for (int i = 0; i < frames; ++i) {
        parts.push_back({i * width / frames, 0, width / frames, height});
    }
    return parts;
}

std::vector<Rect> DigitCells() {
    std::vector<Rect> cells;
    for (int d = 0; d < 10; ++d) cells.push_back({20 * d, 0, 20, 28});
    cells.push_back({200, 0, 60, 28});  // the スコア label
    return cells;
}

struct PictureCase {
    const char* name;  // for the test's name
    const char* file;
    int width;
    int height;
    std::vector<Rect> parts;  // frames or bands, each of which must show something
    int motionFrom;           // parts from this one on are frames of one motion; -1: none
};

const std::vector<PictureCase>& Pictures() {
    static const std::vector<PictureCase> cases = {
        {"Angel", "天使.bmp", 384, 128, Strip(384, 128, 3), 0},
        {"Heart", "ハート.bmp", 128, 64, Strip(128, 64, 2), 0},
        {"Imp", "ざこ.bmp", 192, 96, Strip(192, 96, 2), 0},
        {"Bullet", "たま.bmp", 64, 32, Strip(64, 32, 2), 0},
        {"Nuinui", "ヌイヌイ.bmp", 192, 96, Strip(192, 96, 2), 0},
        {"CargoPlane", "ゆそうき.bmp", 768, 256, Strip(768, 256, 3), 0},
        {"Smoke", "けむり.bmp", 384, 64, Strip(384, 64, 6), 0},
        {"Companion", "ラブ助け.bmp", 192, 96, Strip(192, 96, 2), 0},
        {"Clouds", "くも.bmp", 768, 160, Strip(768, 160, 3), 0},
        {"Islands", "しま.bmp", 180, 400, {{0, 0, 180, 300}, {0, 300, 180, 100}}, -1},
        {"Waves", "なみ.bmp", 180, 72, Strip(180, 72, 1), -1},
        {"Battleship", "戦艦.bmp", 300, 432,
         {{0, 0, 300, 288}, {0, 288, 300, 48}, {0, 336, 300, 48}, {0, 384, 300, 48}}, 1},
        {"Captain", "艦長.bmp", 300, 100, Strip(300, 100, 3), 0},
        {"Cannonball", "砲丸.bmp", 80, 80, Strip(80, 80, 1), -1},
        {"BigSmoke", "けむり大.bmp", 1200, 150, Strip(1200, 150, 8), 0},
        {"Turret", "砲台.bmp", 400, 80, Strip(400, 80, 4), 0},
        {"Twinkle", "きらきら.bmp", 256, 64, Strip(256, 64, 4), 0},
        {"MuzzleFlash", "マズル.bmp", 64, 32, Strip(64, 32, 2), 0},
        {"Digits", "数字.bmp", 260, 28, DigitCells(), -1},
        {"Tear", "涙.bmp", 64, 16, Strip(64, 16, 4), 0},
        {"WaterColumn", "水柱.bmp", 480, 160, Strip(480, 160, 6), 0},
        {"Icon", "icon.bmp", 64, 64, Strip(64, 64, 1), -1},
    };
    return cases;
}

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.file; }

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, IsAnUncompressed24BitBottomUpBitmap) {
    const std::vector<uint8_t> bytes = ReadAsset(GetParam().file);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Le16(bytes, 28), 24) << "bits per pixel";
    EXPECT_EQ(Le32(bytes, 30), 0u) << "compression";
    EXPECT_GT(static_cast<int32_t>(Le32(bytes, 22)), 0) << "rows stored bottom-up";
}

TEST_P(PictureTest, DecodesAtItsLayoutSizeWithEveryPartVisible) {
    const PictureCase& c = GetParam();
    const Image image = Load(c.file);
    ASSERT_EQ(image.width, c.width) << c.file;
    ASSERT_EQ(image.height, c.height) << c.file;
    for (size_t i = 0; i < c.parts.size(); ++i) {
        ASSERT_TRUE(image.Contains(c.parts[i])) << c.file << " part " << i;
        EXPECT_GT(image.Visible(c.parts[i]), 0) << c.file << " part " << i << " is empty";
    }
}

TEST_P(PictureTest, AnimationFramesDiffer) {
    const PictureCase& c = GetParam();
    const Image image = Load(c.file);
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    for (size_t i = c.motionFrom + 1; c.motionFrom >= 0 && i < c.parts.size(); ++i) {
        const Rect& a = c.parts[i - 1];
        const Rect& b = c.parts[i];
        int changed = 0;
        for (int y = 0; y < a.h; ++y) {
            for (int x = 0; x < a.w; ++x) {
                changed += image.At(a.x + x, a.y + y) != image.At(b.x + x, b.y + y);
            }
        }
        // Enough change to read as motion: at least one pixel in a hundred.
        EXPECT_GE(changed * 100, a.w * a.h) << c.file << " parts " << i - 1 << " and " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(GeneratedAssets, PictureTest, ::testing::ValuesIn(Pictures()),
                         [](const ::testing::TestParamInfo<PictureCase>& tested) {
                             return std::string(tested.param.name);
                         });

// Points the game places things at, relative to a frame: each must fall on the drawing.
struct Anchor {
    const char* file;
    int frameWidth;
    int frames;
    int x;
    int y;
    const char* what;
};

const Anchor kAnchors[] = {
    {"天使.bmp", 128, 3, 56, 56, "the angel's collision centre"},
    {"天使.bmp", 128, 3, 78, 54, "the eye her tears fall from"},
    {"ざこ.bmp", 96, 2, 48, 48, "the imp's centre"},
    {"ヌイヌイ.bmp", 96, 2, 48, 48, "the plush's centre"},
    {"ラブ助け.bmp", 96, 2, 48, 48, "the companion's centre"},
    {"ゆそうき.bmp", 256, 3, 128, 128, "the cargo plane's centre"},
    {"たま.bmp", 32, 2, 16, 16, "the bullet's centre"},
    {"砲丸.bmp", 80, 1, 40, 40, "the cannonball's centre"},
};

// The turret's muzzle tips, one per barrel angle, where shells and flashes start; and a point
// a few pixels further out along each barrel, which must be open sky.
struct Muzzle {
    int x;
    int y;
    int beyondX;
    int beyondY;
};
const Muzzle kMuzzles[] = {{10, 55, 4, 55},
                           {100 + 15, 35, 100 + 10, 32},
                           {200 + 25, 12, 200 + 21, 7},
                           {300 + 48, 0, 0, 0}};

// True when some pixel within `reach` of (x, y) is visible.
bool InkNear(const Image& image, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (px >= 0 && py >= 0 && px < image.width && py < image.height && image.At(px, py)) {
                return true;
            }
        }
    }
    return false;
}

TEST(GeneratedAssets, AnchorPointsLandOnTheDrawing) {
    for (const Anchor& a : kAnchors) {
        const Image image = Load(a.file);
        for (int f = 0; f < a.frames; ++f) {
            ASSERT_LT(f * a.frameWidth + a.x, image.width) << a.file;
            EXPECT_TRUE(InkNear(image, f * a.frameWidth + a.x, a.y, 1))
                << a.file << " frame " << f << ": " << a.what;
        }
    }
    const Image turret = Load("砲台.bmp");
    for (const Muzzle& m : kMuzzles) {
        EXPECT_TRUE(InkNear(turret, m.x, m.y, 2)) << "muzzle at " << m.x << ", " << m.y;
        if (m.beyondX > 0) {
            EXPECT_FALSE(InkNear(turret, m.beyondX, m.beyondY, 1))
                << "the barrel runs past its muzzle at " << m.x << ", " << m.y;
        }
    }
}

TEST(GeneratedAssets, WaveBandTilesEvery90PixelsAndIsSolidBelowItsCrest) {
    const Image wave = Load("なみ.bmp");
    ASSERT_EQ(wave.width, 180);
    for (int y = 0; y < wave.height; ++y) {
        for (int x = 0; x < 90; ++x) {
            ASSERT_EQ(wave.At(x, y), wave.At(x + 90, y)) << "at (" << x << ", " << y << ")";
        }
    }
    for (int x = 0; x < wave.width; ++x) {
        int top = 0;
        while (top < wave.height && wave.At(x, top) == 0) ++top;
        ASSERT_LT(top, wave.height / 2) << "column " << x << " has no crest near the top";
        for (int y = top; y < wave.height; ++y) {
            ASSERT_NE(wave.At(x, y), 0) << "hole in the sea at (" << x << ", " << y << ")";
        }
    }
}

TEST(GeneratedAssets, IslandsStandOnTheBottomLineOfTheirBands) {
    const Image islands = Load("しま.bmp");
    ASSERT_EQ(islands.height, 400);
    for (const int bottom : {299, 399}) {
        EXPECT_GT(islands.Visible({0, bottom, islands.width, 1}), islands.width / 2)
            << "row " << bottom;
    }
}

TEST(GeneratedAssets, ScoreDigitsLeaveTheOverlappedColumnsClear) {
    // Digits are drawn 16 pixels apart from 20-pixel cells: columns 16-19 of a cell lie under
    // the next digit and must be key.
    const Image digits = Load("数字.bmp");
    ASSERT_EQ(digits.width, 260);
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(digits.Visible({20 * d + 16, 0, 4, digits.height}), 0) << "digit " << d;
        EXPECT_GT(digits.Visible({20 * d, 0, 16, digits.height}), 20) << "digit " << d;
    }
}

TEST(GeneratedAssets, TitleFitsAboveTheMenuAndIsOpaque) {
    const Image title = Load("タイトル.bmp");
    EXPECT_LE(title.width, 640);
    EXPECT_GE(title.width, 320);
    // Drawn at y 30, it must leave screen rows 270 and below to the menu.
    EXPECT_LE(title.height, 235);
    EXPECT_GE(title.height, 120);
    const int visible = title.Visible({0, 0, title.width, title.height});
    EXPECT_GT(visible, title.width * title.height / 5) << "the title is mostly empty";
}

// --- Sounds ----------------------------------------------------------------------------------

struct Wave {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks; fails the test on anything malformed.
Wave ParseWave(const std::string& name) {
    const std::vector<uint8_t> b = ReadAsset(name);
    Wave w;
    EXPECT_GE(b.size(), 44u) << name;
    if (b.size() < 12) return w;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << name;
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE") << name;
    EXPECT_EQ(Le32(b, 4), b.size() - 8) << name << ": RIFF size";
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const uint32_t size = Le32(b, at + 4);
        EXPECT_LE(at + 8 + size, b.size()) << name << ": chunk " << id << " runs past the end";
        if (at + 8 + size > b.size()) break;
        if (id == "fmt " && size >= 16) {
            w.format = Le16(b, at + 8);
            w.channels = Le16(b, at + 10);
            w.rate = Le32(b, at + 12);
            w.bits = Le16(b, at + 22);
        } else if (id == "data") {
            w.samples.resize(size / 2);
            std::memcpy(w.samples.data(), b.data() + at + 8, w.samples.size() * 2);
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

struct SoundCase {
    const char* file;
    double minSeconds;
    double maxSeconds;
};

const SoundCase kSounds[] = {
    {"砲丸.wav", 0.2, 1.0},   // a cannon thump with a tail
    {"ヒット.wav", 0.05, 0.3},  // a short chime
    {"天使.wav", 0.6, 1.6},   // a sad falling tone of about a second
};

TEST(GeneratedAssets, SoundsAreClean16BitMonoWaves) {
    constexpr int kFullScale = 32767;
    constexpr int kQuietEnd = 330;  // 1% of full scale: the ends are faded, so no clicks
    for (const SoundCase& s : kSounds) {
        const Wave w = ParseWave(s.file);
        EXPECT_EQ(w.format, 1) << s.file << ": PCM";
        EXPECT_EQ(w.channels, 1) << s.file << ": mono";
        EXPECT_EQ(w.bits, 16) << s.file;
        ASSERT_GE(w.rate, 8000u) << s.file;
        ASSERT_LE(w.rate, 48000u) << s.file;
        ASSERT_FALSE(w.samples.empty()) << s.file;
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, s.minSeconds) << s.file;
        EXPECT_LE(seconds, s.maxSeconds) << s.file;
        int loudest = 0;
        for (int16_t v : w.samples) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
        EXPECT_LT(loudest, kFullScale) << s.file << " clips";
        EXPECT_GT(loudest, kFullScale / 10) << s.file << " is nearly silent";
        EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), kQuietEnd) << s.file;
        EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), kQuietEnd) << s.file;
    }
}

}  // namespace
