#pragma once
// Watching a kept run again in the window: the run played as it was played, with a bar of the
// viewer's own over the picture (pause, speeds, a tick at a time, seeks), left with Esc.

#include <string>

// Asks for the run in the file at `path` to be opened in the viewer once the tick in progress
// has ended; the game in progress waits, as it was, until the viewer is left. For the options
// screen's records page, a file dropped onto the window and the page's shared links.
void RequestRunViewer(const std::string& path);
