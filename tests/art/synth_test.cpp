// The synthesiser listened to on its own: a held note keeps its pitch for as
// long as it lasts, the vibrato only swinging it by its depth, and a plucked
// string sounds the note it is asked for.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "tools/artgen/synth.h"

namespace {

using artgen::SampleRate;
using artgen::Voice;

double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }
double Cents(double f, double of) { return 1200 * std::log2(f / of); }

// One note alone in a track long enough for its release.
std::vector<int16_t> Render(Voice v, int midi, double seconds) {
    artgen::Track track(static_cast<int>((seconds + 2) * SampleRate));
    track.Note(v, 0.0, seconds, midi, 0.5);
    return track.Samples();
}

// The times, in samples, where the wave rises through zero.
std::vector<double> Rises(const std::vector<int16_t>& s, int from, int to) {
    std::vector<double> at;
    for (int i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) at.push_back(i - 1 + -s[i - 1] / static_cast<double>(s[i] - s[i - 1]));
    return at;
}

struct HeldCase {
    Voice voice;
    int midi;
};

std::ostream& operator<<(std::ostream& out, const HeldCase& c) {
    static const char* const Names[] = {"guitar", "bass", "lead", "brass", "flute", "pad", "organ", "bell"};
    return out << Names[static_cast<int>(c.voice)] << " " << c.midi;
}

class HeldNoteTest : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldNoteTest, KeepsItsPitchWithinTheVibratoForSeconds) {
    const HeldCase c = GetParam();
    const double seconds = 4.0, f = Frequency(c.midi);
    const std::vector<int16_t> s = Render(c.voice, c.midi, seconds);
    const std::vector<double> rises = Rises(s, 0, static_cast<int>(seconds * SampleRate));
    ASSERT_GT(rises.size(), f * seconds * 0.9) << "one rise a period";
    // The pitch over every four periods: short against the vibrato's swing.
    const double allowed = Cents(1 + artgen::VibratoDepth, 1) + 1.5;
    double worst = 0, sum = 0;
    int spans = 0;
    for (size_t k = 0; k + 4 < rises.size(); ++k) {
        const double cents = Cents(4.0 * SampleRate / (rises[k + 4] - rises[k]), f);
        if (std::fabs(cents) > std::fabs(worst)) worst = cents;
        sum += cents;
        ++spans;
    }
    EXPECT_LE(std::fabs(worst), allowed) << "the pitch wandered " << worst << " cents from the note";
    EXPECT_NEAR(sum / spans, 0.0, 1.0) << "the note is held in tune on average";
}

INSTANTIATE_TEST_SUITE_P(Voices, HeldNoteTest,
                         ::testing::Values(HeldCase{Voice::Flute, 79}, HeldCase{Voice::Lead, 64},
                                           HeldCase{Voice::Brass, 70}, HeldCase{Voice::Organ, 57},
                                           HeldCase{Voice::Flute, 45}));

// The strongest frequency within half a semitone of the note, in a Hann window.
double StrongestNear(const std::vector<int16_t>& s, int from, int length, double f) {
    double best = -1, bestF = f;
    for (double cents = -60; cents <= 60; cents += 0.5) {
        const double fr = f * std::pow(2.0, cents / 1200), w = 2 * M_PI * fr / SampleRate;
        double re = 0, im = 0;
        for (int i = 0; i < length; ++i) {
            const double h = (0.5 - 0.5 * std::cos(2 * M_PI * i / length)) * s[from + i];
            re += h * std::cos(w * i);
            im += h * std::sin(w * i);
        }
        if (re * re + im * im > best) {
            best = re * re + im * im;
            bestF = fr;
        }
    }
    return bestF;
}

TEST(PluckedStringTest, SoundsItsNoteAcrossTheGuitarsRange) {
    for (int midi : {52, 57, 64, 69, 74, 79}) {
        SCOPED_TRACE(midi);
        const double f = Frequency(midi);
        const std::vector<int16_t> s = Render(Voice::Guitar, midi, 1.0);
        EXPECT_NEAR(Cents(StrongestNear(s, SampleRate / 4, 4096, f), f), 0.0, 2.0);
    }
}

}  // namespace
