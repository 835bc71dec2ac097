// What the Linux desktop needs beyond SDL: a quiet sound probe and a title
// that old window managers read right.
#pragma once

#include <SDL2/SDL.h>

#include <string>

// Turns off the sound library's own error lines: when there is no sound
// device the game says so in its one line.
void QuietSoundLibrary();

// SDL writes the legacy WM_NAME in the locale's encoding, or as Latin-1 in
// the C locale; this writes it as UTF-8 beside _NET_WM_NAME. Nothing off X11.
void WriteLegacyTitle(SDL_Window* window, const std::string& title);
