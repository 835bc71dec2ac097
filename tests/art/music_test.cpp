// The seven loops read from their scores and heard from their samples: no
// melody note held a semitone from its chords, every section ending on a tone
// of its last chord, no bass too low to sound, and every loop as loud as the
// others whether on headphones or through a laptop's speaker.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/artgen/loudness.h"
#include "tools/artgen/music.h"
#include "tools/artgen/play.h"

namespace {

using artgen::Part;
using artgen::Score;
using artgen::ScoreNote;

Score Compose(int loop) {
    Score s;
    EXPECT_TRUE(artgen::ComposeLoop(artgen::LoopName(loop), &s)) << artgen::LoopName(loop);
    return s;
}

bool Semitone(int a, int b) {
    const int apart = std::abs(a - b) % 12;
    return apart == 1 || apart == 11;
}

// The share of the loop during which a melody note is held a semitone or a
// minor ninth from a chord or bass note sounding with it; a note ringing past
// the end sounds again at the start.
double HeldClashShare(const Score& s) {
    std::vector<std::pair<double, double>> spans;
    for (const ScoreNote& m : s.notes) {
        if (m.part != Part::Melody) continue;
        for (const ScoreNote& c : s.notes) {
            if (c.part == Part::Melody || !Semitone(m.midi, c.midi)) continue;
            for (int round = -1; round <= 1; ++round) {
                const double from = c.start + round * s.seconds;
                const double a = std::max(m.start, from), b = std::min(m.start + m.seconds, from + c.seconds);
                if (b > a) spans.emplace_back(a, b);
            }
        }
    }
    std::sort(spans.begin(), spans.end());
    double held = 0, reached = -1e9;
    for (const auto& [a, b] : spans) {
        held += std::max(0.0, b - std::max(a, reached));
        reached = std::max(reached, b);
    }
    return held / s.seconds;
}

class LoopScoreTest : public ::testing::TestWithParam<int> {};

TEST_P(LoopScoreTest, MelodyIsHeldASemitoneFromItsChordsUnderThreePercentOfTheLoop) {
    EXPECT_LT(HeldClashShare(Compose(GetParam())), 0.03);
}

TEST_P(LoopScoreTest, EverySectionEndsOnAToneOfItsLastChord) {
    const Score s = Compose(GetParam());
    const double bar = 4 * s.beat;
    for (int end = 8; end <= s.bars; end += 8) {
        SCOPED_TRACE("section ending at bar " + std::to_string(end));
        const ScoreNote* last = nullptr;
        for (const ScoreNote& n : s.notes)
            if (n.part == Part::Melody && n.start < end * bar - 1e-6 && (!last || n.start > last->start)) last = &n;
        ASSERT_NE(last, nullptr);
        std::set<int> chord;
        for (const ScoreNote& n : s.notes)
            if (n.part == Part::Chords && n.start >= (end - 1) * bar - 1e-6 && n.start < end * bar - 1e-6)
                chord.insert(n.midi % 12);
        EXPECT_TRUE(chord.count(last->midi % 12)) << "the melody ends on MIDI " << last->midi;
    }
}

TEST_P(LoopScoreTest, NoBassNoteBelowE1) {
    for (const ScoreNote& n : Compose(GetParam()).notes)
        if (n.part == Part::Bass) {
            EXPECT_GE(n.midi, 28) << "at " << n.start << " s";
        }
}

std::string LoopTestName(const ::testing::TestParamInfo<int>& info) {
    std::string name = artgen::LoopName(info.param);
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopScoreTest, ::testing::Range(0, artgen::LoopCount()), LoopTestName);

// Every loop played once, as the generator encodes it.
class LoopSoundTest : public ::testing::Test {
protected:
    struct Heard {
        std::string name;
        double full, laptop;
        int peak;
    };

    static void SetUpTestSuite() {
        for (int i = 0; i < artgen::LoopCount(); ++i) {
            const std::vector<int16_t> pcm = artgen::Play(Compose(i));
            std::vector<float> samples(pcm.size());
            int peak = 0;
            for (size_t k = 0; k < pcm.size(); ++k) {
                samples[k] = pcm[k] / 32768.0f;
                peak = std::max(peak, std::abs(static_cast<int>(pcm[k])));
            }
            heard.push_back({artgen::LoopName(i), artgen::IntegratedLoudness(samples, artgen::SampleRate),
                             artgen::IntegratedLoudness(samples, artgen::SampleRate, artgen::Band::Laptop), peak});
        }
    }

    // The widest gap between two loops' loudness.
    static double Spread(double Heard::*band) {
        double lo = 1e9, hi = -1e9;
        for (const Heard& h : heard) {
            lo = std::min(lo, h.*band);
            hi = std::max(hi, h.*band);
        }
        return hi - lo;
    }

    static std::vector<Heard> heard;
};

std::vector<LoopSoundTest::Heard> LoopSoundTest::heard;

TEST_F(LoopSoundTest, LoopsAreAsLoudAsEachOtherOnHeadphonesAndOnALaptop) {
    ASSERT_EQ(static_cast<int>(heard.size()), artgen::LoopCount());
    std::string table;
    for (const Heard& h : heard)
        table += h.name + ": " + std::to_string(h.full) + " LUFS, " + std::to_string(h.laptop) + " on a laptop\n";
    EXPECT_LE(Spread(&Heard::full), 1.5) << table;
    EXPECT_LE(Spread(&Heard::laptop), 3.0) << table;
}

TEST_F(LoopSoundTest, PeaksStayBelowMinusOneDecibelFullScale) {
    for (const Heard& h : heard) EXPECT_LE(h.peak, 0.8913 * 32767) << h.name;
}

// Ticks of a hat, short against the silence between them, would need a gain
// that clips them to reach the loops' loudness: it is held at the ceiling.
TEST(LoopPlayTest, GainStopsAtThePeakCeiling) {
    Score s;
    s.seconds = 10;
    s.beat = 0.5;
    for (int i = 0; i < 20; ++i) s.Hit(artgen::Drum::Hat, i * 0.5, 0.2);
    const std::vector<int16_t> pcm = artgen::Play(s);
    int peak = 0;
    for (int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LE(peak, 0.8913 * 32767);
    EXPECT_GE(peak, 0.88 * 32767) << "the gain went up to the ceiling";
}

TEST(LoopPlayTest, SilentScorePlaysSilence) {
    Score s;
    s.seconds = 2;
    const std::vector<int16_t> pcm = artgen::Play(s);
    EXPECT_EQ(pcm.size(), 2u * artgen::SampleRate);
    EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](int16_t v) { return v == 0; }));
}

}  // namespace
