#include "platform/random.h"

// MT19937 as published by Matsumoto and Nishimura.
void KitRandom::Seed(uint32_t seed) {
    state[0] = seed;
    for (int i = 1; i < 624; ++i)
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<uint32_t>(i);
    index = 624;
}

void KitRandom::Twist() {
    for (int i = 0; i < 624; ++i) {
        uint32_t y = (state[i] & 0x80000000u) | (state[(i + 1) % 624] & 0x7fffffffu);
        uint32_t next = state[(i + 397) % 624] ^ (y >> 1);
        if (y & 1u) next ^= 0x9908b0dfu;
        state[i] = next;
    }
    index = 0;
}

uint32_t KitRandom::Next() {
    if (index >= 624) Twist();
    uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

// Rejection keeps every value equally likely: draws at or above the largest
// multiple of the range below 2^32 are thrown away.
uint32_t KitRandom::UpTo(uint32_t n) {
    if (n == 0xffffffffu) return Next();
    const uint64_t range = static_cast<uint64_t>(n) + 1;
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % range);
    for (;;) {
        const uint64_t x = Next();
        if (x < limit) return static_cast<uint32_t>(x % range);
    }
}
