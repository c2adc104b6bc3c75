// PNG files coded by SDL_image: screenshots written, and read back for tests and tools.

#include "platform/sdl/png_coder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>


namespace {

constexpr size_t kPngHeadroom = 64 * 1024;

}  // namespace

// The PNG file's bytes, made in memory so that writing them can be checked to the last byte
// (SDL_image does not report a failed write or close).
bool EncodePng(const uint16_t* pixels, int32_t width, int32_t height, std::vector<uint8_t>* png,
               std::string* error) {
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
    const bool encoded = memory && IMG_SavePNG_RW(surface, memory, 0) == 0;
    if (encoded) png->resize(static_cast<size_t>(SDL_RWtell(memory)));
    else *error = std::string("cannot make the PNG picture: ") + IMG_GetError();
    if (memory) SDL_RWclose(memory);
    SDL_FreeSurface(surface);
    return encoded;
}

bool DecodePngFile(const char* path, std::vector<uint16_t>* pixels, int32_t* width,
                   int32_t* height, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path);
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
