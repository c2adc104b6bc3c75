// ヌイヌイルミポ picture and sound generator: draws every sprite with Cairo, sets the title
// with Pango, synthesises the sound effects, and writes them into the game's asset folder, with
// the game's icon at every size (icon-16.png ... icon-512.png) beside them.
//
//   nuinui_assetgen --assets SOURCE_DIR --out OUTPUT_DIR [--sheet FILE.png] [--sheet-scale N]
//                   [--web-icons DIR] [--icon-sheet FILE.png]

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "config.h"
#include "icons.h"
#include "pictures.h"
#include "raster.h"
#include "sheet.h"
#include "synth.h"

namespace {

struct Options {
    std::string assets;
    std::string out;
    std::string sheet;
    int sheetScale = 1;
    std::string webIcons;
    std::string iconSheet;
};

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: nuinui_assetgen --assets SOURCE_DIR --out OUTPUT_DIR "
                 "[--sheet FILE.png] [--sheet-scale N] [--web-icons DIR] "
                 "[--icon-sheet FILE.png]\n");
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) Usage();
        const std::string value = argv[++i];
        if (arg == "--assets") {
            o.assets = value;
        } else if (arg == "--out") {
            o.out = value;
        } else if (arg == "--sheet") {
            o.sheet = value;
        } else if (arg == "--sheet-scale") {
            o.sheetScale = std::atoi(value.c_str());
        } else if (arg == "--web-icons") {
            o.webIcons = value;
        } else if (arg == "--icon-sheet") {
            o.iconSheet = value;
        } else {
            Usage();
        }
    }
    if (o.assets.empty() || o.out.empty() || o.sheetScale < 1) Usage();
    return o;
}

std::unique_ptr<Canvas> Render(const Picture& pic, const Art& art) {
    auto canvas = std::make_unique<Canvas>(pic.width, pic.height);
    ContextPtr cr = canvas->Context();
    // The index of a part is what the draw functions receive as `frame`, `cell` or `band`, so the
    // order of the parts decides which image lands where.
    for (size_t i = 0; i < pic.parts.size(); ++i) {
        const Part& part = pic.parts[i];
        cairo_save(cr.get());
        cairo_translate(cr.get(), part.x, part.y);
        cairo_rectangle(cr.get(), 0, 0, part.w, part.h);
        // The clip keeps a part from painting over its neighbours, and the restore below lifts it
        // again. Drawing code relies on this when it runs past its edges, as the islands do.
        cairo_clip(cr.get());
        pic.draw(cr.get(), art, static_cast<int>(i));
        cairo_restore(cr.get());
    }
    if (pic.opaque) {
        canvas->FlattenOverBlack();
    } else {
        canvas->MakeCrisp(art.pal("outline"));
    }
    return canvas;
}

void Run(const Options& o) {
    const std::filesystem::path source(o.assets);
    const std::filesystem::path out(o.out);
    std::filesystem::create_directories(out);
    const Palette palette(DataFile::Load((source / "palette.txt").string()));
    const DataFile texts = DataFile::Load((source / "title.txt").string());
    const DataFile recipe = DataFile::Load((source / "sounds.txt").string());
    const Art art{palette, texts};

    const std::vector<Picture> pictures = AllPictures();
    std::vector<std::unique_ptr<Canvas>> canvases;
    std::vector<Rendered> rendered;
    for (const Picture& pic : pictures) {
        canvases.push_back(Render(pic, art));
        canvases.back()->WriteBmp((out / pic.file).string());
        rendered.push_back({&pic, canvases.back().get()});
    }
    WriteIcons(art, source.string(), out.string());
    if (!o.webIcons.empty()) WriteWebIcons(art, o.webIcons);
    if (!o.iconSheet.empty()) WriteIconSheet(out.string(), o.iconSheet);
    const int rate = static_cast<int>(recipe.Number("rate"));
    for (const Sound& s : MakeSounds(recipe)) WriteWave((out / s.file).string(), s.samples, rate);
    if (!o.sheet.empty()) WriteContactSheet(o.sheet, rendered, palette("sky"), o.sheetScale);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Failures reported as exceptions end up here as one message. Files written before the
        // failure stay in the output folder.
        Run(ParseOptions(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nuinui_assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
