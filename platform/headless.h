// The headless test bed: the same kit with no window and no audio, a scripted
// input timeline advanced at every ProcessMessage call, a virtual clock, and a
// record of every kit call. Used by the tests and by the scenario runner.
//
// The timeline counts ProcessMessage calls from 1. An event "at call C" is in
// force from the moment call C is made; events of one kind stay in force until a
// later event of that kind replaces them. Events may be given in any order; those
// of one call play in the order given, and one given for a call already begun
// never plays.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace headless {

// One kit call as the game made it.
struct KitCall {
    int call = 0;              // the ProcessMessage count when it was made
    std::string op;            // the operation's name, e.g. "DrawRect"
    std::vector<double> args;  // its numeric arguments in order
    std::string text;          // its path, title or formatted text, if any
    int result = 0;            // what it returned; GetMousePosition's args are the position it gave
};

// Selects the headless backend for the next KitInit and resets everything:
// script, record, clock (start 0), seed (1), images, blend mode, colour key,
// text size, music, presented count, the key-fail and kit-fail settings.
void Install();

// Goes back to the SDL backend for the next KitInit.
void Uninstall();

void SetSeed(uint32_t seed);
void SetClockStart(uint32_t firstReading);  // the first GetMilliseconds reading
void SetKitInitFails(bool fails);
void SetQuiet(bool quiet);                  // mute the kit's standard-error log
void SetRecording(bool on);                 // keep the call record (on after Install; it grows every call)

void MouseAt(int call, int x, int y, int buttons);
void KeyAt(int call, int scanCode, bool down);
void CloseAt(int call);                     // ProcessMessage non-zero from call on
void KeyFailAt(int call);                   // GetKeyStates fails in the frame call starts
void OnCall(std::function<void(int call)> hook);  // runs inside every ProcessMessage

// Sets the mouse at once, for tests that call game code outside a frame loop.
void SetMouse(int x, int y, int buttons);
void SetKey(int scanCode, bool down);

// Fixed-width text metrics (width = bytes * pixelsPerByte); 0 restores the real font.
void UseFixedTextWidth(int pixelsPerByte);

int Calls();                                // ProcessMessage calls so far
int Presented();                            // PresentFrame calls so far
const std::vector<KitCall>& Record();
void ClearRecord();
std::vector<KitCall> CallsNamed(const std::string& op);

// Kit state, for dumps and assertions.
int TextSize();
int BlendMode();
int BlendValue();
uint32_t TransparentColor();               // 0xRRGGBB in force for the next load
std::string MusicPlaying();                 // empty when nothing plays
bool Ended();                               // KitEnd has run

// The back buffer (800x600, 0xAARRGGBB) and the last presented frame.
const uint32_t* BackBuffer();
const uint32_t* PresentedFrame();
uint32_t PixelAt(int x, int y);             // of the back buffer
bool SavePresentedPng(const char* path);
bool SaveBackBufferPng(const char* path);

}  // namespace headless
