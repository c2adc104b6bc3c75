// The display: a 640 x 480 RGB565 back buffer and a fixed table of surfaces with their rows'
// runs of opaque pixels, so a keyed blit copies whole runs instead of testing every pixel.

#include "platform/display.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/bitmap.h"
#include "platform/sdl_internal.h"

namespace {

// Builds frames by copying rectangles from surfaces into one back buffer, which ddFlip hands to
// the presenter. ddCreateSurfaceFromBitmap copies a bitmap into a free slot and RecordRuns indexes
// its non-zero pixels. Both blit functions go through Blit, which logs the request, clips it, then
// copies whole rows or only the indexed runs. ddInit picks the presenter and blackens the buffer;
// ddQuit drops the presenter and frees every slot.
constexpr int32_t kBackBufferSurface = 0;
constexpr int32_t kSurfaceCapacity = 128;
// Once full, the log ignores further blits until ddClearBlitLog resets the count.
constexpr int32_t kBlitLogCapacity = 16384;
constexpr int32_t kNoLabel = -1;
constexpr int32_t kOfferedBitDepth = 16;
// Compared with the stored 16-bit pixel, so any colour that reduces to 0 is transparent in a keyed
// blit.
constexpr uint16_t kKeyColour = 0;

// A horizontal stretch of opaque pixels in one row: columns [begin, end).
struct Run {
    int32_t begin;
    int32_t end;
};

struct Surface {
    bool inUse = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t label = kNoLabel;
    std::vector<uint16_t> pixels;
    std::vector<Run> runs;             // every row's runs, row after row
    std::vector<int32_t> rowFirstRun;  // height + 1 entries; row y owns [rowFirstRun[y], [y + 1])
};

std::array<uint16_t, kScreenWidth * kScreenHeight> backBuffer{};
std::array<Surface, kSurfaceCapacity> surfaces;
std::array<BlitRecord, kBlitLogCapacity> blitLog;
int32_t blitLogCount = 0;
bool blitLogEnabled = false;
FramePresenter presenter = nullptr;

// Handles are table index + 1, so 0 stays the back buffer.
Surface* FindSurface(int32_t handle) {
    // A released handle finds nothing until its slot is filled again; the same number then names
    // the new surface.
    if (handle < 1 || handle > kSurfaceCapacity) return nullptr;
    Surface& surface = surfaces[handle - 1];
    return surface.inUse ? &surface : nullptr;
}

// Alternates between skipping key pixels and measuring opaque ones. A row 0 0 5 5 0 7 gives the
// runs [2, 4) and [5, 6).
void RecordRuns(Surface& surface) {
    surface.runs.clear();
    surface.rowFirstRun.clear();
    for (int32_t y = 0; y < surface.height; ++y) {
        // Stored before the row's own runs are added, so a fully transparent row shares its index
        // with the next row and owns an empty range.
        surface.rowFirstRun.push_back(static_cast<int32_t>(surface.runs.size()));
        const uint16_t* row = surface.pixels.data() + static_cast<size_t>(y) * surface.width;
        int32_t x = 0;
        while (x < surface.width) {
            while (x < surface.width && row[x] == kKeyColour) ++x;
            const int32_t begin = x;
            while (x < surface.width && row[x] != kKeyColour) ++x;
            // Key pixels at the row's end leave begin and x both at the width, which must not
            // become an empty run.
            if (x > begin) surface.runs.push_back({begin, x});
        }
    }
    // The closing entry lets CopyKeyed read the end of the last row's range like any other.
    surface.rowFirstRun.push_back(static_cast<int32_t>(surface.runs.size()));
}

// Called before checks and clipping, so the log holds the rectangle as requested, even for blits
// that draw nothing. An unknown surface is logged as kNoLabel.
void LogBlit(const Surface* source, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
             int32_t sy, int32_t key) {
    if (!blitLogEnabled || blitLogCount >= kBlitLogCapacity) return;
    const int32_t label = source ? source->label : kNoLabel;
    blitLog[blitLogCount++] = BlitRecord{label, dx, dy, w, h, sx, sy, key};
}

// A blit rectangle after clipping, in 64 bits so no input can overflow on the way.
struct ClippedBlit {
    int64_t dx, dy, w, h, sx, sy;
};

// Cuts [start, start + length) to [0, limit) on one axis, moving the other image's position
// along with any cut at the start.
void ClipAxis(int64_t& start, int64_t& length, int64_t& partner, int64_t limit) {
    // With start -10, length 50 and partner 100, the cut leaves start 0, length 40 and partner
    // 110.
    if (start < 0) {
        length += start;
        partner -= start;
        start = 0;
    }
    // Goes to zero or below when start lies at or past the limit; ClipBlit tests for that
    // afterwards.
    length = std::min(length, limit - start);
}

// False when nothing of the rectangle is left.
bool ClipBlit(ClippedBlit& b, const Surface& source, int64_t destW, int64_t destH) {
    if (b.w <= 0 || b.h <= 0 || destW <= 0 || destH <= 0) return false;
    // Source first, then destination. For a source 32 wide with sx -4, w 40 and dx -10, this pass
    // gives sx 0, w 32, dx -6; the destination pass then gives dx 0, w 26, sx 6. The second pass
    // moves sx only by what it takes off w, so the source range stays inside the image.
    ClipAxis(b.sx, b.w, b.dx, source.width);
    ClipAxis(b.sy, b.h, b.dy, source.height);
    if (b.w <= 0 || b.h <= 0) return false;
    ClipAxis(b.dx, b.w, b.sx, destW);
    ClipAxis(b.dy, b.h, b.sy, destH);
    return b.w > 0 && b.h > 0;
}

void CopyOpaque(const ClippedBlit& b, const Surface& source) {
    const size_t rowBytes = static_cast<size_t>(b.w) * sizeof(uint16_t);
    for (int64_t row = 0; row < b.h; ++row) {
        const uint16_t* from = source.pixels.data() + (b.sy + row) * source.width + b.sx;
        uint16_t* to = backBuffer.data() + (b.dy + row) * kScreenWidth + b.dx;
        std::memcpy(to, from, rowBytes);
    }
}

// Runs are in source columns, so each is trimmed to [left, right) and shifted by left. With left
// 10 and right 20, the run [5, 12) copies two pixels to the start of the destination span.
void CopyKeyed(const ClippedBlit& b, const Surface& source) {
    const int64_t left = b.sx;
    const int64_t right = b.sx + b.w;
    for (int64_t row = 0; row < b.h; ++row) {
        const int64_t sourceRow = b.sy + row;
        const uint16_t* from = source.pixels.data() + sourceRow * source.width;
        uint16_t* to = backBuffer.data() + (b.dy + row) * kScreenWidth + b.dx;
        const int32_t lastRun = source.rowFirstRun[sourceRow + 1];
        for (int32_t i = source.rowFirstRun[sourceRow]; i < lastRun; ++i) {
            const Run& run = source.runs[i];
            if (run.end <= left) continue;
            // A row's runs are stored left to right, so none after this one can reach the
            // rectangle.
            if (run.begin >= right) break;
            const int64_t begin = std::max<int64_t>(run.begin, left);
            const int64_t end = std::min<int64_t>(run.end, right);
            const size_t bytes = static_cast<size_t>(end - begin) * sizeof(uint16_t);
            std::memcpy(to + (begin - left), from + begin, bytes);
        }
    }
}

int32_t Blit(int32_t dest, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t destW,
             int32_t destH, int32_t surface, int32_t sx, int32_t sy, int32_t key) {
    const Surface* source = FindSurface(surface);
    LogBlit(source, dx, dy, w, h, sx, sy, key);
    if (dest != kBackBufferSurface || source == nullptr) return 0;
    ClippedBlit b{dx, dy, w, h, sx, sy};
    // The caller's destination size can narrow the drawing area but not widen it past the back
    // buffer, which keeps the copies inside its rows.
    const int64_t clipW = std::min<int64_t>(destW, kScreenWidth);
    const int64_t clipH = std::min<int64_t>(destH, kScreenHeight);
    // A rectangle clipped away entirely still counts as success; 0 is for a wrong destination or
    // an unknown surface.
    if (!ClipBlit(b, *source, clipW, clipH)) return 1;
    // Key is only a switch: any non-zero value skips kKeyColour pixels, whatever the value.
    if (key != 0) {
        CopyKeyed(b, *source);
    } else {
        CopyOpaque(b, *source);
    }
    return 1;
}

void ReleaseAllSurfaces() {
    for (Surface& surface : surfaces) surface.inUse = false;
}

}  // namespace

int32_t ddSetBitDepth(int32_t bits) { return bits == kOfferedBitDepth ? 1 : 0; }

int32_t ddInit(int32_t window, int32_t width, int32_t height, int32_t /*flags*/) {
    if (width != kScreenWidth || height != kScreenHeight) return 0;
    FramePresenter windowPresenter = nullptr;
    if (window != 0) {
        windowPresenter = WindowFramePresenter(window);
        // Returns before anything is changed, so a failed call keeps the earlier presenter and
        // picture.
        if (windowPresenter == nullptr) return 0;
    }
    presenter = windowPresenter;
    backBuffer.fill(0);
    return 1;
}

// Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFF8040 gives 31, 32 and 8, packed as
// 0xFC08.
int32_t ddColor(int32_t rgb) {
    const uint32_t r = (static_cast<uint32_t>(rgb) >> 16) & 0xFF;
    const uint32_t g = (static_cast<uint32_t>(rgb) >> 8) & 0xFF;
    const uint32_t b = static_cast<uint32_t>(rgb) & 0xFF;
    return static_cast<int32_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

int32_t ddClear(int32_t surface, int32_t colour) {
    if (surface != kBackBufferSurface) return 0;
    backBuffer.fill(static_cast<uint16_t>(colour));
    return 1;
}

int32_t ddFlip() {
    // With no presenter, as after ddInit with window 0, the frame is simply not shown and the call
    // still succeeds.
    if (presenter) presenter(backBuffer.data());
    return 1;
}

int32_t ddCreateSurfaceFromBitmap(int32_t bitmap) {
    const BitmapPixels image = GetBitmap(bitmap);
    if (image.width <= 0 || image.height <= 0 || image.pixels == nullptr) return 0;
    for (int32_t i = 0; i < kSurfaceCapacity; ++i) {
        Surface& surface = surfaces[i];
        if (surface.inUse) continue;
        const size_t count = static_cast<size_t>(image.width) * image.height;
        surface.pixels.assign(image.pixels, image.pixels + count);
        surface.width = image.width;
        surface.height = image.height;
        // A reused slot would otherwise carry its previous surface's label into the blit log.
        surface.label = kNoLabel;
        RecordRuns(surface);
        // Set last, so the slot is not findable until its pixels and runs are complete.
        surface.inUse = true;
        return i + 1;
    }
    return 0;
}

int32_t ddGetWidth(int32_t surface) {
    if (surface == kBackBufferSurface) return kScreenWidth;
    const Surface* found = FindSurface(surface);
    return found ? found->width : 0;
}

int32_t ddGetHeight(int32_t surface) {
    if (surface == kBackBufferSurface) return kScreenHeight;
    const Surface* found = FindSurface(surface);
    return found ? found->height : 0;
}

int32_t ddReleaseSurface(int32_t surface) {
    Surface* found = FindSurface(surface);
    if (found == nullptr) return 0;
    found->inUse = false;  // the buffers keep their capacity for the next surface
    return 1;
}

int32_t ddSafeBltFast(int32_t dest, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t destW,
                      int32_t destH, int32_t surface, int32_t sx, int32_t sy, int32_t /*unused1*/,
                      int32_t /*unused2*/, int32_t key) {
    return Blit(dest, dx, dy, w, h, destW, destH, surface, sx, sy, key);
}

int32_t ddSafeBitBlt(int32_t dest, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t destW,
                     int32_t destH, int32_t surface, int32_t sx, int32_t sy, int32_t /*unused1*/,
                     int32_t /*unused2*/, int32_t key) {
    return Blit(dest, dx, dy, w, h, destW, destH, surface, sx, sy, key);
}

int32_t ddQuit() {
    presenter = nullptr;
    ReleaseAllSurfaces();
    return 1;
}

const uint16_t* ddBackBuffer() { return backBuffer.data(); }

void ddSetSurfaceLabel(int32_t surface, int32_t label) {
    Surface* found = FindSurface(surface);
    if (found) found->label = label;
}

void ddEnableBlitLog(bool enabled) { blitLogEnabled = enabled; }
void ddClearBlitLog() { blitLogCount = 0; }
int32_t ddBlitLogCount() { return blitLogCount; }
// Only the first ddBlitLogCount entries are current; clearing resets the count and leaves old
// records in place.
const BlitRecord* ddBlitLog() { return blitLog.data(); }

// Replaces whatever ddInit chose, until the next successful ddInit or ddQuit; null turns
// presenting off.
void ddSetPresenter(FramePresenter newPresenter) { presenter = newPresenter; }
