#pragma once
// What the systems' own files ask of the SDL window beyond window.h.

// The pause key pressed, as the keyboard presses it: handled with the next events (the page's
// pause button). Nothing without a window.
void PressPauseKey();
