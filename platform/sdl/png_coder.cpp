// PNG files coded by SDL_image: screenshots written, and read back for tests and tools.

#include "platform/sdl/png_coder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace {

constexpr size_t kPngHeadroom = 64 * 1024;

// SDL_image's two calls the coder makes.
struct ImageLibrary {
    decltype(&IMG_SavePNG_RW) savePng = nullptr;
    decltype(&IMG_Load) load = nullptr;
};

#ifdef NUI_SDL_IMAGE_LIBRARY
// Where the system shares its libraries, SDL_image is loaded when a PNG is first coded, not with
// the program: it brings the JPEG, TIFF and WebP libraries and theirs, which every start would
// otherwise load and link for a screenshot that most games never take.
bool OpenImageLibrary(ImageLibrary* library, std::string* error) {
    static void* handle = nullptr;
    static ImageLibrary found;
    if (found.savePng == nullptr) {
        if (handle == nullptr) handle = SDL_LoadObject(NUI_SDL_IMAGE_LIBRARY);
        if (handle != nullptr) {
            found.savePng = reinterpret_cast<decltype(&IMG_SavePNG_RW)>(
                SDL_LoadFunction(handle, "IMG_SavePNG_RW"));
            found.load = reinterpret_cast<decltype(&IMG_Load)>(SDL_LoadFunction(handle, "IMG_Load"));
        }
        if (found.savePng == nullptr || found.load == nullptr) {
            found = ImageLibrary{};
            *error = std::string("cannot load the PNG coder (") + NUI_SDL_IMAGE_LIBRARY +
                     "): " + SDL_GetError();
            return false;
        }
    }
    *library = found;
    return true;
}
#else
// Linked with the program (the Windows build, whose libraries are all linked in).
bool OpenImageLibrary(ImageLibrary* library, std::string*) {
    library->savePng = IMG_SavePNG_RW;
    library->load = IMG_Load;
    return true;
}
#endif

}  // namespace

// The PNG file's bytes, made in memory so that writing them can be checked to the last byte
// (SDL_image does not report a failed write or close).
bool EncodePng(const uint16_t* pixels, int32_t width, int32_t height, std::vector<uint8_t>* png,
               std::string* error) {
    ImageLibrary image;
    if (!OpenImageLibrary(&image, error)) return false;
    constexpr int kBitsPerPixel = 16;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint16_t*>(pixels), width, height, kBitsPerPixel,
        width * static_cast<int>(sizeof(uint16_t)), SDL_PIXELFORMAT_RGB565);
    if (surface == nullptr) {
        *error = SDL_GetError();
        return false;
    }
    // Room for the worst case: every pixel stored as four bytes, uncompressed, plus headers.
    png->resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4 + kPngHeadroom);
    SDL_RWops* memory = SDL_RWFromMem(png->data(), static_cast<int>(png->size()));
    SDL_ClearError();
    const bool encoded = memory && image.savePng(surface, memory, 0) == 0;
    if (encoded) png->resize(static_cast<size_t>(SDL_RWtell(memory)));
    else *error = std::string("cannot make the PNG picture: ") + IMG_GetError();
    if (memory) SDL_RWclose(memory);
    SDL_FreeSurface(surface);
    return encoded;
}

bool DecodePngFile(const char* path, std::vector<uint16_t>* pixels, int32_t* width,
                   int32_t* height, std::string* error) {
    ImageLibrary image;
    if (!OpenImageLibrary(&image, error)) return false;
    SDL_Surface* loaded = image.load(path);
    if (!loaded) {
        *error = std::string("cannot read \"") + path + "\": " + IMG_GetError();
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB565, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        *error = std::string("cannot convert \"") + path + "\": " + SDL_GetError();
        return false;
    }
    *width = converted->w;
    *height = converted->h;
    pixels->assign(static_cast<size_t>(converted->w) * converted->h, 0);
    for (int32_t y = 0; y < converted->h; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(converted->pixels) + y * converted->pitch;
        std::memcpy(pixels->data() + static_cast<size_t>(y) * converted->w, row,
                    static_cast<size_t>(converted->w) * sizeof(uint16_t));
    }
    SDL_FreeSurface(converted);
    return true;
}
