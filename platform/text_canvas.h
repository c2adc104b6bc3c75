#pragma once
// Text canvas: a hidden 529 x 217 image on a black background on which lines of Japanese text
// are printed in a bold face, and whose image can be captured as a bitmap. Called by the
// presentation's canvas operations.

#include <cstdint>
#include <string>

constexpr int32_t kCanvasWidth = 529;
constexpr int32_t kCanvasHeight = 217;

// Finds the face through fontconfig: "ＲＦシリウス-Ｍ" when installed, otherwise a bold face with
// Japanese glyphs. False, with the reason in error, when no Japanese face exists.
// The reason names no file: the face's file is CanvasFacePath().
bool CanvasOpenFont(std::string* error);
// The file of the face opened, or last tried; "" when none was found.
const std::string& CanvasFacePath();
// Where the face chosen can be remembered from one start to the next, so that a start need not
// look for it again while the system's fonts and their configuration stay as they were; ""
// where the face needs no looking for.
std::string CanvasFaceChoiceFolder();
// Before CanvasOpenFont: the folder of that record, read and written; "" for neither (a run
// nobody may be watching: headless, scripted, under CI).
void CanvasRememberFaceIn(const std::string& folder);
// Once the run has started: writes the record of a face looked up afresh at this start.
void CanvasKeepFaceChoice();
void CanvasCloseFont();

// Erases the image to black.
void CanvasClear();
// Draws the UTF-8 text with its top left at (x, y) at the given point size and colour; text
// that runs past the edge is cut off there. Returns the height of one line of that size.
int32_t CanvasPrint(int32_t x, int32_t y, int32_t points, uint8_t r, uint8_t g, uint8_t b,
                    const char* utf8);
// Draws the text the same way into another RGB565 image of width x height pixels (the options
// screen's, which is no part of the game): the canvas's image and its kept lines are left as
// they are. Returns the width of the line drawn.
int32_t PrintOnImage(uint16_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y,
                     int32_t points, uint8_t r, uint8_t g, uint8_t b, const char* utf8);
// The width in pixels of the text at the given point size.
int32_t CanvasTextWidth(int32_t points, const char* utf8);
// Height in pixels of one line at the given point size.
int32_t CanvasLineHeight(int32_t points);
// Pixel size of the face used for a point size.
int32_t CanvasPixelSize(int32_t points);
// A bitmap (see bitmap.h) holding a copy of the whole image.
int32_t CanvasCapture();
// The image itself, kCanvasWidth x kCanvasHeight RGB565 pixels.
const uint16_t* CanvasPixels();
