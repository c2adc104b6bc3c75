#pragma once
// The frame a tick hands back: everything the tick asked to be drawn, heard and done with the
// pictures of the sprite table and the text canvas, as one list of commands in the order they
// were asked for. Handlers, the text canvas, the message board and the sounds append to the list
// instead of drawing; once the walk is over the list is played (PlayFrameList): the back buffer
// is drawn, the sounds started and the surfaces made and freed exactly as if each command had
// been carried out where it was asked for. The trace's draws and sounds are the list's.
//
// A look-ahead plays ticks on a copy of the world into a list of its own and throws the list
// away: no surface is made or freed, no text printed and no sound heard for it.

#include <cstdint>
#include <string>

#include "core/world.h"
#include "presentation/texts.h"
#include "render/display.h"

enum class Op : uint8_t {
    Clear,           // the back buffer filled with the pixel `value`
    Blit,            // `slot`'s picture, w x h from (sx, sy), to (dx, dy); `value` is the key
                     // (1 keyed, 0 opaque); slot -1: the slot held no picture, nothing is drawn
    Sound,           // the effect file `text` starts
    LoadPicture,     // `slot` gets a surface made from the loaded bitmap `value`
    CapturePicture,  // `slot` gets a surface made from the text canvas as it stands
    ReleasePicture,  // `slot`'s surface is freed
    ReleaseAll,      // every slot's surface is freed
    CanvasClear,     // the canvas erased to black, its cursor at (0, 0)
    CanvasColour,    // the canvas's ink: `value` is 0xRRGGBB
    CanvasFontSize,  // the canvas's font size in points: `value`
    CanvasCursor,    // the canvas's cursor to (dx, dy)
    CanvasPrint,     // the line `text` printed at the cursor, which then goes one line down;
                     // with a `value` (TextLineValue), that line of the text table instead
};

// A print's `value` for a line of the text table; 0 is a print of its `text`.
constexpr int32_t TextLineValue(TextId line) { return static_cast<int32_t>(line) + 1; }

// One command; the fields an op does not name are 0. Texts are the game's own: string literals
// and lines of the text table, which outlive every list.
struct Command {
    Op op = Op::Clear;
    int16_t slot = 0;
    int32_t dx = 0, dy = 0, w = 0, h = 0, sx = 0, sy = 0;
    int32_t value = 0;
    const char* text = nullptr;
};

// Far more than any tick asks for: the busiest ticks of the recorded games ask for fewer than a
// hundred (each entity draws once or twice, the settings sheet ten times). A command that finds
// the list full is dropped and counted; the player never holds more than one surface a slot, so
// even then nothing leaks: a dropped release is made good by the slot's next picture or the
// next screen's release of all, a dropped picture leaves its slot drawing nothing.
constexpr int kFrameListCapacity = 4096;

struct FrameList {
    Command commands[kFrameListCapacity];
    int count;    // commands in the list
    int played;   // the first `played` of them have been carried out
    int dropped;  // commands that found the list full
};

// The text canvas's settings, which keep their values from one use to the next. Its font
// starts at 15.75 points; every use sets its own size before printing.
struct CanvasSettings {
    int32_t colour = 0xFFFFFF;  // 0xRRGGBB: white
    int16_t points = 16;
    int16_t cursorX = 0;
    int16_t cursorY = 0;
};

// How a text on the canvas was made: the settings after the canvas was cleared, and the
// commands that set its ink, size and cursor and printed on it until it was captured. Longer
// than any text of the game (the settings sheet's twelve lines take 26).
constexpr int kMostTextSteps = 32;
struct TextRecipe {
    bool fromClear = false;  // begun on a cleared canvas, and every step kept
    CanvasSettings start;
    int steps = 0;
    Command step[kMostTextSteps];
};

// The player's side of the sprite table and the canvas, as a snapshot keeps it: for each slot
// the loaded bitmap it was made from or the text it captured, and the canvas's settings and
// text. Surfaces themselves are not kept: they are made again from these.
struct FramePlayerState {
    int32_t bitmap[kSpriteSlotCount];      // the loaded bitmap of the slot's surface; 0: none
    TextRecipe captured[kSpriteSlotCount];  // ...or, with fromClear, the text it captured
    CanvasSettings canvas;
    TextRecipe onCanvas;
};

// The game as one tick plays it: the world it changes and the list it appends to. Every
// handler, spawner and drawing function is handed one.
struct Game {
    World& world;
    FrameList& list;
};

// Empties the list (its commands need not have been played: a look-ahead's never are).
void ClearFrameList(FrameList& list);
// Appends the command; drops and counts it when the list is full.
void Append(FrameList& list, const Command& command);

// Carries out the commands not played yet, in order, and marks them played. The only code that
// draws into the back buffer, makes or frees a sprite's surface, prints on the text canvas or
// starts a sound for the game.
void PlayFrameList(FrameList& list);
// Draws the list's clears and blits into the back buffer and nothing else: no sound, no
// surface made or freed, no text printed. For the benchmark, which plays one tick again and
// again from the same state and so must leave the sprite table's surfaces as they are.
void DrawFrameListOnly(const FrameList& list);

// Prints again every text a slot of the sprite table holds, as it was printed (its ink, size,
// places and lines) but in the language and with the hints in use now, into the same slot: the
// language or a binding changed while the text was on show. Only pictures: the world, its
// sprite table and the tick's list are not touched, and the canvas's image and settings are
// left as they were. Only a text printed from a cleared canvas, with lines of the text table,
// changes.
void RemakeTextsOnShow();

// Keeps what the player holds now (not the surfaces' pixels: how to make each again).
void SaveFramePlayer(FramePlayerState* state);
// Frees every surface and makes each slot's again from the state, a loaded bitmap as it was
// loaded and a text by printing it again as it was printed and capturing it; then the canvas
// is put back, its text printed again. The surfaces' pixels are then those of when the state
// was saved (in the same language and with the same hints).
void RestoreFramePlayer(const FramePlayerState& state);
// Whether a list's sounds are heard (on at start-up): off while a kept run is played faster
// than it was, or passed over to reach a tick.
void HearFrameSounds(bool heard);

// Frees every surface the player holds for the sprite table and puts the canvas's settings
// back as at start-up: with a fresh world, for a second run in one process.
void ResetFramePlayer();
// The surface that holds the slot's picture now; None when it holds none.
Surface SlotSurface(int16_t slot);
// True when, the world's list all played, every slot of the sprite table that has references
// holds a surface and no other slot does: the player and the world tell one story. Otherwise
// false, and *problem (when not null) names the slot. For tests; allocates nothing unless it
// finds a problem.
bool CheckSlotSurfaces(const World& world, std::string* problem);
