#include "host/printable.h"

#include <cstdint>

namespace {

constexpr char kEllipsis[] = "…";
constexpr unsigned char kDelete = 0x7f;

uint32_t CodePoint(const std::string& text, size_t at, size_t length) {
    constexpr unsigned char kLeadBits[] = {0, 0, 0x1f, 0x0f, 0x07};
    uint32_t code = static_cast<unsigned char>(text[at]) & kLeadBits[length];
    for (size_t n = 1; n < length; ++n) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + n]) & 0x3fu);
    }
    return code;
}

// Characters a terminal obeys or shows as nothing: C1 controls, zero-width characters, line
// and paragraph separators, direction overrides, the byte-order mark.
bool IsHidden(uint32_t code) {
    return (code >= 0x80 && code <= 0x9f) || (code >= 0x200b && code <= 0x200f) ||
           (code >= 0x2028 && code <= 0x202e) || (code >= 0x2060 && code <= 0x2069) ||
           code == 0xfeff;
}

// The length of the valid UTF-8 sequence at text[at], or 0 when it is not one (overlong
// forms, surrogates and code points past U+10FFFF are not) or is a hidden character.
size_t Utf8Length(const std::string& text, size_t at) {
    const auto byte = [&](size_t n) { return static_cast<unsigned char>(text[at + n]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t n = 2; n < length; ++n) {
        if (byte(n) < 0x80 || byte(n) > 0xbf) return 0;
    }
    return IsHidden(CodePoint(text, at, length)) ? 0 : length;
}

void AppendEscape(unsigned char c, std::string* out) {
    constexpr char kHex[] = "0123456789abcdef";
    *out += "\\x";
    *out += kHex[c >> 4];
    *out += kHex[c & 0xf];
}

}  // namespace

std::string Printable(const std::string& text, size_t maxBytes) {
    std::string shown;
    size_t at = 0;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        const bool plain = c >= 0x20 && c < kDelete;
        const size_t length = plain ? 1 : Utf8Length(text, at);
        if (at + (length ? length : 1) > maxBytes) break;
        if (length == 0) {
            AppendEscape(c, &shown);
            ++at;
        } else {
            shown.append(text, at, length);
            at += length;
        }
    }
    if (at < text.size()) shown += kEllipsis;
    return shown;
}
