// Music halted in the middle of a wave jumps to silence in one sample: a tick
// at every stop and switch. The ramp carries the last sample sent out down to
// zero over a few milliseconds, added to whatever plays next (silence or the
// next music, which starts at once), so the output never jumps.
#pragma once

#include <cstdint>

class StopRamp {
public:
    static constexpr int kMaxChannels = 8;

    // Interleaved 16-bit output of this many channels; a ramp of this many
    // frames. More channels than kMaxChannels: no ramp.
    void Configure(int channels, int lengthFrames);
    // The sound stops here: the next frames ramp down from the last one sent.
    void Start();
    // One mixed buffer, just before it is sent out.
    void Add(int16_t* samples, int frames);
    int Channels() const { return channels_; }

private:
    int channels_ = 0, length_ = 0;
    int position_ = -1;  // the next frame of the ramp; -1: none running
    float from_[kMaxChannels] = {}, last_[kMaxChannels] = {};
};
