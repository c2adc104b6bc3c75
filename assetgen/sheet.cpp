/*
 * Draws the given pictures, with captions and part outlines, onto a single PNG. It works in two
 * passes: Layout measures and places everything, which yields the sheet's height, and only then is
 * the canvas made and each picture drawn at its place. Positions are in unscaled units throughout;
 * the context's scale does the enlarging. Placements hold pointers only, so the pictures and
 * canvases must stay alive until the sheet is written.
 */
#include "sheet.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <stdexcept>

#include "paint.h"

namespace {

constexpr int kSheetWidth = 1260;  // at 1x, before scaling
constexpr int kMargin = 12;
constexpr int kLabelHeight = 18;
constexpr double kFrameLine = 1.0;
constexpr Rgb kLabelInk{0.1, 0.1, 0.15};
constexpr Rgb kFrameInk{1.0, 0.1, 0.75};
constexpr Rgb kPaper{0.93, 0.93, 0.95};

std::string Caption(const Picture& pic) {
    return pic.file + "  " + std::to_string(pic.width) + "x" + std::to_string(pic.height);
}

// The caller owns the returned layout and must release it with g_object_unref. Measuring and
// drawing both use it, so the reserved width matches the text shown.
PangoLayout* LabelLayout(cairo_t* cr, const std::string& text) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK JP 9");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), -1);
    // The layout has taken its own copy of the font description, so it can be freed here.
    pango_font_description_free(font);
    return layout;
}

// How wide a picture's place on the sheet is: the picture or its caption, whichever is wider.
int PlaceWidth(const Picture& pic) {
    // Pango needs a cairo context even to measure, so a one-pixel canvas supplies it.
    Canvas scratch(1, 1);
    ContextPtr cr = scratch.Context();
    PangoLayout* layout = LabelLayout(cr.get(), Caption(pic));
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    return std::max(pic.width, w);
}

// The position is the caption's top left corner; the picture itself starts kLabelHeight lower.
struct Placed {
    const Rendered* item;
    int x;
    int y;
};

// Lays the pictures out in rows, left to right.
std::vector<Placed> Layout(const std::vector<Rendered>& items, int* height) {
    std::vector<Placed> placed;
    int x = kMargin;
    int y = kMargin;
    int rowHeight = 0;
    for (const Rendered& item : items) {
        const int w = PlaceWidth(*item.picture);
        const int h = item.picture->height + kLabelHeight;
        // Wraps when the place would cross the right margin at 1260 - 12 = 1248: from x = 1000,
        // width 248 still fits and 249 does not. The first test keeps an item wider than the sheet
        // from leaving an empty row before it.
        if (x > kMargin && x + w > kSheetWidth - kMargin) {
            x = kMargin;
            y += rowHeight + kMargin;
            rowHeight = 0;
        }
        // Stores the address of the caller's element, not a copy.
        placed.push_back({&item, x, y});
        x += w + kMargin;
        rowHeight = std::max(rowHeight, h);
    }
    *height = y + rowHeight + kMargin;
    return placed;
}

void Label(cairo_t* cr, const std::string& text, double x, double y) {
    PangoLayout* layout = LabelLayout(cr, text);
    SetRgb(cr, kLabelInk);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

void DrawOne(cairo_t* cr, const Placed& p, Rgb sky) {
    const Picture& pic = *p.item->picture;
    const double top = p.y + kLabelHeight;
    Label(cr, Caption(pic), p.x, p.y);
    cairo_rectangle(cr, p.x, top, pic.width, pic.height);
    // An opaque picture gets black behind it, as the sky is meant to show only through transparent
    // pixels.
    Fill(cr, pic.opaque ? Rgb{} : sky);
    cairo_set_source_surface(cr, p.item->canvas->Surface(), p.x, top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    for (const Part& part : pic.parts) {
        // A stroke is centred on its path, so insetting by half a line keeps it within the part:
        // for a part 20 wide the path runs from 0.5 to 19.5 and the ink covers 0 to 20.
        cairo_rectangle(cr, p.x + part.x + kFrameLine / 2, top + part.y + kFrameLine / 2,
                        part.w - kFrameLine, part.h - kFrameLine);
    }
    SetRgb(cr, kFrameInk);
    cairo_set_line_width(cr, kFrameLine);
    cairo_stroke(cr);
}

}  // namespace

void WriteContactSheet(const std::string& path, const std::vector<Rendered>& pictures, Rgb sky,
                       int scale) {
    int height = 0;
    const std::vector<Placed> placed = Layout(pictures, &height);
    // The layout's height is unscaled, so both sides are multiplied here to match the context's
    // scale below.
    Canvas sheet(kSheetWidth * scale, height * scale);
    ContextPtr cr = sheet.Context();
    cairo_scale(cr.get(), scale, scale);
    SetRgb(cr.get(), kPaper);
    cairo_paint(cr.get());
    for (const Placed& p : placed) DrawOne(cr.get(), p, sky);
    if (cairo_surface_write_to_png(sheet.Surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}
