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
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/kinds.h"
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

struct PictureCase {
    const char* name;  // for the test's name
    const PictureLayout* layout;
    std::vector<Rect> parts;  // frames or bands, each of which must show something
    int motionFrom;           // parts from this one on are frames of one motion; -1: none
};

// Every picture of the game's table, with its cells in the order the generator draws them.
const std::vector<PictureCase>& Pictures() {
    static const std::vector<PictureCase> cases = [] {
        constexpr const char* kNames[] = {
#define NUI_PICTURE_NAME(name, ...) #name,
            NUI_PICTURE_LIST(NUI_PICTURE_NAME)
#undef NUI_PICTURE_NAME
        };
        std::vector<PictureCase> all;
        for (int p = 0; p < Pic::Count; ++p) {
            PictureCase c{kNames[p], &kPictures[p], {}, -1};
            for (int r = 0; r < c.layout->runCount; ++r) {
                const CellRun& run = c.layout->runs[r];
                if (run.use == Use::Frames && run.count > 1) {
                    c.motionFrom = static_cast<int>(c.parts.size());
                }
                for (int k = 0; k < run.count; ++k) {
                    c.parts.push_back({run.CellX(k), run.CellY(k), run.w, run.h});
                }
            }
            all.push_back(c);
        }
        return all;
    }();
    return cases;
}

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.layout->file; }

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, IsAnUncompressed24BitBottomUpBitmap) {
    const std::vector<uint8_t> bytes = ReadAsset(GetParam().layout->file);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Le16(bytes, 28), 24) << "bits per pixel";
    EXPECT_EQ(Le32(bytes, 30), 0u) << "compression";
    EXPECT_GT(static_cast<int32_t>(Le32(bytes, 22)), 0) << "rows stored bottom-up";
}

TEST_P(PictureTest, DecodesAtItsLayoutSizeWithEveryPartVisible) {
    const PictureCase& c = GetParam();
    const char* file = c.layout->file;
    const Image image = Load(file);
    ASSERT_EQ(image.width, c.layout->width) << file;
    ASSERT_EQ(image.height, c.layout->height) << file;
    for (size_t i = 0; i < c.parts.size(); ++i) {
        ASSERT_TRUE(image.Contains(c.parts[i])) << file << " part " << i;
        EXPECT_GT(image.Visible(c.parts[i]), 0) << file << " part " << i << " is empty";
    }
}

TEST_P(PictureTest, AnimationFramesDiffer) {
    const PictureCase& c = GetParam();
    const Image image = Load(c.layout->file);
    ASSERT_EQ(image.width, c.layout->width);
    ASSERT_EQ(image.height, c.layout->height);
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
        EXPECT_GE(changed * 100, a.w * a.h)
            << c.layout->file << " parts " << i - 1 << " and " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(GeneratedAssets, PictureTest, ::testing::ValuesIn(Pictures()),
                         [](const ::testing::TestParamInfo<PictureCase>& tested) {
                             return std::string(tested.param.name);
                         });

// Points the game places things at, relative to each frame of a strip: each must fall on the
// drawing.
struct Anchor {
    int picture;
    int x;
    int y;
    const char* what;
};

const Anchor kAnchors[] = {
    {Pic::Angel, 56, 56, "the angel's collision centre"},
    {Pic::Angel, 78, 54, "the eye her tears fall from"},
    {Pic::Minion, 48, 48, "the imp's centre"},
    {Pic::Lover, 48, 48, "the plush's centre"},
    {Pic::Companion, 48, 48, "the companion's centre"},
    {Pic::Transport, 128, 128, "the cargo plane's centre"},
    {Pic::Bullet, 16, 16, "the bullet's centre"},
    {Pic::Cannonball, 40, 40, "the cannonball's centre"},
};

// The turret's muzzle tips in its frame, one per barrel angle, where shells and flashes start;
// and a point a few pixels further out along each barrel, which must be open sky.
struct Muzzle {
    int x;
    int y;
    int beyondX;
    int beyondY;
    bool hasBeyond;
};
const Muzzle kMuzzles[] = {
    {10, 55, 4, 55, true}, {15, 35, 10, 32, true}, {25, 12, 21, 7, true}, {48, 0, 0, 0, false}};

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
        const PictureLayout& layout = kPictures[a.picture];
        const Image image = Load(layout.file);
        ASSERT_GT(layout.StripFrames(), 0) << layout.file;
        for (int f = 0; f < layout.StripFrames(); ++f) {
            const int x = f * layout.FrameWidth() + a.x;
            ASSERT_LT(x, image.width) << layout.file;
            EXPECT_TRUE(InkNear(image, x, a.y, 1))
                << layout.file << " frame " << f << ": " << a.what;
        }
    }
    const PictureLayout& turretLayout = kPictures[Pic::Turret];
    ASSERT_EQ(turretLayout.StripFrames(), static_cast<int>(std::size(kMuzzles)));
    const Image turret = Load(turretLayout.file);
    for (int f = 0; f < turretLayout.StripFrames(); ++f) {
        const Muzzle& m = kMuzzles[f];
        const int left = f * turretLayout.FrameWidth();
        EXPECT_TRUE(InkNear(turret, left + m.x, m.y, 2)) << "muzzle of frame " << f;
        if (m.hasBeyond) {
            EXPECT_FALSE(InkNear(turret, left + m.beyondX, m.beyondY, 1))
                << "the barrel of frame " << f << " runs past its muzzle";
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
    const Image islands = Load(kPictures[Pic::Island].file);
    ASSERT_EQ(islands.height, kPictures[Pic::Island].height);
    for (const CellRun& band : {kTallIsland, kLowIsland}) {
        const int bottom = band.y + band.h - 1;
        EXPECT_GT(islands.Visible({0, bottom, islands.width, 1}), islands.width / 2)
            << "row " << bottom;
    }
}

TEST(GeneratedAssets, ScoreDigitsLeaveTheOverlappedColumnsClear) {
    // Digits are drawn 16 pixels apart from their 20-pixel cells: columns 16-19 of a cell lie
    // under the next digit and must be key.
    constexpr int kDigitSpacing = 16;
    const Image digits = Load(kPictures[Pic::Digits].file);
    ASSERT_EQ(digits.width, kPictures[Pic::Digits].width);
    const int overlap = kDigitCells.w - kDigitSpacing;
    for (int d = 0; d < kDigitCells.count; ++d) {
        const int left = kDigitCells.CellX(d);
        EXPECT_EQ(digits.Visible({left + kDigitSpacing, 0, overlap, digits.height}), 0)
            << "digit " << d;
        EXPECT_GT(digits.Visible({left, 0, kDigitSpacing, digits.height}), 20) << "digit " << d;
    }
}

TEST(GeneratedAssets, TitleFitsAboveTheMenuAndIsOpaque) {
    const Image title = Load(kPictures[Pic::Title].file);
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

// The build's list of the generated files (cmake/AssetFiles.cmake reads it from the rows of
// core/kinds.h) names exactly the table's pictures and sounds, and the icon at every size the
// desktops and Windows show it at.
TEST(GeneratedAssets, TheBuildsFileListIsTheTables) {
    std::vector<std::string> listed;
    const std::string joined = NUI_ASSET_FILE_LIST;
    for (size_t start = 0; start <= joined.size();) {
        const size_t end = std::min(joined.find('|', start), joined.size());
        listed.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> table;
    for (const PictureLayout& p : kPictures) table.emplace_back(p.file);
    for (const char* sound : kSoundFiles) table.emplace_back(sound);
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        table.push_back("icon-" + std::to_string(size) + ".png");
    }
    EXPECT_EQ(listed, table);
    for (const SoundCase& s : kSounds) {
        EXPECT_NE(std::find(table.begin(), table.end(), s.file), table.end()) << s.file;
    }
    EXPECT_EQ(std::size(kSounds), static_cast<size_t>(Snd::Count)) << "every sound is checked";
}

// The part of a document from the heading line `from` to the next line that starts with
// `next` (the next heading), or "" when it has no such heading.
std::string Section(const std::string& path, const std::string& from, const std::string& next) {
    std::ifstream in(path);
    std::ostringstream text;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (inside && line.rfind(next, 0) == 0) break;
        if (line == from) inside = true;
        if (inside) text << line << "\n";
    }
    return text.str();
}

// Every picture or sound file a text names: a name ending in ".bmp" or ".wav", between spaces,
// quotes, brackets or commas. The manual page's font changes (\fI, \fR) end a name too.
std::set<std::string> DataFilesNamedIn(std::string text) {
    for (const char* font : {"\\fI", "\\fB", "\\fR", "\\fP"}) {
        for (size_t at = text.find(font); at != std::string::npos; at = text.find(font, at)) {
            text.replace(at, 3, " ");
        }
    }
    const std::string delimiters = " \t\n\"`(),";
    std::set<std::string> names;
    for (const char* ending : {".bmp", ".wav"}) {
        for (size_t at = text.find(ending); at != std::string::npos; at = text.find(ending, at + 4)) {
            const size_t begin = text.find_last_of(delimiters, at);
            const size_t start = begin == std::string::npos ? 0 : begin + 1;
            names.insert(text.substr(start, at + 4 - start));
        }
    }
    return names;
}

// The names of `these` that `others` lacks, one a line, as they are spelt.
std::string NotIn(const std::set<std::string>& these, const std::set<std::string>& others) {
    std::string lacking;
    for (const std::string& name : these) {
        if (others.count(name) == 0) lacking += name + "\n";
    }
    return lacking;
}

// The README's and the manual page's lists of the data files name exactly the table's pictures
// (the window's icon among them) and sounds: a row added to core/kinds.h shows here until both
// name its file.
TEST(GeneratedAssets, TheReadmeAndTheManualPageNameTheTablesFiles) {
    std::set<std::string> table;
    for (const PictureLayout& p : kPictures) table.insert(p.file);
    for (const char* sound : kSoundFiles) table.insert(sound);
    const struct {
        const char* document;
        const char* heading;
        const char* nextHeading;
    } kDocuments[] = {
        {"README.md", "## Files", "## "},
        {"docs/nuinui.6", ".SH FILES", ".SH "},
    };
    for (const auto& d : kDocuments) {
        const std::string files =
            Section(std::string(NUI_SOURCE_DIR) + "/" + d.document, d.heading, d.nextHeading);
        ASSERT_FALSE(files.empty()) << d.document << " has no \"" << d.heading << "\"";
        const std::set<std::string> named = DataFilesNamedIn(files);
        EXPECT_EQ(NotIn(table, named), "") << d.document << " does not name these files of the table";
        EXPECT_EQ(NotIn(named, table), "") << d.document << " names these files, which the table has not";
    }
}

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
