// The display: a 640 x 480 RGB565 back buffer and a fixed table of surfaces with their rows'
// runs of opaque pixels, so a keyed blit copies whole runs instead of testing every pixel.
// Sprites are drawn a frame at a time from strips of frames, the same few column windows of a
// surface again and again; the first keyed blit of a window lists its runs, cut at the window's
// edges, in one flat list, so that later blits of the window copy straight through it instead
// of walking every row's runs past those of the other frames.

#include "render/display.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/bitmap.h"

namespace {

constexpr int32_t kSurfaceCapacity = 128;
constexpr uint16_t kKeyColour = kBlackPixel;

// A horizontal stretch of opaque pixels in one row: columns [begin, end).
struct Run {
    int32_t begin;
    int32_t end;
};

// A run inside a window: `count` pixels starting `column` pixels right of the window's left
// edge, whose first pixel is `from` pixels into the surface's pixels and lands `to` pixels
// into the back buffer from where the window's top left pixel lands.
struct Stretch {
    int32_t to;
    int32_t from;
    int16_t column;
    int16_t count;
};

// Columns [left, left + width) of every row of a surface, listed as stretches in the shared
// lists below: row y's stretches start at rowStarts[rowStart + y] and end where the next
// row's start.
struct Window {
    int32_t left;
    int32_t width;
    int32_t rowStart;
};

// Frames of the widest strip, plus the score's wider pieces of the digit strip.
constexpr int32_t kWindowsPerSurface = 16;
// Room for every window of a stage's pictures several times over; when the lists are full they
// are emptied and windows are listed afresh as they are drawn.
constexpr int32_t kStretchCapacity = 1 << 15;
constexpr int32_t kRowStartCapacity = 1 << 15;
// A window's stretches keep their offsets in 32 bits and their columns in 16.
static_assert(kMaxPictureSide <= INT16_MAX);
static_assert(int64_t{kMaxPictureSide} * kScreenWidth <= INT32_MAX);
static_assert(int64_t{kMaxPictureSide} * kMaxPictureSide <= INT32_MAX);

// A surface: its pixels, their runs and its listed windows. A freed entry keeps them all.
struct Entry {
    bool inUse = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t lastBitmap = 0;  // the bitmap this entry was last made from, 0 = none
    uint64_t lastVersion = 0;  // that bitmap's version when its pixels were last copied or compared
    std::vector<uint16_t> pixels;
    std::vector<Run> runs;             // every row's runs, row after row
    std::vector<int32_t> rowFirstRun;  // height + 1 entries; row y owns [rowFirstRun[y], [y + 1])
    std::array<Window, kWindowsPerSurface> windows{};
    int32_t windowCount = 0;
};

alignas(64) std::array<uint16_t, kScreenWidth * kScreenHeight> backBuffer{};
std::array<Entry, kSurfaceCapacity> surfaces;
std::array<Stretch, kStretchCapacity> stretches;
std::array<int32_t, kRowStartCapacity> rowStarts;  // each a window row's first stretch
int32_t stretchCount = 0;
int32_t rowStartCount = 0;
bool countingPixels = false;
int64_t pixelsCounted = 0;

// Handles are table index + 1, so that 0 stays none.
Entry* FindSurface(Surface surface) {
    const int32_t handle = static_cast<int32_t>(surface);
    if (handle < 1 || handle > kSurfaceCapacity) return nullptr;
    Entry& entry = surfaces[handle - 1];
    return entry.inUse ? &entry : nullptr;
}

void RecordRuns(Entry& surface) {
    surface.runs.clear();
    surface.rowFirstRun.clear();
    for (int32_t y = 0; y < surface.height; ++y) {
        surface.rowFirstRun.push_back(static_cast<int32_t>(surface.runs.size()));
        const uint16_t* row = surface.pixels.data() + static_cast<size_t>(y) * surface.width;
        int32_t x = 0;
        while (x < surface.width) {
            while (x < surface.width && row[x] == kKeyColour) ++x;
            const int32_t begin = x;
            while (x < surface.width && row[x] != kKeyColour) ++x;
            if (x > begin) surface.runs.push_back({begin, x});
        }
    }
    surface.rowFirstRun.push_back(static_cast<int32_t>(surface.runs.size()));
}

// A blit rectangle after clipping, in 64 bits so no input can overflow on the way.
struct ClippedBlit {
    int64_t dx, dy, w, h, sx, sy;
};

// Cuts [start, start + length) to [0, limit) on one axis, moving the other image's position
// along with any cut at the start.
void ClipAxis(int64_t& start, int64_t& length, int64_t& partner, int64_t limit) {
    if (start < 0) {
        length += start;
        partner -= start;
        start = 0;
    }
    length = std::min(length, limit - start);
}

// False when nothing of the rectangle is left.
bool ClipToSurface(ClippedBlit& b, const Entry& source) {
    if (b.w <= 0 || b.h <= 0) return false;
    ClipAxis(b.sx, b.w, b.dx, source.width);
    ClipAxis(b.sy, b.h, b.dy, source.height);
    return b.w > 0 && b.h > 0;
}

bool ClipToScreen(ClippedBlit& b) {
    ClipAxis(b.dx, b.w, b.sx, kScreenWidth);
    ClipAxis(b.dy, b.h, b.sy, kScreenHeight);
    return b.w > 0 && b.h > 0;
}

void CopyOpaque(const ClippedBlit& b, const Entry& source) {
    const size_t rowBytes = static_cast<size_t>(b.w) * sizeof(uint16_t);
    for (int64_t row = 0; row < b.h; ++row) {
        const uint16_t* from = source.pixels.data() + (b.sy + row) * source.width + b.sx;
        uint16_t* to = backBuffer.data() + (b.dy + row) * kScreenWidth + b.dx;
        std::memcpy(to, from, rowBytes);
    }
}

// Calls part(begin, end) for the part inside columns [left, right) of each of row y's runs,
// left to right. Stops, returning false, when part returns false.
template <typename Part>
bool ForEachRunPart(const Entry& surface, int64_t y, int64_t left, int64_t right, Part part) {
    const int32_t lastRun = surface.rowFirstRun[static_cast<size_t>(y + 1)];
    for (int32_t i = surface.rowFirstRun[static_cast<size_t>(y)]; i < lastRun; ++i) {
        const Run& run = surface.runs[i];
        if (run.end <= left) continue;
        if (run.begin >= right) break;
        if (!part(std::max<int64_t>(run.begin, left), std::min<int64_t>(run.end, right))) {
            return false;
        }
    }
    return true;
}

// Calls visit(to, from, count) for every stretch of opaque source pixels inside the clipped
// rectangle, with the back buffer and source positions of its first pixel.
template <typename Visit>
void ForEachOpaqueStretch(const ClippedBlit& b, const Entry& source, Visit visit) {
    const int64_t left = b.sx;
    const int64_t right = b.sx + b.w;
    for (int64_t row = 0; row < b.h; ++row) {
        const int64_t sourceRow = b.sy + row;
        const uint16_t* from = source.pixels.data() + sourceRow * source.width;
        uint16_t* to = backBuffer.data() + (b.dy + row) * kScreenWidth + b.dx;
        ForEachRunPart(source, sourceRow, left, right, [&](int64_t begin, int64_t end) {
            visit(to + (begin - left), from + begin, end - begin);
            return true;
        });
    }
}

// Moves exactly N pixels; with N fixed the compiler emits plain loads and stores.
template <size_t N>
void MovePixels(uint16_t* to, const uint16_t* from) {
    std::memcpy(to, from, N * sizeof(uint16_t));
}

// Copies a run of pixels. Most runs of the sprites are short, so those are copied inline by two
// moves of a fixed size that overlap in the middle, instead of through a call to memcpy.
inline void CopyRun(uint16_t* to, const uint16_t* from, size_t count) {
    constexpr size_t kInlineLimit = 32;
    if (count >= kInlineLimit) {
        std::memcpy(to, from, count * sizeof(uint16_t));
    } else if (count >= 16) {
        MovePixels<16>(to, from);
        MovePixels<16>(to + count - 16, from + count - 16);
    } else if (count >= 8) {
        MovePixels<8>(to, from);
        MovePixels<8>(to + count - 8, from + count - 8);
    } else if (count >= 4) {
        MovePixels<4>(to, from);
        MovePixels<4>(to + count - 4, from + count - 4);
    } else if (count >= 2) {
        MovePixels<2>(to, from);
        MovePixels<2>(to + count - 2, from + count - 2);
    } else {
        to[0] = from[0];
    }
}

void CopyKeyed(const ClippedBlit& b, const Entry& source) {
    ForEachOpaqueStretch(b, source, [](uint16_t* to, const uint16_t* from, int64_t count) {
        CopyRun(to, from, static_cast<size_t>(count));
    });
}

void ForgetAllWindows() {
    for (Entry& surface : surfaces) surface.windowCount = 0;
    stretchCount = 0;
    rowStartCount = 0;
}

// Lists the window's stretches at the end of the shared lists; false when they have no room.
bool ListWindow(const Entry& surface, int32_t left, int32_t width, Window* window) {
    const int32_t right = left + width;
    if (rowStartCount + surface.height + 1 > kRowStartCapacity) return false;
    const int32_t firstStretch = stretchCount;
    int32_t count = stretchCount;
    window->left = left;
    window->width = width;
    window->rowStart = rowStartCount;
    for (int32_t y = 0; y < surface.height; ++y) {
        rowStarts[rowStartCount + y] = count;
        const bool listed = ForEachRunPart(surface, y, left, right, [&](int64_t begin, int64_t end) {
            if (count == kStretchCapacity) return false;
            const int32_t column = static_cast<int32_t>(begin - left);
            const int32_t from = y * surface.width + static_cast<int32_t>(begin);
            stretches[count++] = Stretch{y * kScreenWidth + column, from,
                                         static_cast<int16_t>(column),
                                         static_cast<int16_t>(end - begin)};
            return true;
        });
        if (!listed) {
            stretchCount = firstStretch;
            return false;
        }
    }
    rowStarts[rowStartCount + surface.height] = count;
    rowStartCount += surface.height + 1;
    stretchCount = count;
    return true;
}

const Window* FindListedWindow(const Entry& surface, int64_t left, int64_t width) {
    for (int32_t i = 0; i < surface.windowCount; ++i) {
        const Window& window = surface.windows[i];
        if (window.left == left && window.width == width) return &window;
    }
    return nullptr;
}

// The window of these columns, listed now when it has not been drawn before; null when the
// surface has no room for another window or the window does not fit in the lists at all.
const Window* FindWindow(Entry& surface, int64_t left, int64_t width) {
    if (const Window* listed = FindListedWindow(surface, left, width)) return listed;
    if (surface.windowCount == kWindowsPerSurface) return nullptr;
    Window& window = surface.windows[surface.windowCount];
    const int32_t l = static_cast<int32_t>(left);
    const int32_t w = static_cast<int32_t>(width);
    if (!ListWindow(surface, l, w, &window)) {
        ForgetAllWindows();
        if (!ListWindow(surface, l, w, &surface.windows[0])) return nullptr;
    }
    return &surface.windows[surface.windowCount++];
}

// A keyed blit through a window: the stretches of its rows one after another. `left` and
// `right` are the columns of the window left after cutting at the screen's edges.
void CopyWindow(const ClippedBlit& b, const Window& window, const Entry& source) {
    const int32_t* rows = rowStarts.data() + window.rowStart;
    const Stretch* first = stretches.data() + rows[b.sy];
    const Stretch* last = stretches.data() + rows[b.sy + b.h];
    const uint16_t* from = source.pixels.data();
    // Where the window's top left pixel would land; rows outside the blit are never visited, so
    // no position outside the back buffer is formed.
    const int64_t origin = (b.dy - b.sy) * kScreenWidth + b.dx - (b.sx - window.left);
    uint16_t* const to = backBuffer.data();
    const int32_t left = static_cast<int32_t>(b.sx - window.left);
    const int32_t right = static_cast<int32_t>(left + b.w);
    if (left == 0 && right == window.width) {
        for (const Stretch* s = first; s != last; ++s) {
            CopyRun(to + (origin + s->to), from + s->from, static_cast<size_t>(s->count));
        }
        return;
    }
    for (const Stretch* s = first; s != last; ++s) {
        const int32_t begin = std::max<int32_t>(s->column, left);
        const int32_t end = std::min<int32_t>(s->column + s->count, right);
        if (end <= begin) continue;
        const int32_t cut = begin - s->column;
        CopyRun(to + (origin + s->to + cut), from + (s->from + cut),
                static_cast<size_t>(end - begin));
    }
}

// The pixels a clipped blit writes: the whole rectangle opaque, only the opaque ones keyed.
int64_t PixelsWritten(const ClippedBlit& b, const Entry& source, BlitKeying keying) {
    if (keying == BlitKeying::Opaque) return b.w * b.h;
    int64_t pixels = 0;
    ForEachOpaqueStretch(b, source, [&pixels](uint16_t*, const uint16_t*, int64_t count) {
        pixels += count;
    });
    return pixels;
}

// Clearing the back buffer is the largest single write of a frame. The first row is filled pixel
// by pixel, then the filled rows are copied down, up to eight rows a copy: block copies are fast
// in every build (a single instruction in WebAssembly), where a whole-buffer fill of 16-bit
// pixels is not (emscripten's C library fills wide characters one at a time).
constexpr size_t kClearCopyPixels = size_t{8} * kScreenWidth;

void FillPixels(uint16_t* pixels, size_t count, uint16_t colour) {
    size_t filled = std::min<size_t>(count, kScreenWidth);
    std::fill_n(pixels, filled, colour);
    while (filled < count) {
        const size_t copied = std::min({filled, kClearCopyPixels, count - filled});
        std::memcpy(pixels + filled, pixels, copied * sizeof(uint16_t));
        filled += copied;
    }
}

// The free entry for a new surface of the bitmap: preferably one that held the same bitmap
// before, whose buffers fit it exactly; else one never used yet, so that a picture seen for the
// first time does not take the buffers another picture will want back; else the one with the
// smallest pixel buffer that is big enough; else the one with the largest. So pictures made
// again and again during play (every smoke after the last one went, every text shown) find
// buffers that fit, and the table stops allocating once each picture has had its turn. -1 when
// the table is full.
int32_t ChooseFreeEntry(int32_t bitmap, size_t count) {
    int32_t fitting = -1;
    int32_t largest = -1;
    int32_t unused = -1;
    for (int32_t i = 0; i < kSurfaceCapacity; ++i) {
        const Entry& surface = surfaces[i];
        if (surface.inUse) continue;
        if (surface.lastBitmap == bitmap) return i;
        if (surface.lastBitmap == 0 && unused < 0) unused = i;
        const size_t capacity = surface.pixels.capacity();
        if (capacity >= count && (fitting < 0 || capacity < surfaces[fitting].pixels.capacity())) {
            fitting = i;
        }
        if (largest < 0 || capacity > surfaces[largest].pixels.capacity()) largest = i;
    }
    if (unused >= 0) return unused;
    return fitting >= 0 ? fitting : largest;
}

// --- A surface made once ---
// A picture is made into a surface again and again: every spawn of a kind whose last entity
// went, every trial tick of the autopilot's look-ahead. A freed entry keeps its pixels, runs
// and listed windows, so when it is chosen again for the very picture it held (the same bitmap
// and size, unchanged since, or stored again with the same pixels: a bitmap of the text
// canvas's capture may since hold another text), all of that is taken as it is instead of
// being copied and worked out afresh.

bool HoldsPicture(Entry& surface, int32_t bitmap, const BitmapPixels& image, uint64_t version) {
    if (surface.lastBitmap != bitmap || surface.width != image.width ||
        surface.height != image.height) {
        return false;
    }
    if (surface.lastVersion == version) return true;
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (surface.pixels.size() != count ||
        std::memcmp(surface.pixels.data(), image.pixels, count * sizeof(uint16_t)) != 0) {
        return false;
    }
    surface.lastVersion = version;
    return true;
}

// Copies the picture into the entry and records its runs; its old windows no longer apply.
void FillSurface(Entry& surface, int32_t bitmap, const BitmapPixels& image, uint64_t version) {
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    surface.pixels.assign(image.pixels, image.pixels + count);
    surface.width = image.width;
    surface.height = image.height;
    surface.windowCount = 0;
    surface.lastBitmap = bitmap;
    surface.lastVersion = version;
    RecordRuns(surface);
}

}  // namespace

Surface MakeSurface(int32_t bitmap) {
    const BitmapPixels image = GetBitmap(bitmap);
    if (image.width <= 0 || image.height <= 0 || image.pixels == nullptr) return Surface::None;
    const size_t count = static_cast<size_t>(image.width) * image.height;
    const int32_t i = ChooseFreeEntry(bitmap, count);
    if (i < 0) return Surface::None;
    Entry& surface = surfaces[i];
    const uint64_t version = BitmapVersion(bitmap);
    if (!HoldsPicture(surface, bitmap, image, version)) {
        FillSurface(surface, bitmap, image, version);
    }
    surface.inUse = true;
    return static_cast<Surface>(i + 1);
}

void FreeSurface(Surface surface) {
    // The entry keeps its pixels, runs and windows for the next surface of the same picture,
    // and its buffers' capacity for any other.
    if (Entry* found = FindSurface(surface)) found->inUse = false;
}

void FreeAllSurfaces() {
    for (Entry& surface : surfaces) surface.inUse = false;
    ForgetAllWindows();
}

int32_t SurfaceWidth(Surface surface) {
    const Entry* found = FindSurface(surface);
    return found ? found->width : 0;
}

int32_t SurfaceHeight(Surface surface) {
    const Entry* found = FindSurface(surface);
    return found ? found->height : 0;
}

void Blit(Surface surface, SurfaceRect from, ScreenPoint to, BlitKeying keying) {
    Entry* source = FindSurface(surface);
    if (source == nullptr) return;
    ClippedBlit b{to.x, to.y, from.w, from.h, from.x, from.y};
    if (!ClipToSurface(b, *source)) return;
    // The surface's columns before the screen's edges cut them: a keyed blit goes through the
    // window of these columns, whoever cuts it.
    const int64_t surfaceLeft = b.sx;
    const int64_t surfaceWidth = b.w;
    if (!ClipToScreen(b)) return;
    if (countingPixels) pixelsCounted += PixelsWritten(b, *source, keying);
    if (keying == BlitKeying::Opaque) {
        CopyOpaque(b, *source);
        return;
    }
    if (const Window* window = FindWindow(*source, surfaceLeft, surfaceWidth)) {
        CopyWindow(b, *window, *source);
    } else {
        CopyKeyed(b, *source);
    }
}

void ClearBackBuffer(uint16_t pixel) { FillPixels(backBuffer.data(), backBuffer.size(), pixel); }

void Flip(FramePresenter present) {
    if (present) present(backBuffer.data());
}

const uint16_t* BackBuffer() { return backBuffer.data(); }

void CountBlitPixels(bool on) {
    countingPixels = on;
    if (on) pixelsCounted = 0;
}

int64_t BlitPixelsCounted() { return pixelsCounted; }
