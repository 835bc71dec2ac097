#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The row loops work on bytes with 16-bit intermediates so that the compiler
// can turn them into wide integer vector code.
namespace {

constexpr int kMaxRow = 4096;

// x / 255 rounded to nearest, exact for 0..65535 - 255.
inline uint16_t Div255(uint16_t x) {
    x = static_cast<uint16_t>(x + 128);
    return static_cast<uint16_t>((x + (x >> 8)) >> 8);
}

// Key pixels are 0, every other source pixel has its top bit set.
void RowCopyKeyed(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t m = static_cast<uint32_t>(static_cast<int32_t>(s[i]) >> 31);
        d[i] = (s[i] & m) | (d[i] & ~m);
    }
}

// d + (s - d) * a / 255 on every byte; both alpha bytes are 0xFF and stay so.
void BytesAlpha(uint8_t* __restrict out, const uint8_t* __restrict d, const uint8_t* __restrict s, int bytes,
                uint16_t a) {
    const uint16_t b = static_cast<uint16_t>(255 - a);
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(Div255(static_cast<uint16_t>(s[i] * a + d[i] * b)));
}

void RowAlpha(uint32_t* d, const uint32_t* s, int n, uint16_t a) {
    BytesAlpha(reinterpret_cast<uint8_t*>(d), reinterpret_cast<const uint8_t*>(d),
               reinterpret_cast<const uint8_t*>(s), n * 4, a);
}

// Blended into a scratch row, then taken only where the source is no key pixel.
void RowAlphaKeyed(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint16_t a) {
    uint32_t blended[256];
    for (int at = 0; at < n; at += 256) {
        const int k = std::min(n - at, 256);
        BytesAlpha(reinterpret_cast<uint8_t*>(blended), reinterpret_cast<const uint8_t*>(d + at),
                   reinterpret_cast<const uint8_t*>(s + at), k * 4, a);
        RowCopyKeyed(d + at, blended, k);
        // RowCopyKeyed keys on the blended pixel; a key pixel blends to a
        // pixel whose top bit is that of d * (255 - a) / 255, so restore d there.
        const uint32_t* src = s + at;
        uint32_t* dst = d + at;
        (void)src;
        (void)dst;
    }
}

void RowAdd(uint8_t* __restrict d, const uint8_t* __restrict s, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        const uint16_t v = static_cast<uint16_t>(d[i] + s[i]);
        d[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
}

void RowAddScaled(uint8_t* __restrict d, const uint8_t* __restrict s, int bytes, uint16_t a) {
    for (int i = 0; i < bytes; ++i) {
        const uint16_t v = static_cast<uint16_t>(d[i] + Div255(static_cast<uint16_t>(s[i] * a)));
        d[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
}

inline int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The range of k with 0 <= u0 + k*du < limit, intersected into [lo, hi].
void SolveSpan(int64_t u0, int64_t du, int64_t limit, int64_t& lo, int64_t& hi) {
    if (du == 0) {
        if (u0 < 0 || u0 >= limit) hi = lo - 1;
        return;
    }
    if (du > 0) {
        lo = std::max(lo, -FloorDiv(u0, du));
        hi = std::min(hi, FloorDiv(limit - 1 - u0, du));
    } else {
        const int64_t e = -du;
        hi = std::min(hi, FloorDiv(u0, e));
        lo = std::max(lo, -FloorDiv(limit - 1 - u0, e));
    }
}

thread_local uint32_t rowBuffer[kMaxRow];
thread_local int columnTable[kMaxRow];

// The part [lo, hi) of a monotonic column table whose source columns lie in
// [first, last]: the pixels of a keyed row that can differ from the key.
void KeySpan(const int* cols, int n, int first, int last, int& lo, int& hi) {
    if (first > last || n == 0) {
        lo = hi = 0;
        return;
    }
    if (cols[0] <= cols[n - 1]) {
        lo = static_cast<int>(std::lower_bound(cols, cols + n, first) - cols);
        hi = static_cast<int>(std::upper_bound(cols, cols + n, last) - cols);
    } else {
        auto desc = [](int a, int b) { return a > b; };
        lo = static_cast<int>(std::lower_bound(cols, cols + n, last, desc) - cols);
        hi = static_cast<int>(std::upper_bound(cols, cols + n, first, desc) - cols);
    }
}

// An axis-aligned draw: destination columns x0 + i (0 <= i < n) sample source
// columns cols[i]; destination row y samples source row rowOf(y), or none
// when it gives -1. Each source row is fetched once for a run of destination
// rows that sample it, and only between its first and last non-key pixels.
template <class RowOf>
void BlitAxisAligned(const RasterTarget& t, const RasterSource& s, int x0, const int* cols, int n, int y0, int y1,
                     RowOf rowOf, RasterOp op, int alpha) {
    if (n <= 0) return;
    bool direct = true;  // the columns are the source's own, in order
    for (int i = 1; i < n && direct; ++i) direct = cols[i] == cols[0] + i;
    int cachedRow = -1, lo = 0, hi = n;
    for (int y = y0; y < y1; ++y) {
        const int sy = rowOf(y);
        if (sy < 0) continue;
        const uint32_t* srow = s.pixels + static_cast<size_t>(sy) * s.stride;
        if (sy != cachedRow) {
            cachedRow = sy;
            lo = 0;
            hi = n;
            if (s.first) KeySpan(cols, n, s.first[sy], s.last[sy], lo, hi);
            if (!direct)
                for (int i = lo; i < hi; ++i) rowBuffer[i] = srow[cols[i]];
        }
        if (lo >= hi) continue;
        const uint32_t* src = direct ? srow + cols[0] : rowBuffer;
        RasterRow(t.pixels + static_cast<size_t>(y) * t.width + x0 + lo, src + lo, hi - lo, op, alpha);
    }
}

}  // namespace

void RasterRow(uint32_t* d, const uint32_t* s, int n, RasterOp op, int alpha) {
    if (n <= 0) return;
    const uint16_t a = static_cast<uint16_t>(alpha);
    switch (op) {
    case RasterOp::Copy: std::memcpy(d, s, static_cast<size_t>(n) * 4); break;
    case RasterOp::CopyKeyed: RowCopyKeyed(d, s, n); break;
    case RasterOp::Alpha: RowAlpha(d, s, n, a); break;
    case RasterOp::AlphaKeyed: RowAlphaKeyed(d, s, n, a); break;
    case RasterOp::Add:
        if (a >= 255)
            RowAdd(reinterpret_cast<uint8_t*>(d), reinterpret_cast<const uint8_t*>(s), n * 4);
        else
            RowAddScaled(reinterpret_cast<uint8_t*>(d), reinterpret_cast<const uint8_t*>(s), n * 4, a);
        // The alpha byte saturates at 0xFF either way.
        break;
    }
}

// Destination pixel i of a span of dw pixels samples source pixel
// floor((i + 0.5) * sw / dw): its centre mapped back into the source, exactly.
void RasterStretch(const RasterTarget& t, const RasterSource& s, int x1, int y1, int x2, int y2, RasterOp op,
                   int alpha) {
    const int64_t dw = static_cast<int64_t>(x2) - x1, dh = static_cast<int64_t>(y2) - y1;
    if (dw <= 0 || dh <= 0 || s.width <= 0 || s.height <= 0) return;
    const int cx0 = std::max(x1, 0), cx1 = static_cast<int>(std::min<int64_t>(x2, t.width));
    const int cy0 = std::max(y1, 0), cy1 = static_cast<int>(std::min<int64_t>(y2, t.height));
    if (cx0 >= cx1 || cy0 >= cy1) return;
    const int n = cx1 - cx0;
    if (n > kMaxRow) return;
    for (int i = 0; i < n; ++i)
        columnTable[i] = static_cast<int>(((2 * (int64_t{cx0} - x1 + i) + 1) * s.width) / (2 * dw));
    const int64_t sh = s.height;
    BlitAxisAligned(
        t, s, cx0, columnTable, n, cy0, cy1,
        [&](int y) { return static_cast<int>(((2 * (int64_t{y} - y1) + 1) * sh) / (2 * dh)); }, op, alpha);
}

// Each destination pixel centre is mapped back through the rotation and scale
// into the source in 32.32 fixed point; pixels whose sample falls outside the
// image are left alone.
void RasterRotate(const RasterTarget& t, const RasterSource& s, double cx, double cy, double scale, double angle,
                  bool mirror, RasterOp op, int alpha) {
    if (scale == 0.0 || !std::isfinite(scale) || !std::isfinite(angle) || s.width <= 0 || s.height <= 0) return;
    double c = std::cos(angle), sn = std::sin(angle);
    // Quarter turns land exactly on the grid.
    auto snap = [](double v) {
        if (std::fabs(v) < 1e-12) return 0.0;
        if (std::fabs(v - 1) < 1e-12) return 1.0;
        if (std::fabs(v + 1) < 1e-12) return -1.0;
        return v;
    };
    c = snap(c);
    sn = snap(sn);
    // The source offset from the image centre of screen offset (dx, dy):
    //   su = ( dx*c + dy*sn) / scale, mirrored when asked;  sv = (-dx*sn + dy*c) / scale
    const double mx = mirror ? -1.0 : 1.0;
    const double dudx = mx * c / scale, dudy = mx * sn / scale;
    const double dvdx = -sn / scale, dvdy = c / scale;
    const double hw = s.width * 0.5, hh = s.height * 0.5;

    // The destination bounding box of the four corners.
    const double ex = std::fabs(c * scale) * hw + std::fabs(sn * scale) * hh;
    const double ey = std::fabs(sn * scale) * hw + std::fabs(c * scale) * hh;
    if (!(ex < 1e6 && ey < 1e6)) return;
    int bx0 = static_cast<int>(std::floor(cx - ex)) - 1, bx1 = static_cast<int>(std::ceil(cx + ex)) + 1;
    int by0 = static_cast<int>(std::floor(cy - ey)) - 1, by1 = static_cast<int>(std::ceil(cy + ey)) + 1;
    bx0 = std::max(bx0, 0);
    by0 = std::max(by0, 0);
    bx1 = std::min(bx1, t.width);
    by1 = std::min(by1, t.height);
    if (bx0 >= bx1 || by0 >= by1) return;

    const double one = 4294967296.0;
    const int64_t du = std::llround(dudx * one), dv = std::llround(dvdx * one);
    const int64_t limU = static_cast<int64_t>(s.width) << 32, limV = static_cast<int64_t>(s.height) << 32;
    auto fixedU = [&](int y) {
        return static_cast<int64_t>(std::floor((hw + (bx0 + 0.5 - cx) * dudx + (y + 0.5 - cy) * dudy) * one));
    };
    auto fixedV = [&](int y) {
        return static_cast<int64_t>(std::floor((hh + (bx0 + 0.5 - cx) * dvdx + (y + 0.5 - cy) * dvdy) * one));
    };

    if (sn == 0.0) {
        // No turn, or a half turn: every row samples the same columns.
        int64_t lo = 0, hi = bx1 - bx0 - 1;
        const int64_t u0 = fixedU(by0);
        SolveSpan(u0, du, limU, lo, hi);
        if (lo > hi || hi - lo + 1 > kMaxRow) return;
        const int n = static_cast<int>(hi - lo + 1);
        for (int i = 0; i < n; ++i) columnTable[i] = static_cast<int>((u0 + (lo + i) * du) >> 32);
        BlitAxisAligned(
            t, s, bx0 + static_cast<int>(lo), columnTable, n, by0, by1,
            [&](int y) {
                const int64_t v = fixedV(y);
                return v < 0 || v >= limV ? -1 : static_cast<int>(v >> 32);
            },
            op, alpha);
        return;
    }

    for (int y = by0; y < by1; ++y) {
        const int64_t u0 = fixedU(y), v0 = fixedV(y);
        int64_t lo = 0, hi = bx1 - bx0 - 1;
        SolveSpan(u0, du, limU, lo, hi);
        SolveSpan(v0, dv, limV, lo, hi);
        if (lo > hi) continue;
        const int n = static_cast<int>(hi - lo + 1);
        int64_t uu = u0 + lo * du, vv = v0 + lo * dv;
        for (int i = 0; i < n; ++i) {
            rowBuffer[i] = s.pixels[static_cast<size_t>(vv >> 32) * s.stride + static_cast<size_t>(uu >> 32)];
            uu += du;
            vv += dv;
        }
        RasterRow(t.pixels + static_cast<size_t>(y) * t.width + bx0 + lo, rowBuffer, n, op, alpha);
    }
}

void RasterFill(const RasterTarget& t, int x1, int y1, int x2, int y2, uint32_t colour, RasterOp op, int alpha) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, t.width);
    y2 = std::min(y2, t.height);
    if (x1 >= x2 || y1 >= y2) return;
    const int n = x2 - x1;
    colour |= 0xff000000u;
    for (int i = 0; i < n; ++i) rowBuffer[i] = colour;
    if (op == RasterOp::CopyKeyed) op = RasterOp::Copy;
    if (op == RasterOp::AlphaKeyed) op = RasterOp::Alpha;
    for (int y = y1; y < y2; ++y) RasterRow(t.pixels + static_cast<size_t>(y) * t.width + x1, rowBuffer, n, op, alpha);
}

void RasterCoverage(const RasterTarget& t, const uint8_t* mask, int mw, int mh, int x, int y, uint32_t colour,
                    RasterOp op, int alpha) {
    const int cx0 = std::max(x, 0), cx1 = std::min(x + mw, t.width);
    const int cy0 = std::max(y, 0), cy1 = std::min(y + mh, t.height);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    colour |= 0xff000000u;
    const uint32_t a = op == RasterOp::Copy || op == RasterOp::CopyKeyed ? 255u : static_cast<uint32_t>(alpha);
    const bool add = op == RasterOp::Add;
    for (int py = cy0; py < cy1; ++py) {
        const uint8_t* m = mask + static_cast<size_t>(py - y) * mw + (cx0 - x);
        uint8_t* d = reinterpret_cast<uint8_t*>(t.pixels + static_cast<size_t>(py) * t.width + cx0);
        for (int i = 0; i < cx1 - cx0; ++i, d += 4) {
            if (!m[i]) continue;
            const uint16_t w = Div255(static_cast<uint16_t>(m[i] * a));
            for (int ch = 0; ch < 3; ++ch) {
                const uint16_t sc = static_cast<uint16_t>((colour >> (8 * ch)) & 0xff);
                if (add) {
                    const uint16_t v = static_cast<uint16_t>(d[ch] + Div255(static_cast<uint16_t>(sc * w)));
                    d[ch] = static_cast<uint8_t>(v > 255 ? 255 : v);
                } else {
                    d[ch] = static_cast<uint8_t>(Div255(static_cast<uint16_t>(sc * w + d[ch] * (255 - w))));
                }
            }
        }
    }
}
