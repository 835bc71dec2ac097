// The kit's random numbers: a Mersenne Twister of our own and an unbiased
// bounded draw, so that one seed gives one sequence with every standard library.
#pragma once

#include <cstdint>

class KitRandom {
public:
    explicit KitRandom(uint32_t seed = 5489u) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t Next();             // 32 uniform bits
    uint32_t UpTo(uint32_t n);   // uniform 0..n inclusive

private:
    void Twist();
    uint32_t state[624];
    int index = 624;
};
