#include "host/trace.h"

#include <algorithm>
#include <cstdio>

#include "core/entity.h"
#include "core/random.h"
#include "core/world.h"
#include "host/input_script.h"
#include "platform/controls.h"
#include "presentation/frame_list.h"

namespace {

// Appends printf's text; the line's room is kept from tick to tick, so this allocates nothing.
template <typename... Values>
void Format(std::string* out, const char* format, Values... values) {
    char text[256];
    const int length = std::snprintf(text, sizeof text, format, values...);
    if (length > 0) out->append(text, std::min(static_cast<size_t>(length), sizeof text - 1));
}

void WriteKeys(std::string* out, uint8_t keys) {
    out->append("\"keys\":[");
    bool first = true;
    for (int i = 0; i < kKeyCount; ++i) {
        if (!(keys & (1u << i))) continue;
        Format(out, "%s\"%s\"", first ? "" : ",", KeyName(i));
        first = false;
    }
    out->append("]");
}

// The globals of the world record, from the same list the record is made from.
void WriteGlobals(std::string* out, const World& world) {
    out->append("\"globals\":{");
    const char* separator = "";
#define NUI_WRITE_GLOBAL(type, name)                                              \
    Format(out, "%s\"" #name "\":%ld", separator, static_cast<long>(world.name)); \
    separator = ",";
    NUI_TRACED_GLOBALS(NUI_WRITE_GLOBAL)
#undef NUI_WRITE_GLOBAL
    out->push_back('}');
}

void WriteEntities(std::string* out, const World& world) {
    out->append("\"entities\":[");
    bool first = true;
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        const Entity& e = world.entities[i];
        Format(out, "%s[%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d]", first ? "" : ",", i,
               e.kind, e.phase, e.x, e.y, e.vx, e.vy, e.tick, e.hitX, e.hitY, e.radius, e.group,
               e.hits, e.latch, e.shots);
        first = false;
    }
    out->append("]");
}

void WriteSprites(std::string* out, const World& world) {
    out->append("\"sprites\":[");
    bool first = true;
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
        const PictureSlot& s = world.sprites[slot];
        if (s.refs <= 0) continue;
        Format(out, "%s[%d,%d,%d,%d]", first ? "" : ",", slot, s.refs, s.width, s.height);
        first = false;
    }
    out->append("]");
}

// The list's commands of one op, in order, as the JSON array named `key`, each written by
// write(command).
template <typename Write>
void WriteCommands(std::string* out, const char* key, const FrameList& frame, Op op, Write write) {
    Format(out, "\"%s\":[", key);
    const char* separator = "";
    for (int n = 0; n < frame.count; ++n) {
        const Command& c = frame.commands[n];
        if (c.op != op) continue;
        out->append(separator);
        write(c);
        separator = ",";
    }
    out->append("]");
}

// The list's blits: the slot drawn from (-1 when it held no picture), the destination, the size
// and the source position as asked for, and the key.
void WriteDraws(std::string* out, const FrameList& frame) {
    WriteCommands(out, "draws", frame, Op::Blit, [out](const Command& b) {
        Format(out, "[%d,%d,%d,%d,%d,%d,%d,%d]", b.slot, b.dx, b.dy, b.w, b.h, b.sx, b.sy, b.value);
    });
}

// File names are plain text; only the characters JSON requires are escaped.
void WriteJsonString(std::string* out, const char* text) {
    out->push_back('"');
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out->push_back('\\');
            out->push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            Format(out, "\\u%04x", c);
        } else {
            out->push_back(static_cast<char>(c));
        }
    }
    out->push_back('"');
}

// The list's sounds: the effect files started, in order.
void WriteSounds(std::string* out, const FrameList& frame) {
    WriteCommands(out, "sounds", frame, Op::Sound,
                  [out](const Command& c) { WriteJsonString(out, c.text); });
}

}  // namespace

void WriteTraceLine(std::string* out, int64_t tick, uint8_t keys, const World& world,
                    const FrameList& frame) {
    Format(out, "{\"tick\":%lld,\"screen\":%d,", static_cast<long long>(tick), world.screen);
    WriteKeys(out, keys);
    Format(out, ",\"rng\":%lld,", static_cast<long long>(world.random.drawn));
    WriteGlobals(out, world);
    out->push_back(',');
    WriteEntities(out, world);
    out->push_back(',');
    WriteSprites(out, world);
    out->push_back(',');
    WriteDraws(out, frame);
    out->push_back(',');
    WriteSounds(out, frame);
    out->append("}\n");
}
