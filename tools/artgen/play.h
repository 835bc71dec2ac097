// A score played on the synthesiser and set to the loops' common loudness.
#pragma once

#include <cstdint>
#include <vector>

#include "music.h"
#include "synth.h"

namespace artgen {

// The score played round its loop: the mix before it is scaled.
Track Perform(const Score& score);

// Every loop is set to this loudness, in LUFS, so that none is louder than
// another; it is heard as two parts full range to one part through a laptop's
// speaker, which loses the bass.
constexpr double LoopLoudness = -19.0;

// The highest sample a loop may reach (-1 dBFS), room for the encoder's ripple.
constexpr double LoopPeak = 0.891;

double HeardLoudness(const std::vector<float>& samples);

// The score performed and set to the loops' loudness, its gain held down if
// its peak would pass the ceiling.
std::vector<int16_t> Play(const Score& score);

}  // namespace artgen
