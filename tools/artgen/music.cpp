// Seven loops: the strategy theme on the guitar and a battle theme for each
// enemy country, each in its own key and tempo, composed from a seed.
#include "music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "canvas.h"

namespace artgen {

namespace {

// Semitones above the tonic for the seven degrees. Harmonic differs from Minor only in its last
// entry, 11 for 10, which puts the seventh a semitone below the octave.
constexpr int Minor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int Harmonic[7] = {0, 2, 3, 5, 7, 8, 11};
constexpr int Major[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int Dorian[7] = {0, 2, 3, 5, 7, 9, 10};

// The style picks the bass line and drum pattern. It also sets how long notes ring and how the
// track is echoed, so a new style has to be considered in each of those places.
enum class Style { Calm, March, Drive, Funk, Forest, Ancient, Heroic };

struct Theme {
    const char* name;     // the file name in the music folder
    int root;             // MIDI number of the key's tonic
    const int* scale;
    double bpm;
    int bars;             // 4/4 bars in one loop
    uint32_t seed;
    Style style;
    // Degrees count from 0, so 0 is the chord on the tonic and 4 the one on the fifth. The eight
    // entries repeat through the loop.
    int progression[8];   // scale degree of each bar's chord
    Voice lead, chords;
};

// A row is found by its exact file name. The bar counts are multiples of 8, because Compose lays
// the melody in whole sections of eight bars; odd bars at the end would get chords and drums but
// no tune.
const Theme Themes[] = {
    {"bgm0018 guitar minor.mp3", 57, Minor, 96, 16, 18, Style::Calm, {0, 5, 2, 6, 0, 3, 4, 4}, Voice::Flute, Voice::Guitar},
    {"d1.mp3", 48, Harmonic, 150, 32, 101, Style::March, {0, 5, 3, 4, 0, 5, 6, 4}, Voice::Brass, Voice::Pad},
    {"d2.mp3", 52, Minor, 138, 24, 202, Style::Drive, {0, 6, 5, 6, 0, 3, 5, 6}, Voice::Lead, Voice::Guitar},
    {"d3.mp3", 50, Dorian, 128, 24, 303, Style::Funk, {0, 3, 0, 3, 5, 4, 3, 4}, Voice::Lead, Voice::Organ},
    {"d4.mp3", 54, Dorian, 118, 24, 404, Style::Forest, {0, 6, 5, 6, 0, 3, 6, 0}, Voice::Flute, Voice::Guitar},
    {"d5.mp3", 46, Harmonic, 110, 24, 505, Style::Ancient, {0, 1, 0, 4, 5, 1, 4, 4}, Voice::Organ, Voice::Pad},
    {"d6.mp3", 55, Major, 144, 32, 606, Style::Heroic, {0, 4, 5, 3, 0, 3, 4, 4}, Voice::Brass, Voice::Pad},
};

struct Composer {
    const Theme& th;
    Score& score;
    double beat;  // seconds

    // Turns a scale degree into a MIDI number for degrees below 0 or above 6 as well. For -2, d
    // becomes 5 and o becomes -1, so in Minor the result is root - 12 + 8 for octave 0. The added
    // 7 is needed because % keeps the sign in C++.
    int Pitch(int degree, int octave) const {
        const int d = ((degree % 7) + 7) % 7, o = (degree - d) / 7;
        return th.root + 12 * (octave + o) + th.scale[d];
    }
    int Chord(int bar) const { return th.progression[bar % 8]; }
    // Start time in seconds, with beats counted from 0 inside the bar. At 150 bpm a beat lasts 0.4
    // s, so At(1, 2) is 6 beats in, or 2.4 s. Beats of 4 and more run on into the next bar, which
    // Melody relies on.
    double At(int bar, double beats) const { return (bar * 4 + beats) * beat; }

    void Accompany(Voice v, double at, double length, int midi, double volume) {
        score.Note(Part::Chords, v, at, length, midi, volume);
    }
    void Bass(double at, double length, int midi, double volume) {
        score.Note(Part::Bass, Voice::Bass, at, length, midi, volume);
    }

    void Harmony(int bar) {
        const int c = Chord(bar);
        const bool calm = th.style == Style::Calm || th.style == Style::Forest;
        if (th.chords == Voice::Guitar) {
            // Broken chords in eighths: root, fifth, third and octave.
            static const int Order[8] = {0, 4, 2, 7, 4, 2, 0, 4};
            for (int i = 0; i < 8; ++i) {
                const int step = Order[i];
                const int deg = step == 7 ? c + 7 : c + step;
                Accompany(Voice::Guitar, At(bar, i * 0.5), beat * (calm ? 1.5 : 0.45), Pitch(deg, 0),
                           calm ? 0.5 : 0.35);
            }
        } else if (th.style == Style::Funk) {
            static const double Stabs[] = {0.5, 1.5, 2.75, 3.5};
            for (double s : Stabs)
                for (int k = 0; k < 3; ++k) Accompany(th.chords, At(bar, s), beat * 0.3, Pitch(c + 2 * k, 0), 0.13);
        } else {
            for (int k = 0; k < 3; ++k) Accompany(th.chords, At(bar, 0), beat * 3.8, Pitch(c + 2 * k, 0), 0.12);
        }
        // The bass.
        const int b = Pitch(c, -1);
        switch (th.style) {
        case Style::Calm:
            Bass(At(bar, 0), beat * 1.8, b, 0.5);
            Bass(At(bar, 2), beat * 1.8, Pitch(c + 4, -1), 0.45);
            break;
        case Style::Forest:
            Bass(At(bar, 0), beat * 2.8, b, 0.5);
            Bass(At(bar, 3), beat * 0.9, Pitch(c + 4, -1), 0.4);
            break;
        case Style::Funk: {
            // Root, octave, fifth and seventh counted in the scale, so the fifth of
            // a diminished chord stays the key's own note.
            static const double Hits[] = {0, 0.75, 1.5, 2, 2.5, 3.25};
            static const int Up[] = {0, 7, 0, 4, 6, 7};
            for (int i = 0; i < 6; ++i) Bass(At(bar, Hits[i]), beat * 0.4, Pitch(c + Up[i], -1), 0.5);
            break;
        }
        case Style::Ancient:
            // Octaves from the root up: an octave down would sink below what a bass can sound.
            for (int i = 0; i < 4; ++i) Bass(At(bar, i), beat * 0.9, b + (i % 2 ? 12 : 0), 0.55);
            break;
        default:
            for (int i = 0; i < 8; ++i) Bass(At(bar, i * 0.5), beat * 0.42, b + (i % 2) * 12, 0.45);
            break;
        }
    }

    void Drums(int bar) {
        const bool sectionStart = bar % 8 == 0;
        switch (th.style) {
        case Style::Calm:
            for (int i = 0; i < 8; ++i) score.Hit(Drum::Shaker, At(bar, i * 0.5), i % 2 ? 0.25 : 0.4);
            score.Hit(Drum::Kick, At(bar, 0), 0.35);
            break;
        case Style::Forest:
            for (int i = 0; i < 8; ++i) score.Hit(Drum::Shaker, At(bar, i * 0.5), 0.3);
            score.Hit(Drum::Kick, At(bar, 0), 0.5);
            score.Hit(Drum::Kick, At(bar, 2.5), 0.35);
            score.Hit(Drum::Snare, At(bar, 3), 0.25);
            break;
        case Style::Ancient:
            score.Hit(Drum::Timpani, At(bar, 0), 0.8);
            score.Hit(Drum::Timpani, At(bar, 2.5), 0.5);
            score.Hit(Drum::Snare, At(bar, 3), 0.3);
            for (int i = 0; i < 4; ++i) score.Hit(Drum::Hat, At(bar, i + 0.5), 0.25);
            break;
        case Style::Funk:
            for (int i = 0; i < 16; ++i) score.Hit(Drum::Hat, At(bar, i * 0.25), i % 2 ? 0.2 : 0.35);
            score.Hit(Drum::Kick, At(bar, 0), 0.8);
            score.Hit(Drum::Kick, At(bar, 1.75), 0.5);
            score.Hit(Drum::Kick, At(bar, 2.5), 0.7);
            score.Hit(Drum::Snare, At(bar, 1), 0.55);
            score.Hit(Drum::Snare, At(bar, 3), 0.55);
            score.Hit(Drum::OpenHat, At(bar, 3.5), 0.3);
            break;
        default: {
            const bool timp = th.style == Style::March;
            for (int i = 0; i < 8; ++i) score.Hit(Drum::Hat, At(bar, i * 0.5), 0.3);
            score.Hit(Drum::Kick, At(bar, 0), 0.9);
            score.Hit(Drum::Kick, At(bar, 2), 0.8);
            if (th.style == Style::Drive) score.Hit(Drum::Kick, At(bar, 2.5), 0.6);
            score.Hit(Drum::Snare, At(bar, 1), 0.6);
            score.Hit(Drum::Snare, At(bar, 3), 0.6);
            if (th.style == Style::Heroic && bar % 2 == 1)
                for (int i = 0; i < 4; ++i) score.Hit(Drum::Snare, At(bar, 3 + i * 0.25), 0.25 + 0.08 * i);
            if (timp) score.Hit(Drum::Timpani, At(bar, 0), 0.7);
            break;
        }
        }
        if (sectionStart && th.style != Style::Calm) score.Hit(Drum::Crash, At(bar, 0), 0.5);
    }

    // A two-bar phrase: a rhythm and a walk over the chord tones.
    struct Phrase {
        double len[12];
        int steps[12];
        int count;
    };

    // Each rhythm adds up to 8 beats, which is the two bars a phrase must fill, and a 0 ends a row
    // early. Only lengths and moves are stored here; Melody turns them into pitches, so one phrase
    // can be set over different chords.
    Phrase MakePhrase(Rng& rng, bool cadence) {
        static const double Rhythms[][8] = {
            {1, 0.5, 0.5, 1, 1, 2, 2, 0},     {0.5, 0.5, 1, 0.5, 0.5, 1, 4, 0},  {1.5, 0.5, 1, 1, 1.5, 0.5, 2, 0},
            {2, 1, 1, 1, 1, 2, 0, 0},         {0.5, 0.5, 0.5, 0.5, 2, 1, 3, 0}, {1, 1, 0.5, 0.5, 1, 4, 0, 0},
        };
        Phrase p{};
        const double* r = Rhythms[rng.Range(0, 5)];
        double total = 0;
        for (int i = 0; i < 8 && r[i] > 0 && total < 8; ++i) {
            p.len[p.count] = r[i];
            total += r[i];
            const int move = rng.Range(0, 9);
            // Rolls of 0 to 2 step up, 3 to 5 step down, 6 and 7 jump up two degrees and the rest
            // jump down two.
            p.steps[p.count] = move < 3 ? 1 : move < 6 ? -1 : move < 8 ? 2 : -2;
            ++p.count;
        }
        if (cadence) p.len[p.count - 1] += 8 - total;
        return p;
    }

    // How long a melody note would be held a semitone (or a minor ninth) from
    // the chords and the bass sounding with it, round the loop's seam too.
    double Clash(int midi, double start, double length) const {
        double held = 0;
        for (const ScoreNote& n : score.notes) {
            if (n.part == Part::Melody) continue;
            const int apart = std::abs(midi - n.midi) % 12;
            if (apart != 1 && apart != 11) continue;
            for (int round = -1; round <= 1; ++round) {
                const double from = n.start + round * score.seconds;
                held += std::max(0.0, std::min(start + length, from + n.seconds) - std::max(start, from));
            }
        }
        return held;
    }

    // The scale step nearest the wanted one that is held against no semitone,
    // the tune's own way first and not sitting on the note before when another
    // is as near; a clash costs far more than a step.
    int Fit(int wanted, int way, int before, double start, double length) const {
        int best = wanted;
        double least = 1e9;
        for (int dist = 0; dist <= 3; ++dist)
            for (int side : {way < 0 ? -1 : 1, way < 0 ? 1 : -1}) {
                const int cand = wanted + side * dist, midi = Pitch(cand, 1);
                const double cost =
                    100 * Clash(midi, start, length) + dist + (midi == before) * 1.5 + (side * way < 0) * 0.1;
                if (cost < least) {
                    least = cost;
                    best = cand;
                }
            }
        return best;
    }

    // A section ends on a tone of the chord it ends over, its root or fifth
    // nearest where the tune is (the third if those clash with the bar
    // before), so the loop comes round without a sour note.
    int Cadence(int degree, int chord, double start, double length) const {
        int best = degree;
        double least = 1e9;
        for (int tone : {0, 4, 2})
            for (int octave = -7; octave <= 14; octave += 7) {
                const int cand = chord + tone + octave;
                const double cost =
                    Clash(Pitch(cand, 1), start, length) + 0.01 * std::abs(cand - degree) + (tone == 2) * 0.05;
                if (cost < least) {
                    least = cost;
                    best = cand;
                }
            }
        return best;
    }

    void Melody(int bar, const Phrase& p, bool cadence, int* degree) {
        const bool slow = th.style == Style::Calm || th.style == Style::Ancient || th.style == Style::Forest;
        double t = 0;
        int before = Pitch(*degree, 1);
        for (int i = 0; i < p.count; ++i) {
            const int b = bar + static_cast<int>(t / 4);
            const int c = Chord(b);
            const double start = At(bar, t), len = p.len[i] * beat * (slow ? 0.95 : 0.8);
            // Strong beats lean to the chord; every note then keeps clear of a
            // semitone against what sounds with it.
            int way = 0;
            if (std::fmod(t, 2.0) == 0) {
                int best = *degree, dist = 99;
                for (int k = -7; k <= 7; k += 7)
                    for (int tone = 0; tone < 3; ++tone) {
                        const int cand = c + 2 * tone + k;
                        if (std::abs(cand - *degree) < dist) {
                            dist = std::abs(cand - *degree);
                            best = cand;
                        }
                    }
                way = best - *degree;
                *degree = best;
                before = -1;  // a chord tone struck again is the tune's own
            } else {
                way = p.steps[i];
                *degree += p.steps[i];
            }
            if (cadence && i == p.count - 1) *degree = Cadence(*degree, Chord(bar + 1), start, len);
            else *degree = Fit(*degree, way, before, start, len);
            if (*degree < -2) *degree += 7;
            if (*degree > 9) *degree -= 7;
            before = Pitch(*degree, 1);
            score.Note(Part::Melody, th.lead, start, len, before, th.lead == Voice::Lead ? 0.22 : 0.3);
            t += p.len[i];
        }
    }

    void Compose() {
        Rng rng(th.seed);
        const int sections = th.bars / 8;
        // Two tunes, A and B, taking turns; a repeat keeps the phrases and varies nothing else.
        Phrase tunes[2][4];
        for (auto& tune : tunes)
            for (int i = 0; i < 4; ++i) tune[i] = i == 2 ? tune[0] : MakePhrase(rng, i == 3);
        // The accompaniment first, for the melody to be fitted against.
        for (int bar = 0; bar < th.bars; ++bar) {
            Harmony(bar);
            Drums(bar);
        }
        int degree = 4;
        for (int s = 0; s < sections; ++s) {
            const Phrase* tune = tunes[s % 2];
            for (int i = 0; i < 4; ++i) Melody(s * 8 + i * 2, tune[i], i == 3, &degree);
        }
    }
};

}  // namespace

int LoopCount() { return static_cast<int>(sizeof Themes / sizeof Themes[0]); }

const char* LoopName(int i) { return Themes[i].name; }

bool ComposeLoop(const char* name, Score* out) {
    for (const Theme& th : Themes) {
        if (std::strcmp(th.name, name) != 0) continue;
        Score s;
        s.beat = 60.0 / th.bpm;
        s.bars = th.bars;
        s.seconds = th.bars * 4 * s.beat;
        Composer{th, s, s.beat}.Compose();
        s.echoDelay = s.beat * 0.75;
        s.echoFeedback = 0.3;
        s.echoWet = th.style == Style::Calm || th.style == Style::Forest ? 0.5 : 0.3;
        *out = std::move(s);
        return true;
    }
    return false;
}

}  // namespace artgen
