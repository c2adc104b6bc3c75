#include "host/trace.h"

#include "entities/entity.h"
#include "entities/random.h"
#include "entities/world.h"
#include "host/input_script.h"
#include "platform/keys.h"
#include "presentation/frame_list.h"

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
void WriteGlobals(std::FILE* out, const World& world) {
    std::fputs("\"globals\":{", out);
    const char* separator = "";
#define NUI_WRITE_GLOBAL(type, name)                                                    \
    std::fprintf(out, "%s\"" #name "\":%ld", separator, static_cast<long>(world.name)); \
    separator = ",";
    NUI_TRACED_GLOBALS(NUI_WRITE_GLOBAL)
#undef NUI_WRITE_GLOBAL
    std::fputc('}', out);
}

void WriteEntities(std::FILE* out, const World& world) {
    std::fputs("\"entities\":[", out);
    bool first = true;
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        const Entity& e = world.entities[i];
        std::fprintf(out, "%s[%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d]", first ? "" : ",", i,
                     e.kind, e.phase, e.x, e.y, e.vx, e.vy, e.tick, e.hitX, e.hitY, e.radius,
                     e.group, e.hits, e.latch, e.shots);
        first = false;
    }
    std::fputs("]", out);
}

void WriteSprites(std::FILE* out, const World& world) {
    std::fputs("\"sprites\":[", out);
    bool first = true;
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
        const PictureSlot& s = world.sprites[slot];
        if (s.refs <= 0) continue;
        std::fprintf(out, "%s[%d,%d,%d,%d]", first ? "" : ",", slot, s.refs, s.width, s.height);
        first = false;
    }
    std::fputs("]", out);
}

// The list's commands of one op, in order, as the JSON array named `key`, each written by
// write(command).
template <typename Write>
void WriteCommands(std::FILE* out, const char* key, const FrameList& frame, Op op, Write write) {
    std::fprintf(out, "\"%s\":[", key);
    const char* separator = "";
    for (int n = 0; n < frame.count; ++n) {
        const Command& c = frame.commands[n];
        if (c.op != op) continue;
        std::fputs(separator, out);
        write(c);
        separator = ",";
    }
    std::fputs("]", out);
}

// The list's blits: the slot drawn from (-1 when it held no picture), the destination, the size
// and the source position as asked for, and the key.
void WriteDraws(std::FILE* out, const FrameList& frame) {
    WriteCommands(out, "draws", frame, Op::Blit, [out](const Command& b) {
        std::fprintf(out, "[%d,%d,%d,%d,%d,%d,%d,%d]", b.slot, b.dx, b.dy, b.w, b.h, b.sx, b.sy,
                     b.value);
    });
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

// The list's sounds: the effect files started, in order.
void WriteSounds(std::FILE* out, const FrameList& frame) {
    WriteCommands(out, "sounds", frame, Op::Sound,
                  [out](const Command& c) { WriteJsonString(out, c.text); });
}

}  // namespace

void WriteTraceLine(std::FILE* out, int64_t tick, uint8_t keys, const World& world,
                    const FrameList& frame) {
    std::fprintf(out, "{\"tick\":%lld,\"screen\":%d,", static_cast<long long>(tick), world.screen);
    WriteKeys(out, keys);
    std::fprintf(out, ",\"rng\":%lld,", static_cast<long long>(world.random.drawn));
    WriteGlobals(out, world);
    std::fputc(',', out);
    WriteEntities(out, world);
    std::fputc(',', out);
    WriteSprites(out, world);
    std::fputc(',', out);
    WriteDraws(out, frame);
    std::fputc(',', out);
    WriteSounds(out, frame);
    std::fputs("}\n", out);
}
