#include "icons.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "paint.h"
#include "raster.h"

namespace {

// Every size the icon is drawn at. Those in recipes/icon.txt are placed pixel by pixel: a
// vector angel that small is a blur of outline; the rest are drawn.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// The angel's wings-up frame, in her sprite's frame: the square about the box her ink covers
// (x 23 to 93, y 17 to 88).
constexpr int kPose = 0;
constexpr double kBodyX = 58.0;  // the middle of that box
constexpr double kBodyY = 52.5;
constexpr double kBodySide = 71.0;
constexpr double kMargin = 0.03;  // of the icon's side, each way

// On a home screen the picture sits well inside its tile: phones round or cut its corners.
constexpr double kWebMargin = 0.12;
struct WebIcon {
    const char* file;
    int size;
};
constexpr WebIcon kWebIcons[] = {{"icon-192.png", 192}, {"icon-512.png", 512}};

// The sheet of sizes: a pale desktop, the pictures standing on one line.
constexpr int kSheetLargest = 256;
constexpr int kSheetGap = 16;
constexpr Rgb kSheetBackground{0.93, 0.95, 0.98};

std::string IconFile(int size) { return "icon-" + std::to_string(size) + ".png"; }

// The hand-placed pictures of recipes/icon.txt: `key C colour` names a letter's palette colour
// ('.' is clear), `size N` is followed by N rows of N letters.
using PixelArt = std::map<int, std::vector<std::string>>;
struct Placed {
    std::map<char, std::string> key;
    PixelArt art;
};

Placed ReadPlaced(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Placed placed;
    std::string line;
    int number = 0;
    const auto fail = [&](const std::string& what) {
        throw std::runtime_error(path + ":" + std::to_string(number) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("key ", 0) == 0) {
            if (line.size() < 7 || line[5] != ' ') fail("a key is `key C colour`");
            placed.key[line[4]] = line.substr(6);
            continue;
        }
        if (line.rfind("size ", 0) != 0) fail("expected `key` or `size`");
        const int size = std::atoi(line.c_str() + 5);
        if (size <= 0) fail("a size is `size N`, N pixels a side");
        std::vector<std::string>& rows = placed.art[size];
        while (static_cast<int>(rows.size()) < size && std::getline(in, line)) {
            ++number;
            if (static_cast<int>(line.size()) != size) fail("a row of the wrong width");
            for (char c : line) {
                if (c != '.' && placed.key.count(c) == 0) fail(std::string("no key for ") + c);
            }
            rows.push_back(line);
        }
        if (static_cast<int>(rows.size()) != size) fail("too few rows");
    }
    return placed;
}

void DrawPlaced(cairo_t* cr, const Art& art, const Placed& placed, int size) {
    const std::vector<std::string>& rows = placed.art.at(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const char c = rows[y][x];
            if (c == '.') continue;
            cairo_rectangle(cr, x, y, 1, 1);
            Fill(cr, art.pal(placed.key.at(c)));
        }
    }
}

// The angel scaled about the middle of her body to fill `inner` of a `size` square.
void DrawWholeAngel(cairo_t* cr, const Art& art, int size, double margin) {
    const double scale = size * (1.0 - 2.0 * margin) / kBodySide;
    cairo_save(cr);
    cairo_translate(cr, size / 2.0, size / 2.0);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -kBodyX, -kBodyY);
    DrawAngel(cr, art, kPose);
    cairo_restore(cr);
}

}  // namespace

void WriteIcons(const Art& art, const std::string& recipes, const std::string& folder) {
    const Placed placed = ReadPlaced((std::filesystem::path(recipes) / "icon.txt").string());
    for (int size : kIconSizes) {
        const Canvas canvas(size, size);
        ContextPtr cr = canvas.Context();
        if (placed.art.count(size) != 0) {
            DrawPlaced(cr.get(), art, placed, size);
        } else {
            DrawWholeAngel(cr.get(), art, size, kMargin);
        }
        canvas.WritePng((std::filesystem::path(folder) / IconFile(size)).string());
    }
}

void WriteIconSheet(const std::string& folder, const std::string& file) {
    int width = kSheetGap;
    for (int size : kIconSizes) {
        if (size <= kSheetLargest) width += size + kSheetGap;
    }
    const Canvas sheet(width, kSheetLargest + 2 * kSheetGap);
    ContextPtr cr = sheet.Context();
    SetRgb(cr.get(), kSheetBackground);
    cairo_paint(cr.get());
    int x = kSheetGap;
    for (int size : kIconSizes) {
        if (size > kSheetLargest) continue;
        const std::string path = (std::filesystem::path(folder) / IconFile(size)).string();
        cairo_surface_t* icon = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(icon) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(icon);
            throw std::runtime_error("cannot read " + path);
        }
        cairo_set_source_surface(cr.get(), icon, x, kSheetGap + kSheetLargest - size);
        cairo_paint(cr.get());
        cairo_surface_destroy(icon);
        x += size + kSheetGap;
    }
    cairo_surface_flush(sheet.Surface());
    sheet.WritePng(file);
}

void WriteWebIcons(const Art& art, const std::string& folder) {
    std::filesystem::create_directories(folder);
    for (const WebIcon& web : kWebIcons) {
        const Canvas canvas(web.size, web.size);
        ContextPtr cr = canvas.Context();
        SetRgb(cr.get(), art.pal("sky"));
        cairo_paint(cr.get());
        DrawWholeAngel(cr.get(), art, web.size, kWebMargin);
        canvas.WritePng((std::filesystem::path(folder) / web.file).string());
    }
}
