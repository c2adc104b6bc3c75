// Bitmap decoding and loading: every depth SDL's reader takes decodes to the right RGB565
// values, broken files are refused with a reason and never read past their end, and a failed
// load names the file and the folder.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/files.h"
#include "support/game_fixture.h"

namespace {

const std::string kBitmapDir = std::string(NUI_TEST_DATA_DIR) + "/data/bitmaps";

std::vector<uint8_t> ReadTestFile(const std::string& name) {
    std::ifstream file(kBitmapDir + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << "missing test file " << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Decoded {
    bool ok = false;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;
    std::string error;
};

Decoded Decode(const std::vector<uint8_t>& bytes) {
    Decoded result;
    std::string pixels;
    result.ok = DecodeBitmap(bytes.data(), bytes.size(), &pixels, &result.width, &result.height,
                             &result.error);
    result.pixels.resize(pixels.size() / sizeof(uint16_t));
    if (!pixels.empty()) std::memcpy(result.pixels.data(), pixels.data(), pixels.size());
    return result;
}

// Makes a folder the data folder for one test and puts the previous one back afterwards.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : previous_(DataFolder()) {
        SetDataFolder(folder);
    }
    ~InFolder() { SetDataFolder(previous_); }

private:
    std::string previous_;
};

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kMixed = 0x11AA;      // (0x12, 0x34, 0x56)
constexpr uint16_t kOrange = 0xFC00;     // (255, 128, 0)
constexpr uint16_t kNearBlack = 0x0821;  // (8, 4, 8): the darkest colour that is not the key
constexpr uint16_t kGrey = 0x8410;       // (128, 128, 128)

struct GoodFile {
    const char* name;
    int32_t width;
    int32_t height;
    std::vector<uint16_t> pixels;  // row by row from the top
};

const GoodFile kGoodFiles[] = {
    {"good_24bit.bmp", 3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, kMixed}},
    // The same stored top row first (a negative height).
    {"good_24bit_top_first.bmp", 3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, kMixed}},
    {"good_os2_24bit.bmp", 3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, kMixed}},
    {"good_8bit.bmp", 4, 2, {kOrange, kNearBlack, kGrey, kBlack, kGrey, kBlack, kOrange,
                             kNearBlack}},
    {"good_rle8.bmp", 4, 2, {kOrange, kOrange, kOrange, kNearBlack, kGrey, kGrey, kBlack,
                             kBlack}},
    {"good_4bit.bmp", 3, 1, {kOrange, kNearBlack, kGrey}},
    {"good_1bit.bmp", 3, 1, {kWhite, kBlack, kWhite}},
    {"good_16bit.bmp", 2, 1, {kRed, kWhite}},
    // Stored top row first, with a fourth byte that varies and must not matter.
    {"good_32bit.bmp", 2, 2, {kRed, kGreen, kBlue, kMixed}},
};

TEST(DecodeBitmap, EveryDepthDecodesToTheRightColours) {
    for (const GoodFile& good : kGoodFiles) {
        SCOPED_TRACE(good.name);
        const Decoded decoded = Decode(ReadTestFile(good.name));
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.width, good.width);
        EXPECT_EQ(decoded.height, good.height);
        EXPECT_EQ(decoded.pixels, good.pixels);
    }
}

struct BrokenFile {
    const char* name;
    const char* reasonPart;  // a piece of the reason the decoder must give
};

const BrokenFile kBrokenFiles[] = {
    {"empty.bmp", "too short"},
    {"header_cut.bmp", "header is cut off"},
    {"pixels_cut.bmp", "claims"},
    {"claims_larger.bmp", "claims"},
    {"header_size_7.bmp", "corrupt header"},
    {"bit_depth_13.bmp", "bit depth 13"},
    {"zero_width.bmp", "corrupt header"},
    {"zero_height.bmp", "corrupt header"},
    {"negative_width.bmp", "corrupt header"},
    {"width_40000.bmp", "too large"},
    {"height_40000.bmp", "too large"},
    {"not_a_bitmap.bmp", "not a bitmap"},
    {"png_signature.bmp", "not a bitmap"},
    {"palette_cut.bmp", "palette"},
    {"offset_past_end.bmp", "pixel data"},
    {"compression_jpeg.bmp", "compression"},
    {"rle8_cut.bmp", "not a readable bitmap"},
    {"index_past_palette.bmp", "not a readable bitmap"},
};

TEST(DecodeBitmap, BrokenFilesAreRefusedWithAReason) {
    for (const BrokenFile& broken : kBrokenFiles) {
        SCOPED_TRACE(broken.name);
        const Decoded decoded = Decode(ReadTestFile(broken.name));
        EXPECT_FALSE(decoded.ok);
        EXPECT_NE(decoded.error.find(broken.reasonPart), std::string::npos) << decoded.error;
    }
}

// Runs longer than their row must be cut or refused, never written past the image.
TEST(DecodeBitmap, OverlongRunsStayInsideTheImage) {
    const Decoded decoded = Decode(ReadTestFile("rle8_overrun.bmp"));
    if (decoded.ok) {
        EXPECT_EQ(decoded.width, 4);
        EXPECT_EQ(decoded.height, 2);
        EXPECT_EQ(decoded.pixels.size(), 8u);
    } else {
        EXPECT_FALSE(decoded.error.empty());
    }
}

// Every prefix of a good file is a truncated file: each must be refused without reading on.
TEST(DecodeBitmap, EveryTruncationOfAGoodFileIsRefused) {
    for (const GoodFile& good : kGoodFiles) {
        const std::vector<uint8_t> whole = ReadTestFile(good.name);
        for (size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(std::string(good.name) + " cut to " + std::to_string(length));
            // A copy of exactly that length, so a read past it is caught by the sanitiser.
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
            const Decoded decoded = Decode(cut);
            EXPECT_FALSE(decoded.ok);
            EXPECT_FALSE(decoded.error.empty());
        }
    }
}

// A caller may ask for a smaller limit than the game's; it holds to the pixel.
TEST(DecodeBitmap, ASmallerPixelLimitIsKeptExactly) {
    const std::vector<uint8_t> bytes = ReadTestFile("good_24bit.bmp");  // 3 x 2
    std::string error;
    EXPECT_TRUE(DecodeBitmap(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, &error, 6))
        << error;
    EXPECT_FALSE(DecodeBitmap(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, &error, 5));
    EXPECT_NE(error.find("at most 5 in all"), std::string::npos) << error;
}

TEST(DecodeBitmap, NullDataIsRefused) {
    std::string pixels;
    std::string error;
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(DecodeBitmap(nullptr, 100, &pixels, &width, &height, &error));
    EXPECT_FALSE(error.empty());
}

TEST(LoadBitmapFile, LoadsFromTheDataFolderOnceAndKeepsIt) {
    InFolder folder(kBitmapDir);
    const int32_t handle = LoadBitmapFile("good_24bit.bmp");
    ASSERT_NE(handle, 0) << BitmapLoadError();
    const BitmapPixels first = GetBitmap(handle);
    ASSERT_EQ(first.width, 3);
    ASSERT_EQ(first.height, 2);
    EXPECT_EQ(first.pixels[0], kRed);
    EXPECT_EQ(first.pixels[5], kMixed);

    EXPECT_EQ(LoadBitmapFile("good_24bit.bmp"), handle);
    EXPECT_EQ(GetBitmap(handle).pixels, first.pixels);  // the same decoded pixels, not a copy
    EXPECT_NE(LoadBitmapFile("good_8bit.bmp"), handle);
}

// The folder "elsewhere" holds another picture under the same name.
TEST(LoadBitmapFile, TheSameNameInAnotherFolderIsAnotherPicture) {
    int32_t here = 0;
    {
        InFolder folder(kBitmapDir);
        here = LoadBitmapFile("good_24bit.bmp");
    }
    InFolder folder(kBitmapDir + "/elsewhere");
    const int32_t there = LoadBitmapFile("good_24bit.bmp");
    ASSERT_NE(there, 0) << BitmapLoadError();
    EXPECT_NE(there, here);
    EXPECT_EQ(GetBitmap(there).width, 3);
    EXPECT_EQ(GetBitmap(there).height, 1);
    EXPECT_EQ(GetBitmap(here).height, 2);
}

TEST(LoadBitmapFile, AMissingFileNamesTheFileAndTheFolder) {
    InFolder folder(kBitmapDir);
    EXPECT_EQ(LoadBitmapFile("天使.bmp"), 0);
    const std::string error = BitmapLoadError();
    EXPECT_NE(error.find("\"天使.bmp\""), std::string::npos) << error;
    EXPECT_NE(error.find(kBitmapDir), std::string::npos) << error;
    EXPECT_NE(error.find("file not found"), std::string::npos) << error;
}

TEST(LoadBitmapFile, ABrokenFileNamesTheFileAndTheReason) {
    InFolder folder(kBitmapDir);
    EXPECT_EQ(LoadBitmapFile("width_40000.bmp"), 0);
    const std::string error = BitmapLoadError();
    EXPECT_NE(error.find("width_40000.bmp"), std::string::npos) << error;
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST(LoadBitmapFile, AFolderIsNotAPicture) {
    InFolder folder(std::string(NUI_TEST_DATA_DIR) + "/data");
    EXPECT_EQ(LoadBitmapFile("bitmaps"), 0);
    EXPECT_NE(std::string(BitmapLoadError()).find("bitmaps"), std::string::npos);
}

// Files no picture can be: refused from their size on disk or their kind, at once, without
// reading them or waiting on them.
TEST(LoadBitmapFile, HugeFilesAndFifosAreRefusedWithoutReadingThem) {
    const std::string folder = TempPath("huge");
    ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir '" + folder + "'").c_str()), 0);
    const struct {
        const char* name;
        std::string make;  // a shell command; $f is the file
        const char* reasonPart;
    } kCases[] = {
        {"huge.bmp", "truncate -s 3G \"$f\"", "too large (3221225472 bytes"},
        {"forty_gigabytes.bmp", "truncate -s 40G \"$f\"", "too large"},
        {"fifo.bmp", "mkfifo \"$f\"", "not a file"},
        // Within the size a file may have, but its header already says too large.
        {"long_40000.bmp", "cp '" + kBitmapDir + "/width_40000.bmp' \"$f\" && truncate -s 60M \"$f\"",
         "too large (40000"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        ASSERT_EQ(std::system(("f='" + path + "' && " + c.make).c_str()), 0);
        InFolder in(folder);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(LoadBitmapFile(c.name), 0);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(200));
        const std::string error = BitmapLoadError();
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }    std::system(("rm -rf '" + folder + "'").c_str());
}

TEST(StoreBitmap, KeepsACopyInItsSlot) {
    std::vector<uint16_t> pixels = {1, 2, 3, 4, 5, 6};
    const int32_t handle = StoreBitmap(2, pixels.data(), 3, 2);
    ASSERT_NE(handle, 0);
    pixels[0] = 99;  // the store holds its own copy
    const BitmapPixels stored = GetBitmap(handle);
    ASSERT_EQ(stored.width, 3);
    ASSERT_EQ(stored.height, 2);
    EXPECT_EQ(stored.pixels[0], 1);
    EXPECT_EQ(stored.pixels[5], 6);

    const uint16_t replacement[] = {7};
    EXPECT_EQ(StoreBitmap(2, replacement, 1, 1), handle);
    EXPECT_EQ(GetBitmap(handle).width, 1);
    EXPECT_EQ(GetBitmap(handle).pixels[0], 7);
}

TEST(StoreBitmap, SlotsAndFilesHaveHandlesOfTheirOwn) {
    const uint16_t pixel[] = {1};
    const int32_t slot1 = StoreBitmap(1, pixel, 1, 1);
    const int32_t slot3 = StoreBitmap(3, pixel, 1, 1);
    EXPECT_NE(slot1, slot3);
    InFolder folder(kBitmapDir);
    const int32_t file = LoadBitmapFile("good_1bit.bmp");
    EXPECT_NE(file, slot1);
    EXPECT_NE(file, slot3);
    EXPECT_EQ(GetBitmap(file).width, 3);
    EXPECT_EQ(GetBitmap(slot1).width, 1);
}

TEST(StoreBitmap, RefusesBadSlotsAndSizes) {
    const uint16_t pixel[] = {1};
    EXPECT_EQ(StoreBitmap(-1, pixel, 1, 1), 0);
    EXPECT_EQ(StoreBitmap(4, pixel, 1, 1), 0);
    EXPECT_EQ(StoreBitmap(0, pixel, 0, 1), 0);
    EXPECT_EQ(StoreBitmap(0, pixel, 1, -1), 0);
    EXPECT_EQ(StoreBitmap(0, nullptr, 1, 1), 0);
}

// The display takes a surface's pixels as they are while the bitmap's version stays the same,
// so every store must move its slot's version on, and nothing else may.
TEST(BitmapVersion, MovesOnWithEveryStoreIntoTheSlotAndNeverForAFile) {
    InFolder folder(kBitmapDir);
    const int32_t file = LoadBitmapFile("good_24bit.bmp");
    ASSERT_NE(file, 0) << BitmapLoadError();
    const uint16_t pixel[] = {1};
    const int32_t slot0 = StoreBitmap(0, pixel, 1, 1);
    const uint64_t fileVersion = BitmapVersion(file);
    const uint64_t first = BitmapVersion(slot0);

    EXPECT_EQ(StoreBitmap(0, pixel, 1, 1), slot0);  // the same pixels again: may have changed
    const uint64_t second = BitmapVersion(slot0);
    EXPECT_NE(second, first);
    StoreBitmap(1, pixel, 1, 1);
    EXPECT_EQ(StoreBitmap(0, nullptr, 1, 1), 0);
    EXPECT_EQ(StoreBitmap(0, pixel, 0, 1), 0);
    EXPECT_EQ(BitmapVersion(slot0), second) << "another slot's store and refused stores";
    LoadBitmapFile("good_24bit.bmp");
    LoadBitmapFile("good_8bit.bmp");
    EXPECT_EQ(BitmapVersion(file), fileVersion);
}

TEST(GetBitmap, UnknownHandlesHaveNoPixels) {
    for (const int32_t handle : {0, -1, 1000, 1005, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(GetBitmap(handle).width, 0) << handle;
    }
}

}  // namespace
