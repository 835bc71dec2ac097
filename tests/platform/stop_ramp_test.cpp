// The ramp that carries the output down to silence after a stop: no jump
// anywhere, whatever plays next and however the output is cut into buffers.
#include "platform/stop_ramp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Drives a StopRamp through Configure, Add and Start alone and judges it by the samples it leaves
// in interleaved 16-bit buffers. The order matters: a ramp is configured, given a buffer so that
// it has a last level, then started, and the Add calls after that carry the fade. StoppedAt packs
// those steps for the tests, and LargestStep measures the jumps. Lengths passed to Add count
// frames, so a buffer holds frames times channels samples.
constexpr int kLength = 220;  // 5 ms at 44.1 kHz

// Feeds one buffer whose last frame is the level, then stops.
StopRamp StoppedAt(const std::vector<int16_t>& level) {
    StopRamp ramp;
    ramp.Configure(static_cast<int>(level.size()), kLength);
    // Add writes into the buffer it is given, so it gets a copy and the caller's level stays a
    // clean reference.
    std::vector<int16_t> before = level;
    ramp.Add(before.data(), 1);
    ramp.Start();
    return ramp;
}

// The largest step between neighbouring frames of one channel, from the level before.
int LargestStep(const std::vector<int16_t>& out, int channels, const std::vector<int16_t>& level) {
    int largest = 0;
    for (int c = 0; c < channels; ++c) {
        // Starting from the level makes a jump between the last frame sent and the first of out
        // count as a step too.
        int previous = level[static_cast<size_t>(c)];
        // With two channels, c = 1 visits samples 1, 3, 5 and so on, one channel of the
        // interleaved buffer.
        for (size_t i = static_cast<size_t>(c); i < out.size(); i += static_cast<size_t>(channels)) {
            largest = std::max(largest, std::abs(out[i] - previous));
            previous = out[i];
        }
    }
    return largest;
}

TEST(StopRampTest, GoesSmoothlyFromTheLastFrameToSilence) {
    const std::vector<std::vector<int16_t>> levels = {{7000}, {-9000, 20000}, {32767, -32768, 1, 0, -1, 12345}};
    for (const auto& level : levels) {
        const int channels = static_cast<int>(level.size());
        SCOPED_TRACE(channels);
        StopRamp ramp = StoppedAt(level);
        std::vector<int16_t> out(static_cast<size_t>(kLength + 100) * channels, 0);
        ramp.Add(out.data(), kLength + 100);
        // The steepest step a raised cosine over the ramp can take, and rounding.
        const int bound = static_cast<int>(std::ceil(32768 * M_PI / (2 * (kLength + 1)))) + 1;
        // For 220 frames the bound is 32768 * pi / 442, about 232.9, taken up to 233 and then 234.
        // It is worked out for full scale, so it holds for quieter levels as well.
        EXPECT_LE(LargestStep(out, channels, level), bound);
        for (int c = 0; c < channels; ++c) {
            const int from = level[static_cast<size_t>(c)];
            int previous = from;
            for (int i = 0; i < kLength + 100; ++i) {
                const int v = out[static_cast<size_t>(i * channels + c)];
                EXPECT_LE(std::abs(v), std::abs(previous)) << "frame " << i << " goes back up";
                // The product is taken in int, where even -32768 * -32768 fits. A channel that
                // starts at 0 passes here with any v; the check above is what keeps it at 0.
                EXPECT_GE(v * from, 0) << "frame " << i << " crosses zero";
                if (i >= kLength) {
                    EXPECT_EQ(v, 0) << "frame " << i << " is past the ramp";
                }
                previous = v;
            }
        }
    }
}

TEST(StopRampTest, TheSameHoweverTheOutputIsCutIntoBuffers) {
    const std::vector<int16_t> level = {-20000, 15000};
    StopRamp whole = StoppedAt(level);
    std::vector<int16_t> expected(600, 0);
    whole.Add(expected.data(), 300);
    // Both cuts add up to 300 frames. The second puts one boundary a frame before the ramp's end
    // and the next exactly on it.
    for (const std::vector<int>& pieces : {std::vector<int>{1, 7, 100, 192}, std::vector<int>{219, 1, 80}}) {
        StopRamp ramp = StoppedAt(level);
        std::vector<int16_t> out(600, 0);
        int at = 0;
        for (int n : pieces) {
            // The position counts frames, hence times 2 for the two channels.
            ramp.Add(out.data() + at * 2, n);
            at += n;
        }
        EXPECT_EQ(out, expected) << "in " << pieces.size() << " pieces";
    }
}

TEST(StopRampTest, AddsOntoWhatPlaysNextAndClampsAtFullScale) {
    const std::vector<int16_t> level = {30000, -30000};
    StopRamp alone = StoppedAt(level);
    // Over zeros, Add leaves the bare ramp, which serves as the reference for the sum below.
    std::vector<int16_t> ramp(400, 0);
    alone.Add(ramp.data(), 200);
    StopRamp under = StoppedAt(level);
    std::vector<int16_t> next(400);
    // Even samples are the left channel: near 30000 + 3000 goes past full scale. The right one,
    // near -30000 + 8000, stays inside it.
    for (size_t i = 0; i < next.size(); ++i) next[i] = static_cast<int16_t>(i % 2 ? 8000 : 3000);
    std::vector<int16_t> out = next;
    under.Add(out.data(), 200);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], std::clamp(ramp[i] + next[i], -32768, 32767)) << "sample " << i;
    EXPECT_EQ(out[0], 32767) << "clamped, not wrapped";
}

TEST(StopRampTest, AStopDuringARampStartsFromWhatWasSentLast) {
    const std::vector<int16_t> level = {24000};
    StopRamp ramp = StoppedAt(level);
    std::vector<int16_t> first(60, 0);
    ramp.Add(first.data(), 60);
    // 60 of 220 frames are out. On a raised cosine the level is then near 19800, so a fade
    // restarted from 24000 would jump by about 4200, far over the 400 allowed below.
    ramp.Start();  // new music started and stopped before the next buffer
    std::vector<int16_t> second(kLength + 10, 0);
    ramp.Add(second.data(), kLength + 10);
    EXPECT_LE(std::abs(second[0] - first.back()), 400);
    EXPECT_LE(LargestStep(second, 1, {first.back()}), 400);
    // The second stop gets a full ramp of its own, so silence is due kLength frames after it, not
    // after the first.
    EXPECT_EQ(second[kLength], 0);
}

TEST(StopRampTest, LeavesTheOutputAloneWithoutAStop) {
    struct Case {
        const char* what;
        int channels;
        bool stop;
    } const cases[] = {
        {"never stopped", 2, false},
        {"more channels than it keeps", StopRamp::kMaxChannels + 1, true},
    };
    for (const Case& c : cases) {
        StopRamp ramp;
        ramp.Configure(c.channels, kLength);
        std::vector<int16_t> out(static_cast<size_t>(c.channels) * 300, 5000);
        // A loud buffer first, so that a fade wrongly played afterwards would show in next.
        ramp.Add(out.data(), 300);
        if (c.stop) ramp.Start();
        std::vector<int16_t> next(static_cast<size_t>(c.channels) * 300, -700);
        const std::vector<int16_t> unchanged = next;
        ramp.Add(next.data(), 300);
        EXPECT_EQ(next, unchanged) << c.what;
    }
    // Once the ramp is over, the output is left alone again.
    StopRamp ramp = StoppedAt({9000});
    std::vector<int16_t> out(kLength, 0);
    // Exactly the ramp's length, so the next Add begins on the first frame after it.
    ramp.Add(out.data(), kLength);
    std::vector<int16_t> later(50, 123);
    ramp.Add(later.data(), 50);
    EXPECT_EQ(later, std::vector<int16_t>(50, 123));
}

}  // namespace
