// Bitmap files: checked against their own header, decoded to RGB565 (the plain 24-bit ones, the
// game's own, straight from their rows; any other kind by SDL's BMP reader from memory), then
// kept by name for the whole run.

#include "platform/bitmap.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "platform/files.h"

namespace {

// Turns bitmap files, bitmaps in memory and raw pixels into RGB565 pictures, and hands out small
// integer handles for those it keeps. LoadBitmapFile looks for the picture among those loaded, and
// otherwise reads it into the shared fileBytes, checks it, decodes it through SDL and keeps it in
// the next free entry. StoreBitmap refills one of a few slots, whose version rises each time,
// while DecodeBitmap returns its result to the caller and keeps nothing. GetBitmap finds the
// pixels behind either kind of handle. The tables and error texts are plain globals without a
// lock, so loading and storing need one thread at a time.
constexpr int32_t kFileBitmapCapacity = 64;
// Zero is left free to mean failure, so files get handles 1 to 64 and stored pictures 1001 to
// 1004.
constexpr int32_t kFirstFileHandle = 1;
constexpr int32_t kStoredSlotCount = 4;
constexpr int32_t kFirstStoredHandle = 1001;  // far from the file handles
constexpr int64_t kMaxSide = kMaxPictureSide;
constexpr int64_t kMaxPixels = kMaxPicturePixels;
// The largest such picture at 32 bits a pixel, with room for the largest headers, palette and a
// gap before the pixels. A larger file is refused before a byte of it is read.
constexpr int64_t kMaxFileBytes = kMaxPixels * 4 + (int64_t{1} << 16);

// The Windows bitmap layout: a 14-byte file header, then an information header.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // OS/2 1.x: 16-bit sizes, 3-byte palette entries
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kLargestHeaderSize = 124;
constexpr uint32_t kBitfieldsMaskBytes = 12;
// The values are those of the header's compression field; CheckFormat decides which bit depths may
// go with each.
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

// Rows run top first with no padding, so pixel (x, y) is at y * width + x. A width of 0 marks a
// slot that holds no picture.
struct BitmapImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;
};

// A file is known by its folder and name, so a run that changes its data folder never gets
// the picture of another folder.
struct FileBitmap {
    std::string folder;
    std::string name;
    BitmapImage image;
};

std::array<FileBitmap, kFileBitmapCapacity> fileBitmaps;
// Entries below this count are complete and are never removed or replaced, which is what keeps a
// file's handle good for the whole run.
int32_t fileBitmapCount = 0;
std::array<BitmapImage, kStoredSlotCount> storedBitmaps;
std::array<uint64_t, kStoredSlotCount> storedVersions{};  // stores so far, slot by slot
std::vector<uint8_t> fileBytes;  // the file being loaded; keeps its capacity
std::string loadError;
std::string loadReason;

// The bytes are put together one by one because the file is little-endian and its fields may lie
// at odd addresses; this works the same on any machine.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
    // Each byte is widened before the shift, since a byte promoted to a signed int could run into
    // the sign bit when moved up by 24.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The sizes are 64-bit so that negating the lowest 32-bit height can't overflow. The defaults for
// compression and coloursUsed stand when the short header, which lacks both fields, is read.
struct BmpHeader {
    uint32_t dataOffset = 0;
    uint32_t headerSize = 0;
    int64_t width = 0;
    int64_t height = 0;  // negative: rows stored top first
    uint32_t bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t coloursUsed = 0;
};

bool ReadHeader(const uint8_t* data, size_t size, BmpHeader& h, std::string& error) {
    // The four bytes after the file header give the size of the information header, so 18 bytes
    // are needed before anything can be read.
    if (size < kFileHeaderSize + 4) {
        error = "too short to be a bitmap (" + std::to_string(size) + " bytes)";
        return false;
    }
    if (data[0] != 'B' || data[1] != 'M') {
        error = "not a bitmap file (no BM signature)";
        return false;
    }
    h.dataOffset = Read32(data + 10);
    h.headerSize = Read32(data + kFileHeaderSize);
    if (h.headerSize != kCoreHeaderSize &&
        (h.headerSize < kInfoHeaderSize || h.headerSize > kLargestHeaderSize)) {
        error = "corrupt header (unknown header size " + std::to_string(h.headerSize) + ")";
        return false;
    }
    // The header's whole stated length must be present before its fields are touched; the longest
    // read below ends at byte 36 of a header of at least 40.
    if (size < kFileHeaderSize + h.headerSize) {
        error = "the header is cut off (" + std::to_string(size) + " bytes)";
        return false;
    }
    const uint8_t* info = data + kFileHeaderSize;
    if (h.headerSize == kCoreHeaderSize) {
        h.width = Read16(info + 4);
        // The cast goes through a signed 16-bit value, so a stored 0xFFFF reads as -1 rather than
        // 65535.
        h.height = static_cast<int16_t>(Read16(info + 6));
        h.bitCount = Read16(info + 10);
    } else {
        h.width = static_cast<int32_t>(Read32(info + 4));
        h.height = static_cast<int32_t>(Read32(info + 8));
        h.bitCount = Read16(info + 14);
        h.compression = Read32(info + 16);
        h.coloursUsed = Read32(info + 32);
    }
    return true;
}

bool CheckSize(const BmpHeader& h, int64_t maxPixels, std::string& error) {
    // The sign only gives the order of the rows, so the limits apply to its absolute value.
    const int64_t rows = h.height < 0 ? -h.height : h.height;
    if (h.width <= 0 || rows == 0) {
        error = "corrupt header (size " + std::to_string(h.width) + " x " +
                std::to_string(h.height) + ")";
        return false;
    }
    // The sides are checked before they are multiplied, which keeps the product below well inside
    // 64 bits.
    if (h.width > kMaxSide || rows > kMaxSide) {
        error = "too large (" + std::to_string(h.width) + " x " + std::to_string(rows) +
                " pixels; at most 32767 a side)";
        return false;
    }
    if (h.width * rows > maxPixels) {
        error = "too large (" + std::to_string(h.width) + " x " + std::to_string(rows) +
                " pixels; at most " + std::to_string(maxPixels) + " in all)";
        return false;
    }
    return true;
}

bool CheckFormat(const BmpHeader& h, std::string& error) {
    const uint32_t b = h.bitCount;
    // CheckPalette shifts by this depth, so it relies on odd values having been turned away here.
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) {
        error = "corrupt header (unsupported bit depth " + std::to_string(b) + ")";
        return false;
    }
    // Uncompressed pixels go with every depth accepted above; the run-length forms need exactly 8
    // or 4 bits, and bit fields 16 or 32.
    const bool fits = h.compression == kRgb || (h.compression == kRle8 && b == 8) ||
                      (h.compression == kRle4 && b == 4) ||
                      (h.compression == kBitfields && (b == 16 || b == 32));
    if (!fits) {
        error = "unsupported compression " + std::to_string(h.compression) + " at " +
                std::to_string(b) + " bits";
        return false;
    }
    return true;
}

bool CheckPalette(const BmpHeader& h, size_t size, std::string& error) {
    if (h.bitCount > 8) return true;
    const uint64_t fullPalette = uint64_t{1} << h.bitCount;
    // A count of 0 means a full palette, and a count above the full one is cut down to it: at 4
    // bits, both 0 and 1000 give 16 colours.
    const uint64_t colours = (h.coloursUsed == 0 || h.coloursUsed > fullPalette)
                                 ? fullPalette : h.coloursUsed;
    const uint64_t entryBytes = h.headerSize == kCoreHeaderSize ? 3 : 4;
    const uint64_t masks = h.compression == kBitfields && h.headerSize == kInfoHeaderSize
                               ? kBitfieldsMaskBytes : 0;
    // For 8 bits and a 40-byte header with a full palette this is 14 + 40 + 256 * 4 = 1078 bytes;
    // with the 12-byte header it is 14 + 12 + 256 * 3 = 794.
    const uint64_t paletteEnd = kFileHeaderSize + h.headerSize + masks + colours * entryBytes;
    if (paletteEnd > size) {
        error = "the palette is cut off";
        return false;
    }
    return true;
}

bool CheckPixelData(const BmpHeader& h, size_t size, std::string& error) {
    if (h.dataOffset >= size) {
        error = "corrupt header (pixel data would start at byte " +
                std::to_string(h.dataOffset) + " of " + std::to_string(size) + ")";
        return false;
    }
    // The size of run-length data doesn't follow from the width and height, so the sum below can't
    // be applied to it.
    if (h.compression == kRle8 || h.compression == kRle4) return true;  // the reader bounds it
    const uint64_t rows = static_cast<uint64_t>(h.height < 0 ? -h.height : h.height);
    // Rows are padded to whole groups of four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) /
    // 32 = 3 groups, so 12 bytes.
    const uint64_t rowBytes = (static_cast<uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
    const uint64_t claimed = rowBytes * rows;
    const uint64_t held = size - h.dataOffset;
    if (claimed > held) {
        error = "the header claims " + std::to_string(claimed) + " bytes of pixels but the file " +
                "holds " + std::to_string(held);
        return false;
    }
    return true;
}

// The checks the headers alone allow, made before the rest of a file is read.
bool CheckHeaders(const uint8_t* data, size_t size, std::string& error) {
    BmpHeader h;
    // The palette and pixel checks compare against the length of the whole file, and here size
    // covers only its first bytes, so they wait for CheckBitmap.
    return ReadHeader(data, size, h, error) && CheckSize(h, kMaxPixels, error) &&
           CheckFormat(h, error);
}

bool CheckBitmap(const uint8_t* data, size_t size, int64_t maxPixels, BmpHeader& h,
                 std::string& error) {
    if (data == nullptr && size > 0) {
        error = "no data";
        return false;
    }
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "file too large";
        return false;
    }
    return ReadHeader(data, size, h, error) && CheckSize(h, maxPixels, error) &&
           CheckFormat(h, error) && CheckPalette(h, size, error) && CheckPixelData(h, size, error);
}

// Whether each channel of the pixels is one whole byte: three or four bytes a pixel, each of red,
// green and blue in a byte of its own (the 24-bit files as SDL's reader gives them, and the XRGB
// it converts anything else to).
bool ChannelIsAByte(uint32_t mask, uint8_t shift, uint8_t loss) {
    return loss == 0 && shift % 8 == 0 && mask == uint32_t{0xFF} << shift;
}

bool EightBitsAChannel(const SDL_PixelFormat& format) {
    return (format.BytesPerPixel == 3 || format.BytesPerPixel == 4) &&
           ChannelIsAByte(format.Rmask, format.Rshift, format.Rloss) &&
           ChannelIsAByte(format.Gmask, format.Gshift, format.Gloss) &&
           ChannelIsAByte(format.Bmask, format.Bshift, format.Bloss);
}

uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// A row of pixels of `step` bytes with red, green and blue in the bytes at those offsets.
void RowAsRgb565(const uint8_t* in, uint16_t* out, int width, size_t step, size_t red,
                 size_t green, size_t blue) {
    for (int x = 0; x < width; ++x, in += step) out[x] = Rgb565(in[red], in[green], in[blue]);
}

// The same for the layout of the 24-bit files, blue, green, red, with the offsets known to the
// compiler: most of the decoding's time at start-up.
void BgrRowAsRgb565(const uint8_t* in, uint16_t* out, int width) {
    for (int x = 0; x < width; ++x, in += 3) out[x] = Rgb565(in[2], in[1], in[0]);
}

// Each pixel of a surface that EightBitsAChannel, straight to RGB565, its channels read as bytes
// (the pixels are little-endian).
void CopyAsRgb565(const SDL_Surface& surface, BitmapImage& image) {
    const SDL_PixelFormat& f = *surface.format;
    const size_t step = f.BytesPerPixel;
    const size_t red = f.Rshift / 8;
    const size_t green = f.Gshift / 8;
    const size_t blue = f.Bshift / 8;
    const bool bgr = step == 3 && red == 2 && green == 1 && blue == 0;
    image.width = surface.w;
    image.height = surface.h;
    image.pixels.resize(static_cast<size_t>(surface.w) * surface.h);
    for (int y = 0; y < surface.h; ++y) {
        const uint8_t* in =
            static_cast<const uint8_t*>(surface.pixels) + static_cast<size_t>(y) * surface.pitch;
        uint16_t* out = image.pixels.data() + static_cast<size_t>(y) * surface.w;
        if (bgr) {
            BgrRowAsRgb565(in, out, surface.w);
        } else {
            RowAsRgb565(in, out, surface.w, step, red, green, blue);
        }
    }
}

// Copies the pixels of a surface that EightBitsAChannel; false, with the reason, when it cannot
// be read.
bool CopyLocked(SDL_Surface& surface, BitmapImage& image, std::string& error) {
    if (SDL_LockSurface(&surface) != 0) {
        error = std::string("cannot read the pixels: ") + SDL_GetError();
        return false;
    }
    CopyAsRgb565(surface, image);
    SDL_UnlockSurface(&surface);
    return true;
}

// The game's own pictures: 24 bits a pixel, no compression, an information header (not the
// OS/2 one). CheckBitmap has made sure that all their rows are in the file.
bool IsPlain24Bit(const BmpHeader& h) {
    return h.bitCount == 24 && h.compression == kRgb && h.headerSize >= kInfoHeaderSize;
}

// Such a picture read straight from the file's rows, blue, green, red, each padded to four
// bytes, the last row first unless the height is negative: what SDL's reader gives for them,
// without the surface it would first copy them into.
void DecodePlain24Bit(const uint8_t* data, const BmpHeader& h, BitmapImage& image) {
    const bool topFirst = h.height < 0;
    const int64_t rows = topFirst ? -h.height : h.height;
    const size_t rowBytes = static_cast<size_t>((h.width * 24 + 31) / 32 * 4);
    image.width = static_cast<int32_t>(h.width);
    image.height = static_cast<int32_t>(rows);
    image.pixels.resize(static_cast<size_t>(h.width * rows));
    for (int64_t y = 0; y < rows; ++y) {
        const int64_t stored = topFirst ? y : rows - 1 - y;
        BgrRowAsRgb565(data + h.dataOffset + static_cast<size_t>(stored) * rowBytes,
                       image.pixels.data() + static_cast<size_t>(y * h.width), image.width);
    }
}

bool DecodeInto(const uint8_t* data, size_t size, int64_t maxPixels, BitmapImage& image,
                std::string& error) {
    BmpHeader h;
    if (!CheckBitmap(data, size, maxPixels, h, error)) return false;
    if (IsPlain24Bit(h)) {
        DecodePlain24Bit(data, h, image);
        return true;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = stream ? SDL_LoadBMP_RW(stream, 1) : nullptr;
    if (loaded == nullptr) {
        error = std::string("not a readable bitmap: ") + SDL_GetError();
        return false;
    }
    // The 24-bit files are read as SDL gives them; any other depth is converted to XRGB first.
    if (EightBitsAChannel(*loaded->format) && loaded->format->Amask == 0) {
        const bool copied = CopyLocked(*loaded, image, error);
        SDL_FreeSurface(loaded);
        return copied;
    }
    SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(loaded);
    if (xrgb == nullptr) {
        error = std::string("cannot convert the pixels: ") + SDL_GetError();
        return false;
    }
    const bool copied = CopyLocked(*xrgb, image, error);
    SDL_FreeSurface(xrgb);
    return copied;
}

// Reads the file into fileBytes: first its size on disk and its headers are checked, so that a
// huge or hopeless file costs a few hundred bytes of reading, not its whole length.
bool ReadPictureFile(int fd, int64_t size, std::string& error) {
    if (size > kMaxFileBytes) {
        error = "too large (" + std::to_string(size) + " bytes; a picture file holds at most " +
                std::to_string(kMaxFileBytes) + ")";
        return false;
    }
    const size_t whole = static_cast<size_t>(size);
    // At most 14 + 124 = 138 bytes, which holds every header accepted by ReadHeader; a shorter
    // file is read whole here.
    const size_t head = std::min<size_t>(whole, kFileHeaderSize + kLargestHeaderSize);
    fileBytes.resize(head);
    if (!ReadDataBytes(fd, fileBytes.data(), head)) {
        error = "cannot read the file";
        return false;
    }
    if (!CheckHeaders(fileBytes.data(), head, error)) return false;
    // Growing the vector keeps the bytes already read, so the second read carries on after them.
    // For a file no longer than the first part, nothing is left to read.
    fileBytes.resize(whole);
    if (!ReadDataBytes(fd, fileBytes.data() + head, whole - head)) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

bool ReadFileAt(const std::string& path, std::string& error) {
    int64_t size = 0;
    const int fd = OpenDataFile(path, &size, &error);
    if (fd < 0) return false;
    const bool ok = ReadPictureFile(fd, size, error);
    CloseDataFile(fd);
    return ok;
}

int32_t FindLoaded(const char* name) {
    const std::string& folder = DataFolder();
    for (int32_t i = 0; i < fileBitmapCount; ++i) {
        const FileBitmap& entry = fileBitmaps[i];
        // Names are compared byte for byte, so two spellings of one file count as two pictures and
        // take two entries.
        if (entry.name == name && entry.folder == folder) return kFirstFileHandle + i;
    }
    return 0;
}

int32_t FailLoad(const char* name, const std::string& reason) {
    loadReason = reason;
    loadError = "cannot load the picture \"" + std::string(name) + "\" from the folder " +
                SystemFormOfPath(DataFolder()) + ": " + reason;
    return 0;
}

// Reads and decodes a picture not yet loaded into the next free entry.
bool LoadNew(const char* name, std::string& reason) {
    // The entry is filled in place but counts only after the increment at the end. A failure
    // before that leaves it unseen by FindLoaded and GetBitmap, and the next load uses it again.
    // The caller must have checked that there is room.
    FileBitmap& entry = fileBitmaps[fileBitmapCount];
    if (!ReadFileAt(DataPath(name), reason) ||
        !DecodeInto(fileBytes.data(), fileBytes.size(), kMaxPixels, entry.image, reason)) {
        return false;
    }
    entry.folder = DataFolder();
    entry.name = name;
    ++fileBitmapCount;
    return true;
}

}  // namespace

int32_t LoadBitmapFile(const char* utf8Name) {
    // A null name is reported as an empty one, since a std::string can't be built from null.
    if (utf8Name == nullptr || *utf8Name == '\0') return FailLoad("", "no file name");
    // Looked up before the capacity check, so pictures already loaded can still be had when the
    // table is full.
    if (const int32_t handle = FindLoaded(utf8Name)) return handle;
    if (fileBitmapCount >= kFileBitmapCapacity) return FailLoad(utf8Name, "too many pictures");
    std::string reason;
    bool loaded = false;
    try {
        loaded = LoadNew(utf8Name, reason);
    } catch (const std::bad_alloc&) {
        reason = "not enough memory";
    }
    if (!loaded) return FailLoad(utf8Name, reason);
    loadError.clear();
    loadReason.clear();
    // The count has already gone up, so the new picture is the last one: after the third load it
    // is 3 and the handle is 1 + 3 - 1 = 3.
    return kFirstFileHandle + fileBitmapCount - 1;
}

// The pointer is into the shared text, so it holds only until the next LoadBitmapFile; copy the
// text to keep it longer.
const char* BitmapLoadError() { return loadError.c_str(); }
const char* BitmapLoadReason() { return loadReason.c_str(); }

bool DecodeBitmap(const uint8_t* data, size_t size, std::string* pixelsOut, int32_t* width,
                  int32_t* height, std::string* error, int64_t maxPixels) {
    BitmapImage image;
    std::string reason;
    bool decoded = false;
    try {
        // The caller's limit can only tighten the general one, never raise it.
        decoded = DecodeInto(data, size, std::min(maxPixels, kMaxPixels), image, reason);
    } catch (const std::bad_alloc&) {
        reason = "not enough memory";
    }
    // On failure only error is written; the other outputs keep what they held. Each output may be
    // null.
    if (!decoded) {
        if (error) *error = reason;
        return false;
    }
    if (pixelsOut) {
        // The string carries raw bytes, two for each pixel in the machine's own byte order, so its
        // length is width * height * 2.
        pixelsOut->assign(reinterpret_cast<const char*>(image.pixels.data()),
                          image.pixels.size() * sizeof(uint16_t));
    }
    if (width) *width = image.width;
    if (height) *height = image.height;
    return true;
}

int32_t StoreBitmap(int32_t slot, const uint16_t* pixels, int32_t width, int32_t height) {
    if (slot < 0 || slot >= kStoredSlotCount || pixels == nullptr) return 0;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return 0;
    BitmapImage& image = storedBitmaps[slot];
    // The pixels are copied, so the caller may reuse its buffer. The copy may move the slot's
    // storage, so a pointer that GetBitmap gave for this slot earlier must be fetched again.
    image.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    image.width = width;
    image.height = height;
    // The handle of a slot is the same after every store, so this count is the only sign to a
    // holder of the handle that the picture has changed.
    ++storedVersions[static_cast<size_t>(slot)];
    return kFirstStoredHandle + slot;
}

BitmapPixels GetBitmap(int32_t bitmap) {
    const BitmapImage* image = nullptr;
    if (bitmap >= kFirstFileHandle && bitmap < kFirstFileHandle + fileBitmapCount) {
        image = &fileBitmaps[bitmap - kFirstFileHandle].image;
    } else if (bitmap >= kFirstStoredHandle && bitmap < kFirstStoredHandle + kStoredSlotCount) {
        image = &storedBitmaps[bitmap - kFirstStoredHandle];
    }
    // An unknown handle, 0 included, and a slot never stored into both give an empty result.
    if (image == nullptr || image->width == 0) return {};
    // The pixels are lent, not copied: those of a file stay for the whole run, those of a slot
    // until the next store into it.
    return BitmapPixels{image->width, image->height, image->pixels.data()};
}

uint64_t BitmapVersion(int32_t bitmap) {
    if (bitmap >= kFirstStoredHandle && bitmap < kFirstStoredHandle + kStoredSlotCount) {
        // A slot starts at 0 and its first store makes it 1, so a version of 0 here means that
        // nothing has been stored yet.
        return storedVersions[static_cast<size_t>(bitmap - kFirstStoredHandle)];
    }
    return 0;  // a picture read from a file keeps its pixels for the whole run
}
