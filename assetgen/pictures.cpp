#include "pictures.h"

#include "core/kinds.h"

namespace {

// The drawing of each picture, row k for picture k of the game's table.
const DrawPart kDrawings[] = {
#define NUI_PICTURE_DRAWING(name, layout, drawing, keying) drawing,
    NUI_PICTURE_LIST(NUI_PICTURE_DRAWING)
#undef NUI_PICTURE_DRAWING
};

// The cells of the layout, run after run, in the order the drawing numbers them.
std::vector<Part> Parts(const PictureLayout& layout) {
    std::vector<Part> parts;
    for (int r = 0; r < layout.runCount; ++r) {
        const CellRun& run = layout.runs[r];
        for (int k = 0; k < run.count; ++k) {
            parts.push_back({run.CellX(k), run.CellY(k), run.w, run.h});
        }
    }
    return parts;
}

}  // namespace

std::vector<Picture> AllPictures() {
    std::vector<Picture> pictures;
    for (int16_t picture = 0; picture < Pic::Count; ++picture) {
        const PictureLayout& layout = kPictures[picture];
        const bool opaque = kPictureKeying[picture] == Keying::Opaque;
        pictures.push_back({layout.file, layout.width, layout.height, Parts(layout),
                            kDrawings[picture], opaque});
    }
    return pictures;
}
