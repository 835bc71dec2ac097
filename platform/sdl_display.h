// SDL's search for a display, for the window backend: the display libraries'
// own lines kept off the terminal while SDL looks, and words for the line
// that says why no window could be opened.
#pragma once

#include <string>

// Between the two calls the Wayland client library's own lines are dropped:
// without XDG_RUNTIME_DIR it prints one while SDL merely probes for Wayland.
void QuietDisplayProbe();
void EndQuietDisplayProbe();

// Where a display was looked for: the variables SDL reads, or that none is set.
std::string DisplaysLookedAt();
