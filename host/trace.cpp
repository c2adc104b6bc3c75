#include "host/trace.h"

#include "entities/entity.h"
#include "entities/random.h"
#include "render/display.h"
#include "entities/world.h"
#include "host/input_script.h"
#include "platform/keys.h"
#include "presentation/sprites.h"

namespace {

void WriteKeys(std::FILE* out, uint8_t keys) {
    std::fputs("\"keys\":[", out);
    bool first = true;
    for (int i = 0; i < kKeyCount; ++i) {
        if (!(keys & (1u << i))) continue;
        std::fprintf(out, "%s\"%s\"", first ? "" : ",", KeyName(i));
        first = false;
    }
    std::fputs("]", out);
}

// The globals of the world record, from the same list the record is made from.
void WriteGlobals(std::FILE* out) {
    std::fputs("\"globals\":{", out);
    const char* separator = "";
#define NUI_WRITE_GLOBAL(type, name)                                                        \
    std::fprintf(out, "%s\"" #name "\":%ld", separator, static_cast<long>(theWorld.name)); \
    separator = ",";
    NUI_TRACED_GLOBALS(NUI_WRITE_GLOBAL)
#undef NUI_WRITE_GLOBAL
    std::fputc('}', out);
}

void WriteEntities(std::FILE* out) {
    std::fputs("\"entities\":[", out);
    bool first = true;
    for (int16_t i = entities[listHead].next; i != kNone; i = entities[i].next) {
        const Entity& e = entities[i];
        std::fprintf(out, "%s[%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d]", first ? "" : ",", i,
                     e.kind, e.phase, e.x, e.y, e.vx, e.vy, e.tick, e.hitX, e.hitY, e.radius,
                     e.group, e.hits, e.latch, e.shots);
        first = false;
    }
    std::fputs("]", out);
}

void WriteSprites(std::FILE* out) {
    std::fputs("\"sprites\":[", out);
    bool first = true;
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
        const SpriteSlot& s = sprites[slot];
        if (s.refs <= 0) continue;
        std::fprintf(out, "%s[%d,%d,%d,%d]", first ? "" : ",", slot, s.refs, s.width, s.height);
        first = false;
    }
    std::fputs("]", out);
}

void WriteDraws(std::FILE* out) {
    std::fputs("\"draws\":[", out);
    const BlitRecord* log = ddBlitLog();
    for (int32_t n = 0; n < ddBlitLogCount(); ++n) {
        const BlitRecord& b = log[n];
        std::fprintf(out, "%s[%d,%d,%d,%d,%d,%d,%d,%d]", n ? "," : "", b.label, b.dx, b.dy, b.w,
                     b.h, b.sx, b.sy, b.key);
    }
    std::fputs("]", out);
}

// File names are plain text; only the characters JSON requires are escaped.
void WriteJsonString(std::FILE* out, const char* text) {
    std::fputc('"', out);
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            std::fputc('\\', out);
            std::fputc(c, out);
        } else if (c < 0x20) {
            std::fprintf(out, "\\u%04x", c);
        } else {
            std::fputc(c, out);
        }
    }
    std::fputc('"', out);
}

void WriteSounds(std::FILE* out) {
    std::fputs("\"sounds\":[", out);
    for (int n = 0; n < theWorld.effects.count; ++n) {
        if (n) std::fputc(',', out);
        WriteJsonString(out, theWorld.effects.names[n]);
    }
    std::fputs("]", out);
}

}  // namespace

void WriteTraceLine(std::FILE* out, int64_t tick, uint8_t keys) {
    std::fprintf(out, "{\"tick\":%lld,\"screen\":%d,", static_cast<long long>(tick), screen);
    WriteKeys(out, keys);
    std::fprintf(out, ",\"rng\":%lld,", static_cast<long long>(theWorld.random.drawn));
    WriteGlobals(out);
    std::fputc(',', out);
    WriteEntities(out);
    std::fputc(',', out);
    WriteSprites(out);
    std::fputc(',', out);
    WriteDraws(out);
    std::fputc(',', out);
    WriteSounds(out);
    std::fputs("}\n", out);
}
