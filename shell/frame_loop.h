// The shape of every screen's frame loop. A screen passes its body; the loop
// reads the keys, notes the clock, clears, runs the body, presents and waits.
#pragma once

#include "platform/kit.h"

// What a frame body asks of the loop.
enum class FrameStep {
    Show,   // present this frame and go on
    Leave,  // an exit test of the body held: leave now, without showing the frame
};

// Why a loop ended.
enum class LoopEnd {
    Closed,   // ProcessMessage reported the end
    KeyFail,  // GetKeyStates failed
    Body,     // the body left
    Escape,   // Escape was down after the frame was shown
};

// The pacing of one frame: 17 ms from the clock reading, on the signed 32-bit
// difference so that a wrap of the clock does not matter.
constexpr int FrameMilliseconds = 17;

inline int ElapsedSince(int start) {
    return static_cast<int>(static_cast<unsigned>(GetMilliseconds(0)) - static_cast<unsigned>(start));
}

inline void WaitFrameEnd(int start) {
    while (ElapsedSince(start) < FrameMilliseconds) {
    }
}

// Runs frames until an exit. keys is the screen's 256-byte key buffer; with
// escapeLeaves the loop ends after a shown frame whose keys hold Escape.
template <class Body>
LoopEnd RunFrameLoop(unsigned char* keys, bool escapeLeaves, Body body) {
    while (ProcessMessage() == 0) {
        if (GetKeyStates(keys) != 0) return LoopEnd::KeyFail;
        const int start = GetMilliseconds(0);
        ClearFrame();
        if (body() == FrameStep::Leave) return LoopEnd::Body;
        PresentFrame();
        if (escapeLeaves && keys[KeyEscape] == 1) return LoopEnd::Escape;
        WaitFrameEnd(start);
    }
    return LoopEnd::Closed;
}
