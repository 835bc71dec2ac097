// Integrated loudness as broadcasters measure it (ITU-R BS.1770, EBU R128):
// K-weighted power in 400 ms blocks, gated against silence and quiet passages,
// in LUFS. The laptop band high-passes at 150 Hz first, for what a small
// speaker leaves of the bass.
#pragma once

#include <vector>

namespace artgen {

enum class Band { Full, Laptop };

// Every channel holds the same number of samples, -1..1 being full scale;
// the channels' powers are summed.
double IntegratedLoudness(const std::vector<std::vector<float>>& channels, int rate, Band band = Band::Full);

// A single channel, read as one speaker.
double IntegratedLoudness(const std::vector<float>& mono, int rate, Band band = Band::Full);

}  // namespace artgen
