#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// x / 255 rounded to nearest, exact for 0..65535.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

void RowCopyKeyed(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
    for (int i = 0; i < n; ++i) {
        uint32_t m = static_cast<uint32_t>(static_cast<int32_t>(s[i]) >> 31);
        d[i] = (s[i] & m) | (d[i] & ~m);
    }
}

// Bytes of both rows blended: d + (s - d) * a / 255, the alpha byte stays 0xFF.
void RowAlpha(uint32_t* __restrict d32, const uint32_t* __restrict s32, int n, uint32_t a) {
    uint8_t* __restrict d = reinterpret_cast<uint8_t*>(d32);
    const uint8_t* __restrict s = reinterpret_cast<const uint8_t*>(s32);
    const uint32_t b = 255 - a;
    for (int i = 0; i < n * 4; ++i) d[i] = static_cast<uint8_t>(Div255(s[i] * a + d[i] * b));
}

void RowAlphaKeyed(uint32_t* __restrict d32, const uint32_t* __restrict s32, int n, uint32_t a) {
    uint8_t* __restrict d = reinterpret_cast<uint8_t*>(d32);
    const uint8_t* __restrict s = reinterpret_cast<const uint8_t*>(s32);
    for (int i = 0; i < n; ++i) {
        // The key pixel's alpha byte is 0: its weight becomes 0 and d stays.
        const uint32_t ai = s[i * 4 + 3] ? a : 0;
        const uint32_t bi = 255 - ai;
        for (int c = 0; c < 4; ++c)
            d[i * 4 + c] = static_cast<uint8_t>(Div255(s[i * 4 + c] * ai + d[i * 4 + c] * bi));
    }
}

void RowAdd(uint32_t* __restrict d32, const uint32_t* __restrict s32, int n, uint32_t a) {
    uint8_t* __restrict d = reinterpret_cast<uint8_t*>(d32);
    const uint8_t* __restrict s = reinterpret_cast<const uint8_t*>(s32);
    if (a == 255) {
        for (int i = 0; i < n * 4; ++i) {
            uint32_t v = d[i] + s[i];
            d[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    } else {
        for (int i = 0; i < n * 4; ++i) {
            uint32_t v = d[i] + Div255(s[i] * a);
            d[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

inline int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The range of k >= 0 with 0 <= u0 + k*du < limit, intersected into [lo, hi].
void SolveSpan(int64_t u0, int64_t du, int64_t limit, int64_t& lo, int64_t& hi) {
    if (du == 0) {
        if (u0 < 0 || u0 >= limit) hi = lo - 1;
        return;
    }
    if (du > 0) {
        // k >= ceil(-u0 / du), k <= floor((limit - 1 - u0) / du)
        lo = std::max(lo, -FloorDiv(u0, du));
        hi = std::min(hi, FloorDiv(limit - 1 - u0, du));
    } else {
        const int64_t e = -du;
        // u0 - k*e >= 0  -> k <= floor(u0 / e);  u0 - k*e <= limit - 1 -> k >= ceil((u0 - limit + 1) / e)
        hi = std::min(hi, FloorDiv(u0, e));
        lo = std::max(lo, -FloorDiv(limit - 1 - u0, e));
    }
}

thread_local uint32_t rowBuffer[4096];
thread_local int columnTable[4096];

}  // namespace

void RasterRow(uint32_t* d, const uint32_t* s, int n, RasterOp op, int alpha) {
    if (n <= 0) return;
    switch (op) {
    case RasterOp::Copy: std::memcpy(d, s, static_cast<size_t>(n) * 4); break;
    case RasterOp::CopyKeyed: RowCopyKeyed(d, s, n); break;
    case RasterOp::Alpha: RowAlpha(d, s, n, static_cast<uint32_t>(alpha)); break;
    case RasterOp::AlphaKeyed: RowAlphaKeyed(d, s, n, static_cast<uint32_t>(alpha)); break;
    case RasterOp::Add: RowAdd(d, s, n, static_cast<uint32_t>(alpha)); break;
    }
}

// Destination pixel i of a span of dw pixels samples source pixel
// floor((i + 0.5) * sw / dw): its centre mapped back into the source, exactly.
void RasterStretch(const RasterTarget& t, const RasterSource& s, int x1, int y1, int x2, int y2,
                   RasterOp op, int alpha) {
    const int64_t dw = static_cast<int64_t>(x2) - x1, dh = static_cast<int64_t>(y2) - y1;
    if (dw <= 0 || dh <= 0 || s.width <= 0 || s.height <= 0) return;
    const int cx0 = std::max(x1, 0), cx1 = static_cast<int>(std::min<int64_t>(x2, t.width));
    const int cy0 = std::max(y1, 0), cy1 = static_cast<int>(std::min<int64_t>(y2, t.height));
    if (cx0 >= cx1 || cy0 >= cy1) return;
    const int n = cx1 - cx0;
    if (n > 4096) return;
    const bool oneToOne = dw == s.width;
    for (int i = 0; i < n; ++i)
        columnTable[i] = static_cast<int>(((2 * (cx0 - x1 + i) + 1) * s.width) / (2 * dw));

    int cachedRow = -1;
    int spanLo = 0, spanHi = n;  // destination columns that can differ from the key
    for (int y = cy0; y < cy1; ++y) {
        const int sy = static_cast<int>(((2 * (y - y1) + 1) * s.height) / (2 * dh));
        const uint32_t* srow = s.pixels + static_cast<size_t>(sy) * s.stride;
        if (sy != cachedRow) {
            cachedRow = sy;
            spanLo = 0;
            spanHi = n;
            if (s.first) {
                const int f = s.first[sy], l = s.last[sy];
                if (f > l) {
                    spanHi = 0;
                } else {
                    spanLo = static_cast<int>(std::lower_bound(columnTable, columnTable + n, f) - columnTable);
                    spanHi = static_cast<int>(std::upper_bound(columnTable, columnTable + n, l) - columnTable);
                }
            }
            if (!oneToOne)
                for (int i = spanLo; i < spanHi; ++i) rowBuffer[i] = srow[columnTable[i]];
        }
        if (spanLo >= spanHi) continue;
        const uint32_t* src = oneToOne ? srow + columnTable[0] : rowBuffer;
        RasterRow(t.pixels + static_cast<size_t>(y) * t.width + cx0 + spanLo, src + spanLo, spanHi - spanLo,
                  op, alpha);
    }
}

// Each destination pixel centre is mapped back through the rotation and scale
// into the source; pixels whose sample falls outside the image are left alone.
void RasterRotate(const RasterTarget& t, const RasterSource& s, double cx, double cy, double scale,
                  double angle, bool mirror, RasterOp op, int alpha) {
    if (scale == 0.0 || !std::isfinite(scale) || !std::isfinite(angle) || s.width <= 0 || s.height <= 0)
        return;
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
    for (int y = by0; y < by1; ++y) {
        const double dy = y + 0.5 - cy, dx = bx0 + 0.5 - cx;
        const double u = hw + dx * dudx + dy * dudy;
        const double v = hh + dx * dvdx + dy * dvdy;
        const int64_t u0 = static_cast<int64_t>(std::floor(u * one)), v0 = static_cast<int64_t>(std::floor(v * one));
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

void RasterFill(const RasterTarget& t, int x1, int y1, int x2, int y2, uint32_t colour, RasterOp op,
                int alpha) {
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
            const uint32_t w = Div255(m[i] * a);
            for (int ch = 0; ch < 3; ++ch) {
                const uint32_t sc = (colour >> (8 * ch)) & 0xff;
                if (add) {
                    const uint32_t v = d[ch] + Div255(sc * w);
                    d[ch] = static_cast<uint8_t>(v > 255 ? 255 : v);
                } else {
                    d[ch] = static_cast<uint8_t>(Div255(sc * w + d[ch] * (255 - w)));
                }
            }
        }
    }
}
