// The loudness meter against the broadcasters' own test signals, and its
// laptop band against the high-pass it stands for.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/artgen/loudness.h"

namespace {

using artgen::Band;
using artgen::IntegratedLoudness;

struct Stretch {
    double dbfs;  // the sine's amplitude
    double seconds;
};

// A 1 kHz sine at each level in turn, the same in both channels.
std::vector<std::vector<float>> Sines(const std::vector<Stretch>& stretches, int rate, double hz = 1000) {
    std::vector<float> s;
    for (const Stretch& st : stretches) {
        const double a = std::pow(10.0, st.dbfs / 20);
        const size_t n = static_cast<size_t>(st.seconds * rate);
        for (size_t i = 0; i < n; ++i) s.push_back(static_cast<float>(a * std::sin(2 * M_PI * hz * s.size() / rate)));
    }
    return {s, s};
}

struct MeterCase {
    const char* name;
    std::vector<Stretch> stretches;
    int rate;
    double lufs;
};

std::ostream& operator<<(std::ostream& out, const MeterCase& c) { return out << c.name; }

class MeterTest : public ::testing::TestWithParam<MeterCase> {};

TEST_P(MeterTest, ReadsTheReferenceLoudness) {
    const MeterCase& c = GetParam();
    EXPECT_NEAR(IntegratedLoudness(Sines(c.stretches, c.rate), c.rate), c.lufs, 0.1);
}

// The first five cases of EBU Tech 3341: steady tones, then quiet and silent
// stretches the gates must leave out.
INSTANTIATE_TEST_SUITE_P(
    Ebu, MeterTest,
    ::testing::Values(MeterCase{"steady", {{-23, 20}}, 48000, -23.0},
                      MeterCase{"steady_quieter", {{-33, 20}}, 48000, -33.0},
                      MeterCase{"relative_gate", {{-36, 10}, {-23, 60}, {-36, 10}}, 48000, -23.0},
                      MeterCase{"absolute_gate", {{-72, 10}, {-36, 10}, {-23, 60}, {-36, 10}, {-72, 10}}, 48000, -23.0},
                      MeterCase{"gated_mean", {{-26, 20}, {-20, 20.1}, {-26, 20}}, 48000, -23.0},
                      MeterCase{"our_rate", {{-23, 20}}, 32000, -23.0},
                      MeterCase{"our_rate_gated", {{-72, 10}, {-36, 10}, {-23, 60}, {-36, 10}, {-72, 10}}, 32000,
                                -23.0}),
    [](const ::testing::TestParamInfo<MeterCase>& info) { return std::string(info.param.name); });

TEST(MeterTest, OneChannelIsOneSpeaker) {
    const std::vector<float> mono = Sines({{-23, 10}}, 32000)[0];
    EXPECT_NEAR(IntegratedLoudness(mono, 32000), -26.0, 0.1);
}

TEST(MeterTest, SilenceAndSoundsShorterThanABlockHaveNoLoudness) {
    EXPECT_EQ(IntegratedLoudness(std::vector<float>(32000 * 3, 0.0f), 32000), -HUGE_VAL);
    EXPECT_EQ(IntegratedLoudness(Sines({{-23, 0.3}}, 32000)[0], 32000), -HUGE_VAL);
    EXPECT_EQ(IntegratedLoudness(std::vector<float>(), 32000), -HUGE_VAL);
}

// A 150 Hz Butterworth high-pass: 3 dB down at its corner, 12 dB an octave
// below it, nothing taken above.
TEST(MeterTest, LaptopBandLosesWhatASmallSpeakerLoses) {
    struct Case {
        double hz, down;
    };
    for (const Case c : {Case{1000, 0.0}, Case{150, 3.01}, Case{60, 16.03}, Case{3000, 0.0}}) {
        SCOPED_TRACE(c.hz);
        const std::vector<std::vector<float>> tone = Sines({{-20, 10}}, 32000, c.hz);
        EXPECT_NEAR(IntegratedLoudness(tone, 32000) - IntegratedLoudness(tone, 32000, Band::Laptop), c.down, 0.1);
    }
}

}  // namespace
