#pragma once
// The error screen: a message the game cannot go on after, drawn as a 640 x 480 frame for the
// window, in the game's Japanese face, or in a small built-in face (ASCII only, anything else
// shown as '?') when no Japanese face can be opened.

#include <cstdint>
#include <string>

constexpr int32_t kErrorFrameWidth = 640;
constexpr int32_t kErrorFrameHeight = 480;

enum class ErrorFace { Game, BuiltIn };
// The language of the line that says how to end (the built-in face has English alone).
enum class ErrorLanguage { Japanese, English };

// Draws the message, broken into lines that fit, and a line saying how to end, into the frame
// (kErrorFrameWidth x kErrorFrameHeight RGB565). A long message is drawn smaller until it fits
// whole; one too long even at the smallest size ends in a mark of the cut. Returns the face it
// used.
ErrorFace DrawErrorFrame(const std::string& message, uint16_t* frame,
                         ErrorLanguage language = ErrorLanguage::Japanese);
// The same in the built-in face, whatever fonts exist.
void DrawErrorFrameBuiltIn(const std::string& message, uint16_t* frame);

// From now on, notes every fresh press of a key or a pad's button that the window's event pump
// takes in (a key held from before, repeating, does not count).
void WatchForKeyPresses();
bool KeyPressedSinceWatching();
