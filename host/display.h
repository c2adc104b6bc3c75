#pragma once
// The display interface the game draws through: the platform's display routines, unchanged.
#include "platform/display.h"
