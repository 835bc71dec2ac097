/*
 * Plays a score into a looped track, measures the mix and scales it to 16-bit samples.
 */
#include "play.h"

#include <algorithm>
#include <cmath>

#include "loudness.h"

namespace artgen {

Track Perform(const Score& score) {
    Track track(static_cast<int>(score.seconds * SampleRate));
    for (const ScoreNote& n : score.notes) track.Note(n.voice, n.start, n.seconds, n.midi, n.volume);
    for (const ScoreHit& h : score.hits) track.Hit(h.drum, h.start, h.volume);
    track.Echo(score.echoDelay, score.echoFeedback, score.echoWet);
    return track;
}

double HeardLoudness(const std::vector<float>& samples) {
    return (2 * IntegratedLoudness(samples, SampleRate) + IntegratedLoudness(samples, SampleRate, Band::Laptop)) / 3;
}

std::vector<int16_t> Play(const Score& score) {
    const std::vector<float> mix = Perform(score).Centred();
    double peak = 1e-9;
    for (float s : mix) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    const double heard = HeardLoudness(mix);
    const double gain = std::isfinite(heard) ? std::pow(10.0, (LoopLoudness - heard) / 20) : 1.0;
    // The smaller gain wins. A mix heard at -25 wants 6 dB, about 2.0, but with a peak of 0.6 the
    // ceiling allows 0.891 / 0.6, about 1.49. Silence has no finite loudness and keeps a gain of
    // 1.
    return Pcm(mix, std::min(gain, LoopPeak / peak));
}

}  // namespace artgen
