#include "platform/frame_pacing.h"

#include <time.h>

#include <cerrno>

void SleepUntilMonotonic(uint64_t ns) {
    const timespec at{static_cast<time_t>(ns / 1000000000u), static_cast<long>(ns % 1000000000u)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// A frame's length is only known once the next one begins; two equal ones in
// a row let the next frame sleep through most of its wait.
void FramePacing::FrameBegins() {
    const int length = frameStarted && waited ? static_cast<int>(lastReading - frameStart) : -1;
    steadyWait = length >= 0 && length == waitLength;
    waitLength = length;
    frameStarted = waited = false;
}

// A third reading in the same millisecond first gives the processor away
// until just past the next millisecond, so the wait holds no core and still
// ends within some microseconds of its time. The first repeat answers at
// once: that is the frame's start reading right after a wait. Each wake costs
// the processor some twenty microseconds, so when the last two frames waited
// equally long the first nap sleeps at once to WakeAheadMs before that end;
// the rest is napped as usual, and a wait up to WakeAheadMs shorter still
// ends on time.
uint32_t FramePacing::Read() {
    uint64_t ns = now();
    uint32_t reading = static_cast<uint32_t>(ns / 1000000u);
    if (!frameStarted) {
        frameStarted = true;
        frameStart = reading;
    }
    if (reading == lastReading && ++repeats >= 2) {
        waited = true;
        uint32_t until = reading + 1;
        const uint32_t expectedEnd = frameStart + static_cast<uint32_t>(waitLength);
        if (steadyWait && static_cast<int>(expectedEnd - WakeAheadMs - until) > 0) until = expectedEnd - WakeAheadMs;
        sleepUntil((ns / 1000000u + (until - reading)) * 1000000u + PastTickNs);
        ns = now();
        reading = static_cast<uint32_t>(ns / 1000000u);
    }
    if (reading != lastReading) repeats = 0;
    lastReading = reading;
    return reading;
}
