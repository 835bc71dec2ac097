// The frame pacing on a clock of its own: the game's frame loop played
// against it, each frame checked to end in the millisecond its wait is over
// (never before), and the wait to sleep rather than spin.
#include "platform/frame_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint64_t Ms = 1000000;  // nanoseconds
constexpr uint64_t Us = 1000;

// What the game does in one frame: draws for drawNs, then polls the clock
// until waitMs have passed since the frame's first reading.
struct Frame {
    uint64_t drawNs;
    int waitMs;
};

std::vector<Frame> Frames(int n, uint64_t drawNs, int waitMs) { return std::vector<Frame>(n, {drawNs, waitMs}); }

std::vector<Frame> operator+(std::vector<Frame> a, const std::vector<Frame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// How long after its time a sleep wakes: by the frame it is in and how long
// it was asked to sleep.
using LateWake = std::function<uint64_t(int frame, uint64_t asked)>;

// What the fake clock saw of one frame.
struct Seen {
    int64_t lateNs;  // from the moment it was drawn and its wait over to the moment the game saw it end
    int length;      // the game's last reading minus its first
    int readings, wakes;
    bool truthful;   // every reading was the clock's millisecond when it was returned
};

// The game's frame loop against a fake monotonic clock starting at startNs.
// Each reading costs the game a microsecond; the loop between the end of a
// wait and the next frame's first reading, fifty.
std::vector<Seen> Play(uint64_t startNs, const std::vector<Frame>& frames, const LateWake& late) {
    uint64_t t = startNs;
    int frame = 0, wakes = 0;
    FramePacing pacing([&] { return t; },
                       [&](uint64_t until) {
                           const uint64_t asked = until > t ? until - t : 0;
                           t = (until > t ? until : t) + late(frame, asked);
                           ++wakes;
                       });
    std::vector<Seen> seen;
    for (; frame < static_cast<int>(frames.size()); ++frame) {
        pacing.FrameBegins();
        t += 50 * Us;
        Seen s{0, 0, 0, 0, true};
        wakes = 0;
        uint64_t answered = 0;  // when the last reading was returned
        auto read = [&] {
            const uint32_t r = pacing.Read();
            answered = t;
            s.truthful = s.truthful && r == static_cast<uint32_t>(t / Ms);
            ++s.readings;
            t += Us;
            return r;
        };
        const uint32_t start = read();
        const uint64_t over = (answered / Ms + static_cast<uint64_t>(frames[frame].waitMs)) * Ms;
        t += frames[frame].drawNs;
        const uint64_t done = std::max(over, t);  // the frame can end once drawn and waited
        uint32_t last = start;
        while (static_cast<int>((last = read()) - start) < frames[frame].waitMs) {
        }
        s.lateNs = static_cast<int64_t>(answered) - static_cast<int64_t>(done);
        s.length = static_cast<int>(last - start);
        s.wakes = wakes;
        seen.push_back(s);
    }
    return seen;
}

uint64_t OnTime(int, uint64_t) { return 0; }

struct Case {
    std::string name;
    uint64_t startNs;
    std::vector<Frame> frames;
    LateWake late;
    std::vector<std::pair<int, int64_t>> mayBeLate;  // frames allowed to end late, and by how much at most
};

TEST(FramePacingTest, FramesEndInTheMillisecondTheirWaitIsOver) {
    constexpr uint64_t Start = 5000 * Ms + 123 * Us;
    const uint64_t wrap = (uint64_t{1} << 32) * Ms;  // where the millisecond reading wraps
    const std::vector<Case> cases = {
        {"steady frames", Start, Frames(40, 2 * Ms, 17), OnTime, {}},
        {"steady frames across the reading's wrap", wrap - 300 * Ms, Frames(40, 2 * Ms, 17), OnTime, {}},
        {"drawing takes nearly the whole frame", Start, Frames(40, 16 * Ms + 900 * Us, 17), OnTime, {}},
        {"a late frame: drawn longer than its wait",
         Start, Frames(10, 2 * Ms, 17) + Frames(1, 30 * Ms, 17) + Frames(20, 2 * Ms, 17), OnTime, {}},
        {"a late frame: drawn for most of its wait",
         Start, Frames(10, 2 * Ms, 17) + Frames(1, 15 * Ms, 17) + Frames(20, 2 * Ms, 17), OnTime, {}},
        {"the wait grows", Start, Frames(10, 2 * Ms, 17) + Frames(20, 2 * Ms, 30), OnTime, {}},
        {"the wait shrinks by the wake-ahead",
         Start, Frames(10, 2 * Ms, 17) + Frames(20, 2 * Ms, 17 - int{FramePacing::WakeAheadMs}), OnTime, {}},
        // The one frame that waits less than expected wakes at the expected
        // end's wake-ahead; the next ones keep time again.
        {"the wait shrinks by more",
         Start, Frames(10, 2 * Ms, 17) + Frames(20, 2 * Ms, 5), OnTime,
         {{10, static_cast<int64_t>((17 - FramePacing::WakeAheadMs - 5) * Ms + 100 * Us)}}},
        {"no wait at all, then the frames wait again",
         Start, Frames(10, 2 * Ms, 17) + Frames(5, 2 * Ms, 0) + Frames(20, 2 * Ms, 17), OnTime, {}},
        {"the long sleep of one frame wakes past the frame's end",
         Start, Frames(40, 2 * Ms, 17),
         [](int frame, uint64_t asked) { return frame == 10 && asked > 2 * Ms ? 6 * Ms : 0; },
         {{10, 6 * Ms}}},
        {"one nap wakes most of a millisecond late",
         Start, Frames(40, 2 * Ms, 17),
         [](int frame, uint64_t asked) { return frame == 10 && asked <= 2 * Ms ? 900 * Us : 0; }, {}},
        // A core shared with a busy process: waking from a long sleep takes
        // milliseconds, from a nap a few microseconds.
        {"every long sleep wakes three milliseconds late",
         Start, Frames(60, 2 * Ms, 17),
         [](int, uint64_t asked) { return asked > 2 * Ms ? 3 * Ms : 5 * Us; }, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Seen> seen = Play(c.startNs, c.frames, c.late);
        for (size_t i = 0; i < seen.size(); ++i) {
            const Seen& s = seen[i];
            const std::string at = c.name + ", frame " + std::to_string(i);
            int64_t allowed = 1 * Ms;
            for (const auto& [frame, ns] : c.mayBeLate)
                if (static_cast<size_t>(frame) == i) allowed = ns;
            EXPECT_TRUE(s.truthful) << at;
            EXPECT_GE(s.lateNs, 0) << at;  // never early
            EXPECT_LT(s.lateNs, allowed) << at;  // nor doubled
            // Asleep, not spinning: a few readings for each millisecond.
            EXPECT_LE(s.readings, 3 * (s.length + 2)) << at;
        }
    }
}

// Each wake costs the processor some microseconds: a steady frame sleeps
// through most of its wait at once.
TEST(FramePacingTest, SteadyFramesWakeAFewTimesAFrame) {
    const std::vector<Seen> seen = Play(7000 * Ms, Frames(30, 2 * Ms, 17), OnTime);
    for (size_t i = 2; i < seen.size(); ++i) EXPECT_LE(seen[i].wakes, int{FramePacing::WakeAheadMs} + 1) << i;
}

}  // namespace
