// How the window waits out a frame. The game waits for a frame's end by
// polling the millisecond clock, so the waiting is decided inside the clock
// readings: when to give the processor away, and until when.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

// The monotonic clock in nanoseconds, and a sleep until an absolute reading
// of it (which may wake late, never early).
using PacingNow = std::function<uint64_t()>;
using PacingSleepUntil = std::function<void(uint64_t ns)>;

void SleepUntilMonotonic(uint64_t ns);

class FramePacing {
public:
    // The long sleep of a steady frame wakes this many milliseconds before
    // the frame's expected end and naps the rest: on a core shared with a
    // busy process, waking from some fifteen milliseconds of sleep takes two
    // or three milliseconds, from one millisecond a few microseconds.
    static constexpr uint32_t WakeAheadMs = 4;
    // A nap wakes this far past its millisecond, to be sure it has begun.
    static constexpr uint64_t PastTickNs = 20000;

    FramePacing(PacingNow now, PacingSleepUntil sleepUntil) : now(std::move(now)), sleepUntil(std::move(sleepUntil)) {}

    void FrameBegins();  // the frame before has ended its wait
    uint32_t Read();     // the clock's millisecond, perhaps after a sleep

    PacingNow now;
    PacingSleepUntil sleepUntil;
    uint32_t lastReading = 0;
    int repeats = 0;  // readings in lastReading's millisecond after the first
    bool frameStarted = false, waited = false, steadyWait = false;  // this frame's and the last two's
    uint32_t frameStart = 0;
    int waitLength = -1;  // the last frame's, from its first reading to its last; -1 when it did not wait
};
