#include "raster.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kSolidAlpha = 128;  // half coverage and more becomes solid
constexpr int kBmpFileHeader = 14;
constexpr int kBmpInfoHeader = 40;
constexpr int kBmpBitsPerPixel = 24;

// Writes the low byte first, the order BMP fields need whatever the host's own byte order.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

uint32_t Channel(double v) {
    // Adds a half to round to nearest, so 0.5 becomes 128. The limits are applied before the cast
    // because converting an out-of-range double is undefined.
    const double scaled = v * 255.0 + 0.5;
    return scaled <= 0.0 ? 0u : scaled >= 255.0 ? 255u : static_cast<uint32_t>(scaled);
}

// Un-premultiplies a cairo ARGB32 pixel into opaque 0xFFRRGGBB.
uint32_t Unpremultiply(uint32_t p) {
    // Alpha must not be zero, as it is the divisor; callers check it first. Adding a / 2 rounds to
    // nearest: a channel of 64 at alpha 128 gives 16384 / 128 = 128.
    const uint32_t a = p >> 24;
    const auto un = [a](uint32_t c) { return std::min<uint32_t>(255u, (c * 255u + a / 2) / a); };
    return 0xFF000000u | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) |
           un(p & 0xFF);
}

}  // namespace

bool TooDark(uint32_t rgb) {
    constexpr uint32_t kMinRed = 16;
    constexpr uint32_t kMinGreen = 8;
    constexpr uint32_t kMinBlue = 16;
    // RGB565 drops the low three bits of red and blue and the low two of green, so each limit is
    // two steps of its channel. All three must fall short: 0x0F070F is too dark, 0x100000 is not.
    return ((rgb >> 16) & 0xFF) < kMinRed && ((rgb >> 8) & 0xFF) < kMinGreen &&
           (rgb & 0xFF) < kMinBlue;
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    // Cairo reports failure through the surface's status, not a null pointer. The surface is
    // already held by its smart pointer, so throwing here still releases it.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " surface");
    }
}

ContextPtr Canvas::Context() const { return ContextPtr(cairo_create(surface_.get())); }

uint32_t* Canvas::Row(int y) const {
    uint8_t* data = cairo_image_surface_get_data(surface_.get());
    // The stride is in bytes and may include padding, so the offset is added before the cast to
    // 32-bit pixels.
    return reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(surface_.get()));
}

void Canvas::MakeCrisp(Rgb lift) {
    cairo_surface_flush(surface_.get());
    // This colour is not put through TooDark itself, so the caller has to pass one bright enough
    // to stay visible.
    const uint32_t lifted = 0xFF000000u | Channel(lift.r) << 16 | Channel(lift.g) << 8 |
                            Channel(lift.b);
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = Row(y);
        for (int x = 0; x < width_; ++x) {
            // Alpha 127 is cleared and 128 is kept. This also guarantees a non-zero alpha for
            // Unpremultiply below.
            if (static_cast<int>(row[x] >> 24) < kSolidAlpha) {
                row[x] = 0;
                continue;
            }
            row[x] = Unpremultiply(row[x]);
            // Tested after un-premultiplying, because a premultiplied value looks darker than the
            // colour it stands for.
            if (TooDark(row[x] & 0xFFFFFF)) row[x] = lifted;
        }
    }
    cairo_surface_mark_dirty(surface_.get());
}

void Canvas::FlattenOverBlack() {
    cairo_surface_flush(surface_.get());
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = Row(y);
        // White at alpha 128 is stored as 128 in each channel, so setting alpha alone gives the
        // right mid grey.
        for (int x = 0; x < width_; ++x) row[x] |= 0xFF000000u;  // premultiplied over black
    }
    cairo_surface_mark_dirty(surface_.get());
}

uint32_t Canvas::PixelRgb(int x, int y) const {
    cairo_surface_flush(surface_.get());
    const uint32_t p = Row(y)[x];
    // The zero test keeps Unpremultiply from dividing by zero.
    return (p >> 24) == 0 ? 0u : Unpremultiply(p) & 0xFFFFFF;
}

int Canvas::PixelAlpha(int x, int y) const {
    cairo_surface_flush(surface_.get());
    return static_cast<int>(Row(y)[x] >> 24);
}

void Canvas::WriteBmp(const std::string& path) const {
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored as
    // 16.
    const uint32_t rowBytes = (width_ * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * height_;
    const uint32_t offset = kBmpFileHeader + kBmpInfoHeader;
    std::vector<uint8_t> out;
    out.reserve(offset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, kBmpInfoHeader);
    Put32(out, width_);
    Put32(out, height_);  // positive: rows stored bottom-up
    Put16(out, 1);
    Put16(out, kBmpBitsPerPixel);
    Put32(out, 0);  // uncompressed
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            // Alpha is lost here: a partly covered pixel would be written at full colour, so
            // settle coverage with MakeCrisp or FlattenOverBlack first.
            const uint32_t rgb = PixelRgb(x, y);
            // BMP stores blue, green, red.
            out.push_back(rgb & 0xFF);
            out.push_back((rgb >> 8) & 0xFF);
            out.push_back((rgb >> 16) & 0xFF);
        }
        for (uint32_t pad = width_ * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

void Canvas::WritePng(const std::string& path) const {
    if (cairo_surface_write_to_png(surface_.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}
