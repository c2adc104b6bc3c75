// The web build has no PNG coder: the browser takes its own screenshots.

#include <string>
#include <vector>

#include "platform/sdl/png_coder.h"

bool EncodePng(const uint16_t* /*pixels*/, int32_t /*width*/, int32_t /*height*/,
               std::vector<uint8_t>* /*png*/, std::string* error) {
    *error = "no screenshots in this build";
    return false;
}

bool DecodePngFile(const char* path, std::vector<uint16_t>* /*pixels*/, int32_t* /*width*/,
                   int32_t* /*height*/, std::string* error) {
    *error = std::string("cannot read \"") + path + "\": no PNG coder in this build";
    return false;
}
