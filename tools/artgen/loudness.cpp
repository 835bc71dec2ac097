/*
 * Measures how loud a recording sounds, as one LUFS figure. Each channel runs through its own
 * chain of second-order filters, and the squared results add up in one power array over time.
 * Overlapping block means of that array are then averaged twice, the first pass setting the gate
 * for the second. Input that is empty, too short or gated out entirely gives minus infinity, so a
 * caller has to check for a finite value before relying on it.
 */
#include "loudness.h"

#include <cmath>

namespace artgen {

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighting's two stages designed for any sample rate; at 48 kHz they
// come out as the standard's published coefficients.
Biquad Shelf(int rate) {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(M_PI * f0 / rate), vh = std::pow(10.0, gain / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad HighPass(int rate, double f0, double q) {
    const double k = std::tan(M_PI * f0 / rate), a0 = 1 + k / q + k * k;
    // The RLB stage's numerator is 1, -2, 1 unscaled, as published.
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

// A Butterworth high-pass with unity gain in the pass band.
Biquad Butterworth(int rate, double f0) {
    // Dividing the numerator by a0 is what makes the gain one: at half the sample rate it comes to
    // 4 / a0, and so does the denominator.
    const double q = M_SQRT1_2, k = std::tan(M_PI * f0 / rate), a0 = 1 + k / q + k * k;
    return {1 / a0, -2 / a0, 1 / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

}  // namespace

double IntegratedLoudness(const std::vector<std::vector<float>>& channels, int rate, Band band) {
    if (channels.empty() || rate <= 0) return -HUGE_VAL;
    const size_t n = channels[0].size();
    // The weighted square of every sample, summed over the channels.
    std::vector<double> power(n, 0.0);
    for (const std::vector<float>& ch : channels) {
        Biquad speaker = Butterworth(rate, 150), shelf = Shelf(rate);
        Biquad rlb = HighPass(rate, 38.13547087602444, 0.5003270373238773);
        for (size_t i = 0; i < n && i < ch.size(); ++i) {
            double x = ch[i];
            if (band == Band::Laptop) x = speaker.Run(x);
            const double y = rlb.Run(shelf.Run(x));
            power[i] += y * y;
        }
    }
    // 400 ms blocks stepping by 100 ms.
    const size_t step = static_cast<size_t>(rate) / 10, block = 4 * step;
    if (n < block) return -HUGE_VAL;
    std::vector<double> blocks;
    double sum = 0;
    for (size_t i = 0; i < block; ++i) sum += power[i];
    for (size_t at = 0;; at += step) {
        blocks.push_back(sum / block);
        if (at + block + step > n) break;
        // Slides the sum on by one step instead of adding up a whole block again: at 48 kHz, 4800
        // samples come in and 4800 go out of 19200. The break above keeps the reads inside n, and
        // a tail shorter than a step is not counted.
        for (size_t i = 0; i < step; ++i) sum += power[at + block + i] - power[at + i];
    }
    auto lufs = [](double meanSquare) { return -0.691 + 10 * std::log10(meanSquare); };
    auto gatedMean = [&](double gate) {
        double total = 0;
        int count = 0;
        for (double b : blocks)
            if (b > 0 && lufs(b) > gate) {
                total += b;
                ++count;
            }
        return count ? total / count : 0.0;
    };
    const double ungated = gatedMean(-70);
    if (ungated <= 0) return -HUGE_VAL;
    // The second gate sits 10 dB below the mean of what passed the first: a mean of -20 drops
    // blocks at -30 or lower.
    const double gated = gatedMean(lufs(ungated) - 10);
    return gated > 0 ? lufs(gated) : -HUGE_VAL;
}

double IntegratedLoudness(const std::vector<float>& mono, int rate, Band band) {
    return IntegratedLoudness(std::vector<std::vector<float>>{mono}, rate, band);
}

}  // namespace artgen
