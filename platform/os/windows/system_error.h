#pragma once
// The system's own words for a Windows error code.

#include <string>

// "The handle is invalid (Windows error 6)": the system's text in the player's language, with
// the number; the number alone when the system has no text for it.
std::string SystemErrorText(unsigned long error);
