// A small deterministic synthesiser: instruments and drums rendered into a
// looping track, so a note that rings past the end sounds again at the start.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

constexpr int SampleRate = 32000;

// How far the held voices' vibrato bends the pitch either way, as a fraction
// of the note's frequency (0.4 %, about 7 cents).
constexpr double VibratoDepth = 0.004;

enum class Voice { Guitar, Bass, Lead, Brass, Flute, Pad, Organ, Bell };
enum class Drum { Kick, Snare, Hat, OpenHat, Timpani, Shaker, Crash };

class Track {
public:
    explicit Track(int samples) : mix(samples, 0.0f) {}

    int Length() const { return static_cast<int>(mix.size()); }

    // A note of the voice from a time in seconds, its pitch a MIDI number.
    void Note(Voice v, double start, double seconds, int midi, double volume);
    void Hit(Drum d, double start, double volume);

    // An echo worked round the loop, so its tail joins the start seamlessly.
    void Echo(double seconds, double feedback, double wet);

    // The loop with its offset taken out, at the mix's own scale.
    std::vector<float> Centred() const;

    // The loop as 16-bit samples, normalised to a safe peak.
    std::vector<int16_t> Samples() const;

private:
    void Add(int at, float value);
    std::vector<float> mix;
};

// Samples scaled by the gain to 16 bits, full scale 1 at 32767.
std::vector<int16_t> Pcm(const std::vector<float>& samples, double gain);

}  // namespace artgen
