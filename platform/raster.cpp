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
void BytesAlpha(uint8_t* out, const uint8_t* d, const uint8_t* __restrict s, int bytes,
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
        for (int i = 0; i < k; ++i) {
            const uint32_t m = static_cast<uint32_t>(static_cast<int32_t>(s[at + i]) >> 31);
            d[at + i] = (blended[i] & m) | (d[at + i] & ~m);
        }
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

inline int64_t Floor(double v) {
    const int64_t t = static_cast<int64_t>(v);
    return t > v ? t - 1 : t;
}

// The range of k with 0 <= u0 + k*du < limit, intersected into [lo, hi]. The
// bounds come from a division in double precision, off by well under a step;
// the exact test settles the last step either way.
inline void SolveSpan(int64_t u0, int64_t du, double inverseDu, int64_t limit, int64_t& lo, int64_t& hi) {
    auto inside = [&](int64_t k) {
        const int64_t u = u0 + k * du;
        return u >= 0 && u < limit;
    };
    if (du == 0) {
        if (!inside(0)) hi = lo - 1;
        return;
    }
    double a = -static_cast<double>(u0) * inverseDu, b = static_cast<double>(limit - 1 - u0) * inverseDu;
    if (du < 0) std::swap(a, b);
    if (!(a <= b + 1.0)) {
        hi = lo - 1;
        return;
    }
    const double low = static_cast<double>(lo) - 2, high = static_cast<double>(hi) + 2;
    const int64_t fa = Floor(std::clamp(a, low, high)), fb = Floor(std::clamp(b, low, high));
    int64_t first = fa - 1, last = fb + 2;
    while (first < fa + 3 && !inside(first)) ++first;
    while (last > fb - 2 && !inside(last)) --last;
    lo = std::max(lo, first);
    hi = std::min(hi, last);
}

// Asks for the frame pixels of a row a few rows ahead: the draws land on
// scattered rows of a frame larger than the core's cache, and the row after
// the next is rarely on the same page.
inline void PrefetchRow(const uint32_t* p, int n) {
    for (int i = 0; i < n; i += 16) __builtin_prefetch(p + i, 1);
    __builtin_prefetch(p + n - 1, 1);
}

thread_local uint32_t rowBuffer[kMaxRow];
thread_local int columnTable[kMaxRow];
thread_local int columnStart[kMaxRow + 1];

// The source column of each destination column of an axis-aligned draw. The
// columns run in one direction; step is +1 or -1 when they are consecutive
// source columns, and 0 when table holds them.
struct Columns {
    int n = 0;
    int first = 0;
    int step = 0;
    const int* table = columnTable;
    int at(int i) const { return step ? first + step * i : table[i]; }
};

// Fills the table from source column first + step*i, and notes when the
// columns are consecutive; keyed draws also get, per source column c, the
// first destination column that lies at or past it.
void Finish(Columns& cols, const RasterSource& s) {
    const int* t = cols.table;
    const int n = cols.n;
    cols.first = t[0];
    const int dir = n > 1 && t[n - 1] < t[0] ? -1 : 1;
    bool consecutive = true;
    for (int i = 1; i < n && consecutive; ++i) consecutive = t[i] == t[0] + dir * i;
    if (consecutive) {
        cols.step = dir;
        return;
    }
    cols.step = 0;
    if (!s.first || s.width > kMaxRow) return;
    // Rising: columnStart[c] = first i with t[i] >= c. Falling: first i with t[i] < c.
    int i = 0;
    for (int c = 0; c <= s.width; ++c) {
        if (dir > 0)
            while (i < n && t[i] < c) ++i;
        else
            while (i < n && t[i] >= c) ++i;
        columnStart[c] = i;
    }
}

// The destination columns [lo, hi) whose source columns lie in [f, l]: the
// pixels of a keyed row that can differ from the key.
void KeySpan(const Columns& cols, const RasterSource& s, int f, int l, int& lo, int& hi) {
    lo = 0;
    hi = cols.n;
    if (f > l) {
        hi = 0;
        return;
    }
    if (cols.step > 0) {
        lo = std::clamp(f - cols.first, 0, cols.n);
        hi = std::clamp(l - cols.first + 1, 0, cols.n);
    } else if (cols.step < 0) {
        lo = std::clamp(cols.first - l, 0, cols.n);
        hi = std::clamp(cols.first - f + 1, 0, cols.n);
    } else if (s.width <= kMaxRow) {
        const bool rising = cols.table[cols.n - 1] >= cols.table[0];
        lo = rising ? columnStart[f] : columnStart[l + 1];
        hi = rising ? columnStart[l + 1] : columnStart[f];
    }
    if (hi < lo) hi = lo;
}

// An axis-aligned draw: destination column x0 + i samples source column
// cols.at(i); each destination row y0.. y1-1 samples the source row that
// nextRow() gives for it in turn, or none for -1. A source row is fetched once
// for a run of destination rows that sample it, and only between its first
// and last non-key pixels.
template <class NextRow>
void BlitAxisAligned(const RasterTarget& t, const RasterSource& s, int x0, const Columns& cols, int y0, int y1,
                     NextRow nextRow, RasterOp op, int alpha) {
    if (cols.n <= 0) return;
    const bool direct = cols.step == 1;
    int cachedRow = -1, lo = 0, hi = cols.n;
    for (int y = y0; y < y1; ++y) {
        const int sy = nextRow();
        if (sy < 0) continue;
        const uint32_t* srow = s.pixels + static_cast<size_t>(sy) * s.stride;
        if (sy != cachedRow) {
            cachedRow = sy;
            lo = 0;
            hi = cols.n;
            if (s.first) KeySpan(cols, s, s.first[sy], s.last[sy], lo, hi);
            if (direct) {
            } else if (cols.step < 0) {
                const uint32_t* p = srow + cols.first;
                for (int i = lo; i < hi; ++i) rowBuffer[i] = p[-i];
            } else {
                for (int i = lo; i < hi; ++i) rowBuffer[i] = srow[cols.table[i]];
            }
        }
        if (lo >= hi) continue;
        if (y + 2 < y1) PrefetchRow(t.pixels + static_cast<size_t>(y + 2) * t.width + x0 + lo, hi - lo);
        const uint32_t* src = direct ? srow + cols.first : rowBuffer;
        RasterRow(t.pixels + static_cast<size_t>(y) * t.width + x0 + lo, src + lo, hi - lo, op, alpha);
    }
}

// floor(((2j + 1) * size) / (2 * span)) for j = 0, 1, 2...: pixel centres of a
// span mapped onto a source of that size, stepped without dividing.
class CentreSteps {
public:
    CentreSteps(int64_t size, int64_t span, int64_t start)
        : den(2 * span), q(((2 * start + 1) * size) / den), r(((2 * start + 1) * size) % den),
          stepQ((2 * size) / den), stepR((2 * size) % den) {}
    int Next() {
        const int v = static_cast<int>(q);
        q += stepQ;
        r += stepR;
        if (r >= den) {
            r -= den;
            ++q;
        }
        return v;
    }

private:
    int64_t den, q, r, stepQ, stepR;
};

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
    Columns cols;
    cols.n = cx1 - cx0;
    if (cols.n > kMaxRow) return;
    CentreSteps across(s.width, dw, int64_t{cx0} - x1);
    for (int i = 0; i < cols.n; ++i) columnTable[i] = across.Next();
    Finish(cols, s);
    CentreSteps down(s.height, dh, int64_t{cy0} - y1);
    BlitAxisAligned(t, s, cx0, cols, cy0, cy1, [&] { return down.Next(); }, op, alpha);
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
    // The sample of the first pixel centre of the top row; each row down
    // steps it by a fixed amount.
    const int64_t uTop = Floor((hw + (bx0 + 0.5 - cx) * dudx + (by0 + 0.5 - cy) * dudy) * one);
    const int64_t vTop = Floor((hh + (bx0 + 0.5 - cx) * dvdx + (by0 + 0.5 - cy) * dvdy) * one);
    const int64_t duRow = std::llround(dudy * one), dvRow = std::llround(dvdy * one);

    const double inverseDu = du ? 1.0 / static_cast<double>(du) : 0.0;
    const double inverseDv = dv ? 1.0 / static_cast<double>(dv) : 0.0;

    if (sn == 0.0) {
        // No turn, or a half turn: every row samples the same columns, and
        // the rows step down the source by a fixed amount.
        int64_t lo = 0, hi = bx1 - bx0 - 1;
        const int64_t u0 = uTop;
        SolveSpan(u0, du, inverseDu, limU, lo, hi);
        if (lo > hi || hi - lo + 1 > kMaxRow) return;
        Columns cols;
        cols.n = static_cast<int>(hi - lo + 1);
        for (int i = 0; i < cols.n; ++i) columnTable[i] = static_cast<int>((u0 + (lo + i) * du) >> 32);
        Finish(cols, s);
        int64_t v = vTop;
        BlitAxisAligned(
            t, s, bx0 + static_cast<int>(lo), cols, by0, by1,
            [&] {
                const int64_t here = v;
                v += dvRow;
                return here < 0 || here >= limV ? -1 : static_cast<int>(here >> 32);
            },
            op, alpha);
        return;
    }

    const uint32_t* const pixels = s.pixels;
    const size_t stride = static_cast<size_t>(s.stride);
    uint32_t* const row = rowBuffer;
    int64_t u0 = uTop - duRow, v0 = vTop - dvRow;
    for (int y = by0; y < by1; ++y) {
        u0 += duRow;
        v0 += dvRow;
        int64_t lo = 0, hi = bx1 - bx0 - 1;
        SolveSpan(u0, du, inverseDu, limU, lo, hi);
        SolveSpan(v0, dv, inverseDv, limV, lo, hi);
        if (lo > hi) continue;
        const int n = static_cast<int>(hi - lo + 1);
        int64_t uu = u0 + lo * du, vv = v0 + lo * dv;
        uint32_t* const d = t.pixels + static_cast<size_t>(y) * t.width + bx0 + lo;
        if (y + 2 < by1) PrefetchRow(d + 2 * t.width, n);
        if (op == RasterOp::CopyKeyed || op == RasterOp::Copy) {
            // Straight into the frame, a key pixel (0) leaving it as it was.
            const uint32_t keep = op == RasterOp::CopyKeyed ? 0u : ~0u;
            for (int i = 0; i < n; ++i) {
                const uint32_t p = pixels[static_cast<size_t>(vv >> 32) * stride + static_cast<size_t>(uu >> 32)];
                const uint32_t m = static_cast<uint32_t>(static_cast<int32_t>(p) >> 31) | keep;
                d[i] = (p & m) | (d[i] & ~m);
                uu += du;
                vv += dv;
            }
            continue;
        }
        for (int i = 0; i < n; ++i) {
            row[i] = pixels[static_cast<size_t>(vv >> 32) * stride + static_cast<size_t>(uu >> 32)];
            uu += du;
            vv += dv;
        }
        RasterRow(d, row, n, op, alpha);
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
