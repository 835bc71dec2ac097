// The window's keys and mouse buttons: what SDL says is held, and besides it
// the presses too short for the game to see. The game looks at its input once
// a frame, so a tap that goes down and up between two ProcessMessage calls is
// kept held for the frame that follows.
#pragma once

#include <SDL2/SDL.h>

class SdlInput {
public:
    void BeginPump();                     // a ProcessMessage call begins
    void Handle(const SDL_Event& e);
    void EndPump();                       // the taps of this pump are held until the next
    bool Keys(unsigned char* keys) const;  // sets the held keys by PC scan code
    int Buttons(SDL_Window* window) const;  // 1 left, 2 right

private:
    int pressedButtons = 0, downButtons = 0, tappedButtons = 0;
    unsigned char pressedKeys[256] = {}, downKeys[256] = {}, tappedKeys[256] = {};
};
