// Character handling in UTF-8, for the window's Japanese title.

#include "platform/locale.h"

#ifdef _WIN32
// SDL takes the title in UTF-8 and hands Windows its UTF-16 itself: the C library's characters
// play no part.
void UseUtf8Characters() {}
#else
#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace {

constexpr char kUtf8Codeset[] = "UTF-8";
constexpr char kFallbackUtf8Locale[] = "C.UTF-8";

bool CharactersAreUtf8() { return std::strcmp(nl_langinfo(CODESET), kUtf8Codeset) == 0; }

}  // namespace

void UseUtf8Characters() {
    if (CharactersAreUtf8()) return;
    std::setlocale(LC_CTYPE, "");
    if (!CharactersAreUtf8()) std::setlocale(LC_CTYPE, kFallbackUtf8Locale);
}
#endif
