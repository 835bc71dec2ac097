// What differs between the window and the headless test bed: events, input,
// clock, presentation and sound. Everything drawn is shared (kit.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless.h"

class KitBackend {
public:
    virtual ~KitBackend() = default;
    virtual bool Open(bool windowed, const std::string& title) = 0;  // false: no window
    virtual void Close() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void Count() {}              // a ProcessMessage call begins
    virtual bool Pump() = 0;             // handles events; false once the window is closed
    virtual void Present(const uint32_t* frame) = 0;
    // Memory the backend shows as it stands (800x600, 0xAARRGGBB, no padding),
    // for the kit to draw its frame in so that presenting copies nothing;
    // null: the kit draws in its own buffer. It may change between frames,
    // the backend carrying the frame along.
    virtual uint32_t* Canvas() { return nullptr; }
    virtual uint32_t Milliseconds() = 0;
    virtual bool Keys(unsigned char* keys) = 0;  // false when the keys cannot be read
    virtual void Mouse(int* x, int* y) = 0;
    virtual int Buttons() = 0;
    virtual bool PlayMusic(const std::string& path, bool loop, std::string& why) = 0;
    virtual void StopMusic() = 0;
    virtual uint32_t Seed() = 0;
    virtual bool Recording() const { return false; }
    virtual int CallNumber() const { return 0; }
};

KitBackend* SdlBackend();
KitBackend* HeadlessBackend();

// The classic PC scan code of an SDL scan code; 0 for a key the game's key
// buffer has no place for.
int PcScanCode(int sdlScancode);

// Kit internals shared with the backends.
namespace kit {
void Reset();                                // back to the program-start state
void Select(KitBackend* backend);            // for the next KitInit
void SetQuiet(bool quiet);
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogOncePerPath(const char* what, const std::string& path, const std::string& why);
std::vector<headless::KitCall>& RecordStore();
bool Ended();
int TextSize();
int BlendMode();
int BlendValue();
uint32_t TransparentColor();
const std::string& MusicPlaying();
const uint32_t* BackBuffer();
bool SavePng(const uint32_t* frame, const char* path);
void UseFixedTextWidth(int pixelsPerByte);
}  // namespace kit
