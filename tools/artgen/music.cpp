// Seven loops: the strategy theme on the guitar and a battle theme for each
// enemy country, each in its own key and tempo, composed from a seed and
// encoded to MP3.
#include "music.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "canvas.h"
#include "painters.h"
#include "synth.h"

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

// Holds references to the theme and the track, so both must outlive it. Harmony, Drums and Melody
// each add to the same track, and their notes meet in time through At.
struct Composer {
    const Theme& th;
    Track& track;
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

    // Chords are stacked thirds in the scale, degrees c, c + 2 and c + 4, so their major or minor
    // colour follows from the key without being stated.
    void Harmony(int bar) {
        const int c = Chord(bar);
        const bool calm = th.style == Style::Calm || th.style == Style::Forest;
        if (th.chords == Voice::Guitar) {
            // Broken chords in eighths: root, fifth, third and octave.
            static const int Order[8] = {0, 4, 2, 7, 4, 2, 0, 4};
            for (int i = 0; i < 8; ++i) {
                const int step = Order[i];
                const int deg = step == 7 ? c + 7 : c + step;
                // Notes start half a beat apart. In the calm styles each lasts 1.5 beats and rings
                // over the next two, as on open strings; elsewhere 0.45 ends it just before the
                // next.
                track.Note(Voice::Guitar, At(bar, i * 0.5), beat * (calm ? 1.5 : 0.45), Pitch(deg, 0),
                           calm ? 0.5 : 0.35);
            }
        } else if (th.style == Style::Funk) {
            static const double Stabs[] = {0.5, 1.5, 2.75, 3.5};
            for (double s : Stabs)
                for (int k = 0; k < 3; ++k) track.Note(th.chords, At(bar, s), beat * 0.3, Pitch(c + 2 * k, 0), 0.13);
        } else {
            for (int k = 0; k < 3; ++k) track.Note(th.chords, At(bar, 0), beat * 3.8, Pitch(c + 2 * k, 0), 0.12);
        }
        // The bass.
        const int b = Pitch(c, -1);
        switch (th.style) {
        case Style::Calm:
            track.Note(Voice::Bass, At(bar, 0), beat * 1.8, b, 0.5);
            track.Note(Voice::Bass, At(bar, 2), beat * 1.8, Pitch(c + 4, -1), 0.45);
            break;
        case Style::Forest:
            track.Note(Voice::Bass, At(bar, 0), beat * 2.8, b, 0.5);
            track.Note(Voice::Bass, At(bar, 3), beat * 0.9, Pitch(c + 4, -1), 0.4);
            break;
        case Style::Funk: {
            // Root, octave, fifth and seventh counted in the scale, so the fifth of
            // a diminished chord stays the key's own note.
            static const double Hits[] = {0, 0.75, 1.5, 2, 2.5, 3.25};
            static const int Up[] = {0, 7, 0, 4, 6, 7};
            for (int i = 0; i < 6; ++i) track.Note(Voice::Bass, At(bar, Hits[i]), beat * 0.4, Pitch(c + Up[i], -1), 0.5);
            break;
        }
        case Style::Ancient:
            // Beats 0 and 2 drop an octave below the others, giving a slow two-step.
            for (int i = 0; i < 4; ++i) track.Note(Voice::Bass, At(bar, i), beat * 0.9, b - (i % 2 ? 0 : 12), 0.55);
            break;
        default:
            // Eighths that leap between the root and its octave, shared by March, Drive and
            // Heroic.
            for (int i = 0; i < 8; ++i) track.Note(Voice::Bass, At(bar, i * 0.5), beat * 0.42, b + (i % 2) * 12, 0.45);
            break;
        }
    }

    // March, Drive and Heroic share the default pattern and add their own strokes to it. The crash
    // after the switch marks the start of each eight-bar section, except in the calm style.
    void Drums(int bar) {
        const bool sectionStart = bar % 8 == 0;
        switch (th.style) {
        case Style::Calm:
            for (int i = 0; i < 8; ++i) track.Hit(Drum::Shaker, At(bar, i * 0.5), i % 2 ? 0.25 : 0.4);
            track.Hit(Drum::Kick, At(bar, 0), 0.35);
            break;
        case Style::Forest:
            for (int i = 0; i < 8; ++i) track.Hit(Drum::Shaker, At(bar, i * 0.5), 0.3);
            track.Hit(Drum::Kick, At(bar, 0), 0.5);
            track.Hit(Drum::Kick, At(bar, 2.5), 0.35);
            track.Hit(Drum::Snare, At(bar, 3), 0.25);
            break;
        case Style::Ancient:
            track.Hit(Drum::Timpani, At(bar, 0), 0.8);
            track.Hit(Drum::Timpani, At(bar, 2.5), 0.5);
            track.Hit(Drum::Snare, At(bar, 3), 0.3);
            for (int i = 0; i < 4; ++i) track.Hit(Drum::Hat, At(bar, i + 0.5), 0.25);
            break;
        case Style::Funk:
            for (int i = 0; i < 16; ++i) track.Hit(Drum::Hat, At(bar, i * 0.25), i % 2 ? 0.2 : 0.35);
            track.Hit(Drum::Kick, At(bar, 0), 0.8);
            track.Hit(Drum::Kick, At(bar, 1.75), 0.5);
            track.Hit(Drum::Kick, At(bar, 2.5), 0.7);
            track.Hit(Drum::Snare, At(bar, 1), 0.55);
            track.Hit(Drum::Snare, At(bar, 3), 0.55);
            track.Hit(Drum::OpenHat, At(bar, 3.5), 0.3);
            break;
        default: {
            const bool timp = th.style == Style::March;
            for (int i = 0; i < 8; ++i) track.Hit(Drum::Hat, At(bar, i * 0.5), 0.3);
            track.Hit(Drum::Kick, At(bar, 0), 0.9);
            track.Hit(Drum::Kick, At(bar, 2), 0.8);
            if (th.style == Style::Drive) track.Hit(Drum::Kick, At(bar, 2.5), 0.6);
            track.Hit(Drum::Snare, At(bar, 1), 0.6);
            track.Hit(Drum::Snare, At(bar, 3), 0.6);
            // Every second bar ends in four sixteenths that swell from 0.25 to 0.49, leading into
            // the next bar.
            if (th.style == Style::Heroic && bar % 2 == 1)
                for (int i = 0; i < 4; ++i) track.Hit(Drum::Snare, At(bar, 3 + i * 0.25), 0.25 + 0.08 * i);
            if (timp) track.Hit(Drum::Timpani, At(bar, 0), 0.7);
            break;
        }
        }
        if (sectionStart && th.style != Style::Calm) track.Hit(Drum::Crash, At(bar, 0), 0.5);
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

    // Plays a phrase from the degree where the previous one stopped and leaves its own last degree
    // for the next call. A phrase spans two bars, so the chord is looked up again for each note: t
    // = 4 or more belongs to bar + 1.
    void Melody(int bar, const Phrase& p, bool cadence, int* degree) {
        const bool slow = th.style == Style::Calm || th.style == Style::Ancient || th.style == Style::Forest;
        double t = 0;
        for (int i = 0; i < p.count; ++i) {
            const int b = bar + static_cast<int>(t / 4);
            const int c = Chord(b);
            // Strong beats lean to the chord; the last note of a cadence to the tonic.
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
                *degree = best;
            } else {
                *degree += p.steps[i];
            }
            // Degrees 0 and 7 are both the tonic, an octave apart; the nearer side is taken. The
            // two lines below then fold the tune back into -2..9 by whole octaves, which leaves
            // the note's name unchanged.
            if (cadence && i == p.count - 1) *degree = *degree > 3 ? 7 : 0;
            if (*degree < -2) *degree += 7;
            if (*degree > 9) *degree -= 7;
            const double len = p.len[i] * beat;
            track.Note(th.lead, At(bar, t), len * (slow ? 0.95 : 0.8), Pitch(*degree, 1), th.lead == Voice::Lead ? 0.22 : 0.3);
            t += p.len[i];
        }
    }

    void Compose() {
        Rng rng(th.seed);
        const int sections = th.bars / 8;
        // Two tunes, A and B, taking turns; a repeat keeps the phrases and varies nothing else.
        Phrase tunes[2][4];
        // Phrase 2 repeats phrase 0, which must therefore be made first, and phrase 3 closes the
        // tune. All random draws happen in this loop, so the seed fixes the whole piece, and
        // changing the order of the draws changes every tune.
        for (auto& tune : tunes)
            for (int i = 0; i < 4; ++i) tune[i] = i == 2 ? tune[0] : MakePhrase(rng, i == 3);
        // Shared by all the Melody calls, so the line runs on across phrases and sections instead
        // of starting afresh.
        int degree = 4;
        for (int s = 0; s < sections; ++s) {
            const Phrase* tune = tunes[s % 2];
            for (int i = 0; i < 4; ++i) Melody(s * 8 + i * 2, tune[i], i == 3, &degree);
        }
        for (int bar = 0; bar < th.bars; ++bar) {
            Harmony(bar);
            Drums(bar);
        }
    }
};

// Every early return after lame_init has to close the encoder first. The file is opened only once
// encoding has succeeded, so a failed encoding leaves no half-written file.
bool Encode(const std::vector<int16_t>& pcm, const std::string& path) {
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, SampleRate);
    lame_set_out_samplerate(gf, SampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 7);
    lame_set_bWriteVbrTag(gf, 1);  // the header frame carries the encoder's delay for gapless loops
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    // A quarter more than one byte per sample, plus 7200, is the usual worst case for LAME; the
    // further 16384 leaves room for what the flush adds.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 16384);
    // With one channel the samples go in as the left side, and the right may be null.
    int n = lame_encode_buffer(gf, pcm.data(), nullptr, static_cast<int>(pcm.size()), mp3.data(),
                               static_cast<int>(mp3.size()));
    if (n < 0) {
        lame_close(gf);
        return false;
    }
    int size = n;
    n = lame_encode_flush(gf, mp3.data() + size, static_cast<int>(mp3.size()) - size);
    if (n < 0) {
        lame_close(gf);
        return false;
    }
    size += n;
    // The tag is complete only after the flush, when the whole stream has been counted. It
    // replaces the frame that LAME reserved for it at the very start, so the size does not change.
    unsigned char tag[2880];
    const size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= static_cast<size_t>(size)) std::memcpy(mp3.data(), tag, tagSize);
    lame_close(gf);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(mp3.data(), 1, size, f) == static_cast<size_t>(size);
    // The file is closed even after a short write, and a failing close counts as an error too,
    // since buffered data may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool WriteMusic(const Asset& a, const std::string& path) {
    for (const Theme& th : Themes) {
        if (std::strcmp(th.name, BaseName(a.file)) != 0) continue;
        const double beat = 60.0 / th.bpm;
        // The track is exactly as long as its bars: 16 bars at 96 bpm are 64 beats of 0.625 s, or
        // 40 s.
        Track track(static_cast<int>(th.bars * 4 * beat * SampleRate));
        Composer{th, track, beat}.Compose();
        // Runs after Compose so that it works on the finished mix. Its first argument follows the
        // tempo, three quarters of a beat.
        track.Echo(beat * 0.75, 0.3, th.style == Style::Calm || th.style == Style::Forest ? 0.5 : 0.3);
        return Encode(track.Samples(), path);
    }
    std::fprintf(stderr, "porteca-artgen: no theme for %s\n", a.file);
    return false;
}

}  // namespace artgen
