#pragma once
// The viewer's bar over the bottom of the window's picture: play or pause, the speed, the time
// and a track with the place in the run, in the player's language, on a black sheet with the
// menus' pink edge. Only the window shows it: it is never part of the game's frame.

#include <cstdint>
#include <string>

#include "platform/window.h"

struct ViewerBarState {
    bool playing = false;
    int32_t speed = 1;  // 1, 2, 4 or 8
    int64_t tick = 0;   // the tick on show, 1 to last
    int64_t last = 1;
    int32_t fps = 30;             // ticks a second, for the time
    std::string otherVersion;     // the version that made the run, when it is not this one
    bool operator==(const ViewerBarState&) const = default;
};

// "m:ss" of a count of ticks at fps ticks a second.
std::string ViewerTime(int64_t ticks, int32_t fps);

// The bar drawn for the state, with its place on the frame.
WindowStrip DrawViewerBar(const ViewerBarState& state);
// Whether the bar last drawn, for `drawn`, shows `now` as it is: the same but for a tick that
// changes neither the second shown nor the place on the track.
bool ViewerBarShows(const ViewerBarState& drawn, const ViewerBarState& now);
// The tick a click at (x, y) of the frame asks for, on the track of the bar last drawn; -1
// when the point is not on the track.
int64_t ViewerBarTickAt(int32_t x, int32_t y, int64_t last);
