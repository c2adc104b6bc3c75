// Pictures with lettering: the title, the score digits and label; and the window icon.
// Text is set with Pango in the fonts named in recipes/title.txt, turned into paths, and inked
// like everything else.

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/picture_layout.h"
#include "paint.h"
#include "pictures.h"

namespace {

struct Box {
    double x;
    double y;
    double w;
    double h;
};

constexpr double kFontSize = 64.0;  // set large, then fitted into its box

void WarnOnFallback(PangoLayout* layout, const std::string& wanted) {
    // Shared by all calls, so at most one fallback warning is printed per run, whichever font
    // caused it.
    static bool warned = false;
    PangoFontDescription* want = pango_font_description_from_string(wanted.c_str());
    // Pango may answer with a similar font instead of failing, which is why the families are
    // compared below. A null result is passed over without a message.
    PangoFont* font = pango_context_load_font(pango_layout_get_context(layout), want);
    if (font != nullptr && !warned) {
        PangoFontDescription* got = pango_font_describe(font);
        // Copied into a string because the returned text belongs to `got`.
        const std::string family = pango_font_description_get_family(got);
        if (family != pango_font_description_get_family(want)) {
            std::fprintf(stderr, "nuinui_assetgen: font '%s' not found, using '%s'\n",
                         wanted.c_str(), family.c_str());
            warned = true;
        }
        pango_font_description_free(got);
    }
    if (font != nullptr) g_object_unref(font);
    pango_font_description_free(want);
}

// Adds the outline of `text` to the path, its ink fitted into `box`: scaled to the box's
// height, and narrowed when it would be too wide.
void TextPath(cairo_t* cr, const std::string& font, const std::string& text, Box box) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(font.c_str());
    // An absolute size is not affected by the screen's resolution setting. Pango counts in units
    // of 1/PANGO_SCALE, hence the factor.
    pango_font_description_set_absolute_size(desc, kFontSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, text.c_str(), -1);
    WarnOnFallback(layout, font);
    PangoRectangle ink;
    // The ink rectangle covers only the visible marks, so the font's own spacing does not upset
    // the fit.
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    // Text without ink, such as a lone space, has zero extents; the lower limit of 1 avoids
    // dividing by zero.
    const double sy = box.h / std::max(1, ink.height);
    // Width is only ever squeezed relative to height. In an 11 by 22 box, ink of 30 by 50 gets
    // `sy` 0.44 but `sx` 0.37, while ink of 10 by 50 keeps 0.44 for both and is centred.
    const double sx = std::min(sy, box.w / std::max(1, ink.width));
    const double left = box.x + (box.w - ink.width * sx) / 2.0;
    cairo_save(cr);
    // Ink rarely starts at the layout's origin, so its scaled offset is taken off to bring its top
    // left corner to (`left`, `box.y`).
    cairo_translate(cr, left - ink.x * sx, box.y - ink.y * sy);
    cairo_scale(cr, sx, sy);
    // Pango places the layout at the current point, which has to be the origin of the scaled
    // system.
    cairo_move_to(cr, 0.0, 0.0);
    pango_cairo_layout_path(cr, layout);
    cairo_restore(cr);
    pango_font_description_free(desc);
    g_object_unref(layout);
}

void VerticalFill(cairo_t* cr, Box box, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0.0, box.y, 0.0, box.y + box.h);
    cairo_pattern_add_color_stop_rgb(p, 0.0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
}

// Lettering with a navy edge around a top-to-bottom colour fade.
void Letters(cairo_t* cr, const std::string& font, const std::string& text, Box box, Rgb top,
             Rgb bottom, Rgb line, double width) {
    TextPath(cr, font, text, box);
    // The outline is needed twice, so a copy is kept for the fill. Filling last hides the inner
    // half of the stroke: a width of 8 shows as 4 around the letters.
    cairo_path_t* path = cairo_copy_path(cr);
    Line(cr, line, width);
    cairo_append_path(cr, path);
    VerticalFill(cr, box, top, bottom);
    cairo_path_destroy(path);
}

void Heart(cairo_t* cr, const Palette& pal, double x, double y, double size, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    HeartPath(cr, 0.0, 0.0, size);
    // Undone before inking, so only the heart itself is tilted; its highlight is placed in picture
    // coordinates, to the upper left.
    cairo_restore(cr);
    Ink(cr, Look{pal("heart"), pal("heart_shade"), pal("heart_light"), pal("outline"), 2.5});
    Ellipse(cr, x - size * 0.2, y - size * 0.18, size * 0.11, size * 0.07);
    Fill(cr, pal("heart_light"));
}

void Sparkle(cairo_t* cr, const Palette& pal, double x, double y, double size) {
    TwinklePath(cr, x, y, size * 0.8, size);
    Ink(cr, Look{pal("sparkle"), pal("sparkle"), pal("sparkle_light"), pal("outline"), 1.5});
}

}  // namespace

void DrawTitle(cairo_t* cr, const Art& art, int /*frame*/) {
    const Palette& pal = art.pal;
    const DataFile& t = art.title;
    const double width = t.Number("title_width");
    const double height = t.Number("title_height");
    constexpr double kPictureWidth = 480.0;
    constexpr double kTextTop = 132.0;
    struct Spark {
        double x, y, size;
    };
    // Sparkles and hearts come first so that the angel and the lettering lie in front of them.
    for (const Spark& s : {Spark{40, 40, 7}, Spark{150, 18, 5}, Spark{440, 24, 8},
                           Spark{300, 120, 5}, Spark{20, 112, 5}, Spark{460, 110, 6}}) {
        Sparkle(cr, pal, s.x, s.y, s.size);
    }
    Heart(cr, pal, 128.0, 62.0, 24.0, -0.3);
    Heart(cr, pal, 92.0, 96.0, 16.0, -0.2);
    Heart(cr, pal, 338.0, 56.0, 28.0, 0.25);
    Heart(cr, pal, 382.0, 34.0, 18.0, 0.35);
    Heart(cr, pal, 404.0, 82.0, 14.0, 0.1);
    cairo_save(cr);
    cairo_translate(cr, 176.0, 0.0);
    DrawAngel(cr, art, 1);
    cairo_restore(cr);
    const Box box{(kPictureWidth - width) / 2.0, kTextTop, width, height};
    // A wide pink stroke goes under the lettering. It reaches 8 units out and the white one from
    // Letters reaches 4, so both edges show. The two calls must share the same font, text and box
    // to line up.
    TextPath(cr, t.Text("title_font"), t.Text("title_text"), box);
    Line(cr, pal("heart"), 16.0);
    Letters(cr, t.Text("title_font"), t.Text("title_text"), box, pal("heart_light"),
            pal("dress_shade"), pal("white"), 8.0);
}

void DrawDigits(cairo_t* cr, const Art& art, int cell) {
    const Palette& pal = art.pal;
    const DataFile& t = art.title;
    // Cells below the digit count show their own number; the one after them holds the score label.
    if (cell < kDigitCells.count) {
        // Ink stays in the left 15 pixels: the game overlaps each cell with the next.
        const Box box{2.0, 3.0, 11.0, 22.0};
        Letters(cr, t.Text("digit_font"), std::to_string(cell), box, pal("frill"), pal("halo"),
                pal("outline"), 3.0);
        return;
    }
    const Box box{3.0, 4.0, 54.0, 20.0};
    Letters(cr, t.Text("score_font"), t.Text("score_label"), box, pal("heart_light"),
            pal("dress"), pal("outline"), 3.0);
}

void DrawIcon(cairo_t* cr, const Art& art, int /*frame*/) {
    // The angel's face and halo, close up: the window's icon (the desktop's is icons.cpp's).
    constexpr double kZoom = 1.05;
    constexpr double kHeadX = 70.0;
    constexpr double kHeadY = 40.0;
    constexpr double kMiddle = 32.0;
    // Read from the last step back: the head at (70, 40) moves to the origin, is enlarged, and
    // lands at (32, 32). The change is not undone here because Render saves and restores around
    // the call.
    cairo_translate(cr, kMiddle, kMiddle);
    cairo_scale(cr, kZoom, kZoom);
    cairo_translate(cr, -kHeadX, -kHeadY);
    DrawAngel(cr, art, 1);
}
