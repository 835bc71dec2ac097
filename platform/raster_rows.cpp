// The pixel loops of one row: copy, keyed copy, alpha, keyed alpha and
// additive. Rows are short (a sprite is a few dozen pixels wide), so they are
// written for eight pixels at a time with AVX2 where the processor has it,
// else four at a time with SSE2, which every x86-64 processor has; the last
// few pixels of a row are done by one more vector that overlaps the ones
// before it, so only rows narrower than a vector go pixel by pixel. Other
// processors take the plain loops. Every path computes the same values.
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

inline __m128i Select4(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Four pixels of each kind: the new value of d under s. a is the alpha and
// b = 255 - a in every 16-bit lane.
struct CopyKeyed4 {
    __m128i operator()(__m128i d, __m128i s) const { return Select4(_mm_srai_epi32(s, 31), s, d); }
};

template <bool Keyed>
struct Alpha4 {
    __m128i a, b;
    __m128i operator()(__m128i d, __m128i s) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i lo = Div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), a),
                                                  _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), b)));
        const __m128i hi = Div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), a),
                                                  _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), b)));
        const __m128i blended = _mm_packus_epi16(lo, hi);
        return Keyed ? Select4(_mm_srai_epi32(s, 31), blended, d) : blended;
    }
};

struct AddFull4 {
    __m128i operator()(__m128i d, __m128i s) const { return _mm_adds_epu8(d, s); }
};

struct AddScaled4 {
    __m128i a;
    __m128i operator()(__m128i d, __m128i s) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), a));
        const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), a));
        return _mm_adds_epu8(d, _mm_packus_epi16(lo, hi));
    }
};

// A row of at least four pixels. The last vector is worked out from the
// frame as it was and stored last, so the pixels it shares with the one
// before it get the same value twice.
template <class Op>
void Row4(uint32_t* d, const uint32_t* s, int n, Op op) {
    const int last = n - 4;
    const __m128i tail = op(Load(d + last), Load(s + last));
    for (int i = 0; i < last; i += 4) Store(d + i, op(Load(d + i), Load(s + i)));
    Store(d + last, tail);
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

struct CopyKeyed8 {
    PORTECA_AVX2 __m256i operator()(__m256i d, __m256i s) const {
        return _mm256_blendv_epi8(d, s, _mm256_srai_epi32(s, 31));
    }
};

template <bool Keyed>
struct Alpha8 {
    __m256i a, b;
    PORTECA_AVX2 __m256i operator()(__m256i d, __m256i s) const {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i lo = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), a),
                                                      _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), b)));
        const __m256i hi = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), a),
                                                      _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), b)));
        const __m256i blended = _mm256_packus_epi16(lo, hi);  // unpack and pack stay within each 128-bit half
        return Keyed ? _mm256_blendv_epi8(d, blended, _mm256_srai_epi32(s, 31)) : blended;
    }
};

struct AddFull8 {
    PORTECA_AVX2 __m256i operator()(__m256i d, __m256i s) const { return _mm256_adds_epu8(d, s); }
};

struct AddScaled8 {
    __m256i a;
    PORTECA_AVX2 __m256i operator()(__m256i d, __m256i s) const {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), a));
        const __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), a));
        return _mm256_adds_epu8(d, _mm256_packus_epi16(lo, hi));
    }
};

template <class Op>
PORTECA_AVX2 inline void Row8(uint32_t* d, const uint32_t* s, int n, Op op) {
    const int last = n - 8;
    const __m256i tail = op(Load8(d + last), Load8(s + last));
    for (int i = 0; i < last; i += 8) Store8(d + i, op(Load8(d + i), Load8(s + i)));
    Store8(d + last, tail);
}

// A row of at least eight pixels.
PORTECA_AVX2 void RowAvx2(uint32_t* d, const uint32_t* s, int n, RasterOp op, uint32_t a) {
    const __m256i av = _mm256_set1_epi16(static_cast<short>(a)), bv = _mm256_set1_epi16(static_cast<short>(255 - a));
    switch (op) {
    case RasterOp::Copy: std::memcpy(d, s, static_cast<size_t>(n) * 4); break;
    case RasterOp::CopyKeyed: Row8(d, s, n, CopyKeyed8{}); break;
    case RasterOp::Alpha: Row8(d, s, n, Alpha8<false>{av, bv}); break;
    case RasterOp::AlphaKeyed: Row8(d, s, n, Alpha8<true>{av, bv}); break;
    case RasterOp::Add:
        if (a >= 255) Row8(d, s, n, AddFull8{});
        else Row8(d, s, n, AddScaled8{av});
        break;
    }
}

// Eight samples at a time of a turned row: the 32.32 positions step in
// 64-bit lanes, their whole parts make the indices of one gather.
PORTECA_AVX2 int Sample8(uint32_t* row, const uint32_t* pixels, int stride, int64_t u, int64_t v, int64_t du,
                         int64_t dv, int n) {
    __m256i u0 = _mm256_set_epi64x(u + 3 * du, u + 2 * du, u + du, u);
    __m256i v0 = _mm256_set_epi64x(v + 3 * dv, v + 2 * dv, v + dv, v);
    const __m256i du4 = _mm256_set1_epi64x(4 * du), dv4 = _mm256_set1_epi64x(4 * dv);
    __m256i u1 = _mm256_add_epi64(u0, du4), v1 = _mm256_add_epi64(v0, dv4);
    const __m256i du8 = _mm256_set1_epi64x(8 * du), dv8 = _mm256_set1_epi64x(8 * dv);
    const __m256i strideV = _mm256_set1_epi64x(stride);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i a = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(v0, 32), strideV), _mm256_srli_epi64(u0, 32));
        const __m256i b = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(v1, 32), strideV), _mm256_srli_epi64(u1, 32));
        const __m256 ab = _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0));
        const __m256i index = _mm256_permute4x64_epi64(_mm256_castps_si256(ab), _MM_SHUFFLE(3, 1, 2, 0));
        Store8(row + i, _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixels), index, 4));
        u0 = _mm256_add_epi64(u0, du8);
        v0 = _mm256_add_epi64(v0, dv8);
        u1 = _mm256_add_epi64(u1, du8);
        v1 = _mm256_add_epi64(v1, dv8);
    }
    return i;
}

const bool hasAvx2 = __builtin_cpu_supports("avx2");

// A row of at least four pixels.
void RowSse2(uint32_t* d, const uint32_t* s, int n, RasterOp op, uint32_t a) {
    const __m128i av = _mm_set1_epi16(static_cast<short>(a)), bv = _mm_set1_epi16(static_cast<short>(255 - a));
    switch (op) {
    case RasterOp::Copy: std::memcpy(d, s, static_cast<size_t>(n) * 4); break;
    case RasterOp::CopyKeyed: Row4(d, s, n, CopyKeyed4{}); break;
    case RasterOp::Alpha: Row4(d, s, n, Alpha4<false>{av, bv}); break;
    case RasterOp::AlphaKeyed: Row4(d, s, n, Alpha4<true>{av, bv}); break;
    case RasterOp::Add:
        if (a >= 255) Row4(d, s, n, AddFull4{});
        else Row4(d, s, n, AddScaled4{av});
        break;
    }
}

#endif

// Pixel by pixel.
void RowPlain(uint32_t* d, const uint32_t* s, int n, RasterOp op, uint32_t a) {
    switch (op) {
    case RasterOp::Copy: std::memcpy(d, s, static_cast<size_t>(n) * 4); break;
    case RasterOp::CopyKeyed:
        for (int i = 0; i < n; ++i) {
            const uint32_t m = KeyMask(s[i]);
            d[i] = (s[i] & m) | (d[i] & ~m);
        }
        break;
    case RasterOp::Alpha:
        for (int i = 0; i < n; ++i) d[i] = BlendPixel(d[i], s[i], a);
        break;
    case RasterOp::AlphaKeyed:
        for (int i = 0; i < n; ++i)
            if (KeyMask(s[i])) d[i] = BlendPixel(d[i], s[i], a);
        break;
    case RasterOp::Add:  // a key pixel is 0 and adds nothing, so additive needs no key test
        for (int i = 0; i < n; ++i) d[i] = AddPixel(d[i], s[i], a);
        break;
    }
}

}  // namespace

void RasterRow(uint32_t* d, const uint32_t* s, int n, RasterOp op, int alpha) {
    if (n <= 0) return;
    const uint32_t a = static_cast<uint32_t>(alpha);
#if defined(__SSE2__)
    if (hasAvx2 && n >= 8) return RowAvx2(d, s, n, op, a);
    if (n >= 4) return RowSse2(d, s, n, op, a);
#endif
    RowPlain(d, s, n, op, a);  // the alpha byte of additive saturates at 0xFF
}

void RasterSample(uint32_t* row, const uint32_t* pixels, int stride, int64_t u, int64_t v, int64_t du, int64_t dv,
                  int n) {
    int i = 0;
#if defined(__SSE2__)
    if (hasAvx2) {
        i = Sample8(row, pixels, stride, u, v, du, dv, n);
        u += i * du;
        v += i * dv;
    }
#endif
    const size_t w = static_cast<size_t>(stride);
    for (; i < n; ++i) {
        row[i] = pixels[static_cast<size_t>(v >> 32) * w + static_cast<size_t>(u >> 32)];
        u += du;
        v += dv;
    }
}
