#include "synth.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace artgen {

namespace {

double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

constexpr double VibratoRate = 5.5;  // swings a second

// Band-limited enough for our purposes: a few harmonics of a saw and a square.
// A saw's count of harmonics may be fractional: the top one fades in with it,
// so a sound that brightens does so without a step.
double Saw(double phase, double harmonics) {
    double s = 0;
    for (int k = 1; k < harmonics + 1; ++k) s += std::min(1.0, harmonics - k + 1) * std::sin(phase * k) / k;
    return s * 0.6;
}

double Square(double phase, int harmonics) {
    double s = 0;
    for (int k = 1; k <= harmonics; k += 2) s += std::sin(phase * k) / k;
    return s * 0.9;
}

// Attack, then hold, then release after the note's length; a note shorter
// than its attack releases from the level it reached.
double Envelope(double t, double length, double attack, double release) {
    if (t < length) return std::min(1.0, t / attack);
    return std::min(1.0, length / attack) * std::max(0.0, 1.0 - (t - length) / release);
}

// The last moments of a sound, faded so that what is left of it when it is cut
// off does not stop dead with a click.
double Tail(int i, int count) { return std::min(1.0, (count - i) / (0.006 * SampleRate)); }

}  // namespace

void Track::Add(int at, float value) {
    const int n = Length();
    mix[((at % n) + n) % n] += value;
}

void Track::Note(Voice v, double start, double seconds, int midi, double volume) {
    const double f = Frequency(midi), w = 2 * M_PI * f / SampleRate;
    const int first = static_cast<int>(start * SampleRate);
    double release = 0.08, tail = seconds;
    switch (v) {
    case Voice::Guitar: tail = seconds + 1.2; break;
    case Voice::Bass: release = 0.05; tail = seconds + 0.05; break;
    case Voice::Pad: release = 0.6; tail = seconds + 0.6; break;
    case Voice::Bell: tail = seconds + 1.5; break;
    default: tail = seconds + release; break;
    }
    const int count = static_cast<int>(tail * SampleRate);
    if (v == Voice::Guitar) {
        // A plucked string: a delay line of noise, averaged as it goes round.
        // The average delays by half a sample and the line holds whole samples,
        // so an all-pass makes up the fraction that puts the string in tune.
        const double loop = SampleRate / f;
        const int period = std::max(2, static_cast<int>(loop - 0.6));
        const double frac = loop - period - 0.5, c = (1 - frac) / (1 + frac);
        std::vector<float> line(period + 1);
        Rng rng(static_cast<uint32_t>(midi * 7919 + first));
        double mean = 0;
        for (float& s : line) {
            s = static_cast<float>(rng.Unit() * 2 - 1);
            mean += s;
        }
        mean /= line.size();
        for (float& s : line) s -= static_cast<float>(mean);  // no offset to thump when the note stops
        float last = 0;
        double in1 = 0, out1 = 0;
        for (int i = 0; i < count; ++i) {
            const int j = i % (period + 1);
            const float out = line[j];
            const double avg = 0.4985 * (out + line[(j + 1) % (period + 1)]);
            out1 = c * avg + in1 - c * out1;
            in1 = avg;
            line[j] = static_cast<float>(out1);
            last = 0.7f * last + 0.3f * out;
            const double t = i / static_cast<double>(SampleRate);
            const double damp = t < seconds + 0.4 ? 1.0 : std::max(0.0, 1.0 - (t - seconds - 0.4) / 0.7);
            Add(first + i, static_cast<float>(last * volume * damp));
        }
        return;
    }
    double ph = 0;
    for (int i = 0; i < count; ++i) {
        const double t = i / static_cast<double>(SampleRate);
        // The vibrato bends the frequency, so the phase is its running sum: the
        // pitch swings by the depth around the note however long it is held.
        const double vib = 1 + VibratoDepth * std::sin(2 * M_PI * VibratoRate * t) * std::min(1.0, t * 2);
        double s = 0;
        switch (v) {
        case Voice::Bass:
            s = (std::sin(ph) + 0.35 * std::sin(2 * ph) + 0.15 * Square(ph, 5)) * std::exp(-t * 2.5) *
                Envelope(t, seconds, 0.005, release);
            break;
        case Voice::Lead:
            s = Square(ph, 7) * 0.55 * Envelope(t, seconds, 0.01, release) * (0.75 + 0.25 * std::exp(-t * 6));
            break;
        case Voice::Brass:
            s = Saw(ph, 2 + 6 * std::min(1.0, t * 12)) * Envelope(t, seconds, 0.03, release);
            break;
        case Voice::Flute:
            s = (std::sin(ph) + 0.12 * std::sin(2 * ph) + 0.05 * std::sin(3 * ph)) * Envelope(t, seconds, 0.05, release);
            break;
        case Voice::Pad:
            s = (Saw(ph, 4) + Saw(ph * 1.006, 4)) * 0.5 * Envelope(t, seconds, 0.35, release);
            break;
        case Voice::Organ:
            s = (std::sin(ph) + 0.5 * std::sin(2 * ph) + 0.3 * std::sin(3 * ph) + 0.2 * std::sin(4 * ph)) * 0.6 *
                Envelope(t, seconds, 0.02, release);
            break;
        case Voice::Bell:
            s = (std::sin(ph) + 0.4 * std::sin(ph * 2.76) * std::exp(-t * 3)) * std::exp(-t * 2.2);
            break;
        case Voice::Guitar:
            break;
        }
        Add(first + i, static_cast<float>(s * volume * Tail(i, count)));
        ph += w * vib;
    }
}

void Track::Hit(Drum d, double start, double volume) {
    const int first = static_cast<int>(start * SampleRate);
    Rng rng(static_cast<uint32_t>(first * 31 + static_cast<int>(d)));
    double seconds = 0.3;
    switch (d) {
    case Drum::Kick: seconds = 0.35; break;
    case Drum::Snare: seconds = 0.25; break;
    case Drum::Hat: seconds = 0.05; break;
    case Drum::OpenHat: seconds = 0.25; break;
    case Drum::Timpani: seconds = 0.9; break;
    case Drum::Shaker: seconds = 0.08; break;
    case Drum::Crash: seconds = 1.4; break;
    }
    const int count = static_cast<int>(seconds * SampleRate);
    double hp = 0, prev = 0, phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = i / static_cast<double>(SampleRate);
        const double noise = rng.Unit() * 2 - 1;
        hp = 0.8 * (hp + noise - prev);  // a high pass for the metal
        prev = noise;
        double s = 0;
        switch (d) {
        case Drum::Kick:
            phase += 2 * M_PI * (45 + 90 * std::exp(-t * 30)) / SampleRate;
            s = std::sin(phase) * std::exp(-t * 9);
            break;
        case Drum::Snare:
            phase += 2 * M_PI * 185 / SampleRate;
            s = (0.5 * std::sin(phase) * std::exp(-t * 25) + 0.7 * noise * std::exp(-t * 16));
            break;
        case Drum::Hat: s = hp * std::exp(-t * 70) * 0.6; break;
        case Drum::OpenHat: s = hp * std::exp(-t * 12) * 0.45; break;
        case Drum::Timpani:
            phase += 2 * M_PI * (70 + 12 * std::exp(-t * 8)) / SampleRate;
            s = (std::sin(phase) + 0.3 * std::sin(phase * 1.5)) * std::exp(-t * 3.5) + 0.15 * noise * std::exp(-t * 40);
            break;
        case Drum::Shaker: s = hp * std::sin(M_PI * t / seconds) * 0.35; break;
        case Drum::Crash: s = hp * std::exp(-t * 2.6) * 0.45; break;
        }
        Add(first + i, static_cast<float>(s * volume * Tail(i, count)));
    }
}

void Track::Echo(double seconds, double feedback, double wet) {
    const int n = Length(), delay = static_cast<int>(seconds * SampleRate);
    std::vector<float> echo(n, 0.0f);
    // Two rounds of the loop let the echo settle into its steady state.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < n; ++i) {
            const int j = ((i - delay) % n + n) % n;
            echo[i] = static_cast<float>((mix[j] + echo[j]) * feedback);
        }
    for (int i = 0; i < n; ++i) mix[i] += static_cast<float>(echo[i] * wet);
}

std::vector<float> Track::Centred() const {
    // The loop's average is its offset (the kick's swing is not quite
    // symmetric); taking it out round the whole loop leaves the seam alone.
    double mean = 0;
    for (float s : mix) mean += s;
    mean /= std::max(1, Length());
    std::vector<float> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] - mean);
    return out;
}

std::vector<int16_t> Track::Samples() const {
    const std::vector<float> centred = Centred();
    double peak = 1e-6;
    for (float s : centred) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return Pcm(centred, 0.85 / peak);
}

std::vector<int16_t> Pcm(const std::vector<float>& samples, double gain) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(samples[i] * gain * 32767), -32768L, 32767L));
    return out;
}

}  // namespace artgen
