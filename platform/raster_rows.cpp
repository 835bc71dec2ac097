// The pixel loops of one row: copy, keyed copy, alpha, keyed alpha and
// additive. Rows are short (a sprite is a few dozen pixels wide), so they are
// written for eight pixels at a time with AVX2 where the processor has it,
// then four at a time with SSE2, which every x86-64 processor has, and finish
// pixel by pixel; other processors take the plain loops. Every path computes
// the same values.
#include <cstring>

#include "platform/raster.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// x / 255 rounded to nearest, exact for 0..255*255.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One pixel of each kind, for the tails and for processors without SSE2.
// Key pixels are 0 and every other source pixel has its top bit set.
inline uint32_t KeyMask(uint32_t s) { return static_cast<uint32_t>(static_cast<int32_t>(s) >> 31); }

inline uint32_t BlendPixel(uint32_t d, uint32_t s, uint32_t a) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= Div255(sc * a + dc * (255 - a)) << shift;
    }
    return out;
}

inline uint32_t AddPixel(uint32_t d, uint32_t s, uint32_t a) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        const uint32_t v = dc + (a >= 255 ? sc : Div255(sc * a));
        out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
}

#if defined(__SSE2__)

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// (x + 128 + ((x + 128) >> 8)) >> 8 on eight 16-bit lanes.
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four pixels of s over d at alpha a (a and 255 - a in every lane).
inline __m128i Blend4(__m128i d, __m128i s, __m128i a, __m128i b) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), a),
                                              _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), b)));
    const __m128i hi = Div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), a),
                                              _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), b)));
    return _mm_packus_epi16(lo, hi);
}

inline __m128i Scale4(__m128i s, __m128i a) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), a));
    const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), a));
    return _mm_packus_epi16(lo, hi);
}

inline __m128i Select4(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The same on eight pixels, compiled for AVX2 alone and used only where the
// processor reports it.
#define PORTECA_AVX2 __attribute__((target("avx2")))

PORTECA_AVX2 inline __m256i Load8(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
PORTECA_AVX2 inline void Store8(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

PORTECA_AVX2 inline __m256i Div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

PORTECA_AVX2 inline __m256i Blend8(__m256i d, __m256i s, __m256i a, __m256i b) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), a),
                                                  _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), b)));
    const __m256i hi = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), a),
                                                  _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), b)));
    return _mm256_packus_epi16(lo, hi);  // unpack and pack stay within each 128-bit half
}

PORTECA_AVX2 inline __m256i Scale8(__m256i s, __m256i a) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), a));
    const __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), a));
    return _mm256_packus_epi16(lo, hi);
}

// Each returns how many pixels it did, a multiple of eight.
PORTECA_AVX2 int CopyKeyed8(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = Load8(s + i);
        Store8(d + i, _mm256_blendv_epi8(Load8(d + i), sv, _mm256_srai_epi32(sv, 31)));
    }
    return i;
}

PORTECA_AVX2 int Alpha8(uint32_t* d, const uint32_t* s, int n, uint32_t a, bool keyed) {
    const __m256i av = _mm256_set1_epi16(static_cast<short>(a)), bv = _mm256_set1_epi16(static_cast<short>(255 - a));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = Load8(s + i), dv = Load8(d + i);
        const __m256i blended = Blend8(dv, sv, av, bv);
        Store8(d + i, keyed ? _mm256_blendv_epi8(dv, blended, _mm256_srai_epi32(sv, 31)) : blended);
    }
    return i;
}

PORTECA_AVX2 int Add8(uint32_t* d, const uint32_t* s, int n, uint32_t a) {
    int i = 0;
    if (a >= 255) {
        for (; i + 8 <= n; i += 8) Store8(d + i, _mm256_adds_epu8(Load8(d + i), Load8(s + i)));
    } else {
        const __m256i av = _mm256_set1_epi16(static_cast<short>(a));
        for (; i + 8 <= n; i += 8) Store8(d + i, _mm256_adds_epu8(Load8(d + i), Scale8(Load8(s + i), av)));
    }
    return i;
}

const bool hasAvx2 = __builtin_cpu_supports("avx2");

#endif

void RowCopyKeyed(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    if (hasAvx2) i = CopyKeyed8(d, s, n);
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = Load(s + i);
        Store(d + i, Select4(_mm_srai_epi32(sv, 31), sv, Load(d + i)));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t m = KeyMask(s[i]);
        d[i] = (s[i] & m) | (d[i] & ~m);
    }
}

void RowAlpha(uint32_t* d, const uint32_t* s, int n, uint32_t a, bool keyed) {
    int i = 0;
#if defined(__SSE2__)
    if (hasAvx2) i = Alpha8(d, s, n, a, keyed);
    const __m128i av = _mm_set1_epi16(static_cast<short>(a)), bv = _mm_set1_epi16(static_cast<short>(255 - a));
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = Load(s + i), dv = Load(d + i);
        const __m128i blended = Blend4(dv, sv, av, bv);
        Store(d + i, keyed ? Select4(_mm_srai_epi32(sv, 31), blended, dv) : blended);
    }
#endif
    for (; i < n; ++i)
        if (!keyed || KeyMask(s[i])) d[i] = BlendPixel(d[i], s[i], a);
}

// A key pixel is 0 and adds nothing, so additive needs no key test.
void RowAdd(uint32_t* d, const uint32_t* s, int n, uint32_t a) {
    int i = 0;
#if defined(__SSE2__)
    if (hasAvx2) i = Add8(d, s, n, a);
    if (a >= 255) {
        for (; i + 4 <= n; i += 4) Store(d + i, _mm_adds_epu8(Load(d + i), Load(s + i)));
    } else {
        const __m128i av = _mm_set1_epi16(static_cast<short>(a));
        for (; i + 4 <= n; i += 4) Store(d + i, _mm_adds_epu8(Load(d + i), Scale4(Load(s + i), av)));
    }
#endif
    for (; i < n; ++i) d[i] = AddPixel(d[i], s[i], a);
}

}  // namespace

void RasterRow(uint32_t* d, const uint32_t* s, int n, RasterOp op, int alpha) {
    if (n <= 0) return;
    const uint32_t a = static_cast<uint32_t>(alpha);
    switch (op) {
    case RasterOp::Copy: std::memcpy(d, s, static_cast<size_t>(n) * 4); break;
    case RasterOp::CopyKeyed: RowCopyKeyed(d, s, n); break;
    case RasterOp::Alpha: RowAlpha(d, s, n, a, false); break;
    case RasterOp::AlphaKeyed: RowAlpha(d, s, n, a, true); break;
    case RasterOp::Add: RowAdd(d, s, n, a); break;  // the alpha byte saturates at 0xFF
    }
}
