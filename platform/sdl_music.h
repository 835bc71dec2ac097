// The window backend's music on SDL_mixer: a file is opened by what it holds,
// the MP3 decoder keeps its own lines to itself, and a stop or a switch ramps
// the sound down over a few milliseconds instead of cutting it.
#pragma once

#include <atomic>
#include <string>

#include "platform/stop_ramp.h"

struct _Mix_Music;

class SdlMusic {
public:
    void Open();   // right after the audio device opens
    void Close();  // right before it closes
    // Stops what plays, then plays the file; false, with why set, when it cannot.
    bool Play(const std::string& path, bool loop, std::string& why);
    void Stop();

private:
    static void Mixed(void* self, unsigned char* stream, int bytes);

    _Mix_Music* music = nullptr;
    bool ramped = false;  // the ramp runs on the mixed output
    // On the audio thread only, but for the counts of halts asked for and done.
    StopRamp ramp;
    std::atomic<unsigned> haltsAsked{0}, haltsDone{0};
    unsigned haltsRamped = 0;
};
