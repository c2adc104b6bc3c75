// The tick's list and its player. The player is the presentation's side of the sprite table and
// the text canvas: the surface of each slot and the canvas's colour, size and cursor. None of it
// decides anything the game does, so none of it is in the world; it changes only when a list is
// played, in the list's order.

#include "presentation/frame_list.h"

#include "platform/sound.h"
#include "platform/text_canvas.h"
#include "render/display.h"

namespace {

struct Player {
    Surface surfaces[kSpriteSlotCount] = {};  // the surface of each slot; None when it holds none
    int32_t loaded[kSpriteSlotCount] = {};    // the loaded bitmap it was made from; 0: a text
    CanvasSettings canvas;
    TextRecipe onCanvas;                    // what the canvas holds now
    TextRecipe captured[kSpriteSlotCount];  // what each slot captured, while it holds it
    bool soundsHeard = true;
};

Player player;

void FreeSlot(int16_t slot) {
    Surface& surface = player.surfaces[slot];
    FreeSurface(surface);
    surface = Surface::None;
    player.loaded[slot] = 0;
    player.captured[slot].fromClear = false;
}

// A slot holds one surface at the most: one made over a surface still held frees that first.
void GiveSlot(int16_t slot, int32_t bitmap) {
    FreeSlot(slot);
    player.surfaces[slot] = MakeSurface(bitmap);
}

void FreeAllSlots() {
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) FreeSlot(slot);
}

bool IsSlot(int16_t slot) { return slot >= 0 && slot < kSpriteSlotCount; }

void DrawBlit(const Command& c) {
    if (!IsSlot(c.slot)) return;
    const BlitKeying keying = c.value != 0 ? BlitKeying::ColourKey : BlitKeying::Opaque;
    Blit(player.surfaces[c.slot], {c.sx, c.sy, c.w, c.h}, {c.dx, c.dy}, keying);
}

void Clear(const Command& c) { ClearBackBuffer(static_cast<uint16_t>(c.value)); }

uint8_t Channel(int32_t rgb, int shift) { return static_cast<uint8_t>(rgb >> shift); }

const char* LineOf(const Command& c) {
    return c.value != 0 ? Text(static_cast<TextId>(c.value - 1)) : c.text;
}

void Print(const char* text) {
    CanvasSettings& c = player.canvas;
    const int32_t lineHeight = CanvasPrint(c.cursorX, c.cursorY, c.points, Channel(c.colour, 16),
                                           Channel(c.colour, 8), Channel(c.colour, 0), text);
    c.cursorX = 0;
    c.cursorY = static_cast<int16_t>(c.cursorY + lineHeight);
}

// Notes a step of the text on the canvas; a text of more steps than are kept is never made anew.
void NoteTextStep(const Command& c) {
    TextRecipe& r = player.onCanvas;
    if (r.steps == kMostTextSteps) {
        r.fromClear = false;
        return;
    }
    r.step[r.steps++] = c;
}

void ClearCanvasImage() {
    CanvasClear();
    player.canvas.cursorX = 0;
    player.canvas.cursorY = 0;
    player.onCanvas.fromClear = true;
    player.onCanvas.start = player.canvas;
    player.onCanvas.steps = 0;
}

// The canvas's ink, size, cursor and print commands.
void CarryOutOnCanvas(const Command& c) {
    switch (c.op) {
        case Op::CanvasColour: player.canvas.colour = c.value; break;
        case Op::CanvasFontSize: player.canvas.points = static_cast<int16_t>(c.value); break;
        case Op::CanvasCursor:
            player.canvas.cursorX = static_cast<int16_t>(c.dx);
            player.canvas.cursorY = static_cast<int16_t>(c.dy);
            break;
        case Op::CanvasPrint: Print(LineOf(c)); break;
        default: break;
    }
}

// The canvas made again from the recipe: cleared, its settings as after the clear, its steps.
void Redo(const TextRecipe& recipe) {
    ClearCanvasImage();
    player.canvas = recipe.start;
    for (int n = 0; n < recipe.steps; ++n) CarryOutOnCanvas(recipe.step[n]);
    player.onCanvas = recipe;
}

bool NamesATableLine(const TextRecipe& recipe) {
    for (int n = 0; n < recipe.steps; ++n) {
        if (recipe.step[n].op == Op::CanvasPrint && recipe.step[n].value != 0) return true;
    }
    return false;
}

void CarryOut(const Command& c) {
    switch (c.op) {
        case Op::Clear: Clear(c); break;
        case Op::Blit: DrawBlit(c); break;
        case Op::Sound:
            if (player.soundsHeard) SoundPlay(c.text);
            break;
        case Op::LoadPicture:
            if (IsSlot(c.slot)) {
                GiveSlot(c.slot, c.value);
                player.loaded[c.slot] = c.value;
            }
            break;
        case Op::CapturePicture:
            if (IsSlot(c.slot)) {
                GiveSlot(c.slot, CanvasCapture());
                player.captured[c.slot] = player.onCanvas;
            }
            break;
        case Op::ReleasePicture:
            if (IsSlot(c.slot)) FreeSlot(c.slot);
            break;
        case Op::ReleaseAll: FreeAllSlots(); break;
        case Op::CanvasClear: ClearCanvasImage(); break;
        case Op::CanvasColour:
        case Op::CanvasFontSize:
        case Op::CanvasCursor:
        case Op::CanvasPrint:
            NoteTextStep(c);
            CarryOutOnCanvas(c);
            break;
    }
}

}  // namespace

void ClearFrameList(FrameList& list) {
    list.count = 0;
    list.played = 0;
    list.dropped = 0;
}

void Append(FrameList& list, const Command& command) {
    if (list.count == kFrameListCapacity) {
        ++list.dropped;
        return;
    }
    list.commands[list.count++] = command;
}

void PlayFrameList(FrameList& list) {
    for (; list.played < list.count; ++list.played) CarryOut(list.commands[list.played]);
}

void DrawFrameListOnly(const FrameList& list) {
    for (int n = 0; n < list.count; ++n) {
        const Command& c = list.commands[n];
        if (c.op == Op::Clear) Clear(c);
        if (c.op == Op::Blit) DrawBlit(c);
    }
}

void RemakeTextsOnShow() {
    const TextRecipe onCanvas = player.onCanvas;
    const CanvasSettings settings = player.canvas;
    bool redrawn = false;
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
        const TextRecipe& recipe = player.captured[slot];
        if (!recipe.fromClear || player.surfaces[slot] == Surface::None || !NamesATableLine(recipe)) continue;
        Redo(recipe);
        GiveSlot(slot, CanvasCapture());
        player.captured[slot].fromClear = true;  // still this recipe's: only the flag was dropped
        redrawn = true;
    }
    if (!redrawn) return;
    // The canvas as it was, for a text that goes on printing on it without clearing it first.
    if (onCanvas.fromClear) {
        Redo(onCanvas);
    } else {
        ClearCanvasImage();
        player.onCanvas = onCanvas;
    }
    player.canvas = settings;
}

void SaveFramePlayer(FramePlayerState* state) {
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
        const bool held = player.surfaces[slot] != Surface::None;
        state->bitmap[slot] = held ? player.loaded[slot] : 0;
        state->captured[slot] = player.captured[slot];
        state->captured[slot].fromClear = held && player.loaded[slot] == 0 && player.captured[slot].fromClear;
    }
    state->canvas = player.canvas;
    state->onCanvas = player.onCanvas;
}

void RestoreFramePlayer(const FramePlayerState& state) {
    FreeAllSlots();
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
        if (state.bitmap[slot] != 0) {
            GiveSlot(slot, state.bitmap[slot]);
            player.loaded[slot] = state.bitmap[slot];
        } else if (state.captured[slot].fromClear) {
            Redo(state.captured[slot]);
            GiveSlot(slot, CanvasCapture());
            player.captured[slot] = state.captured[slot];
        }
    }
    // The canvas as it was, for a text that goes on printing on it without clearing it first.
    if (state.onCanvas.fromClear) {
        Redo(state.onCanvas);
    } else {
        ClearCanvasImage();
        player.onCanvas = state.onCanvas;
    }
    player.canvas = state.canvas;
}

void HearFrameSounds(bool heard) { player.soundsHeard = heard; }

void ResetFramePlayer() {
    FreeAllSlots();
    // Field by field: the whole player is too large for a temporary on a small stack.
    player.canvas = CanvasSettings{};
    player.onCanvas.fromClear = false;
    player.onCanvas.steps = 0;
}

Surface SlotSurface(int16_t slot) { return IsSlot(slot) ? player.surfaces[slot] : Surface::None; }

bool CheckSlotSurfaces(const World& world, std::string* problem) {
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
        const int16_t refs = world.sprites[slot].refs;
        const Surface surface = player.surfaces[slot];
        if ((refs > 0) == (SurfaceWidth(surface) > 0)) continue;
        if (problem) {
            *problem = "slot " + std::to_string(slot) + " has " + std::to_string(refs) +
                       " references and surface " +
                       std::to_string(static_cast<int32_t>(surface));
        }
        return false;
    }
    return true;
}
