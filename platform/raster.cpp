#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMaxRow = 4096;

inline int64_t Floor(double v) {
    const int64_t t = static_cast<int64_t>(v);
    return t > v ? t - 1 : t;
}

// The range of k with 0 <= u0 + k*du < limit, intersected into [lo, hi].
// The bounds come from a division in double precision, which lands within a
// step of the true ones; testing the four steps around each settles them
// exactly, without a branch.
inline void SolveSpan(int64_t u0, int64_t du, double inverseDu, int64_t limit, int64_t& lo, int64_t& hi) {
    if (du == 0) {
        if (u0 < 0 || u0 >= limit) hi = lo - 1;
        return;
    }
    double a = -static_cast<double>(u0) * inverseDu, b = static_cast<double>(limit - 1 - u0) * inverseDu;
    if (du < 0) std::swap(a, b);
    if (!(a <= b + 1.0)) {
        hi = lo - 1;
        return;
    }
    // Clamped near the row, so truncating from the base is flooring.
    const int64_t base = lo - 2;
    const double low = static_cast<double>(base), high = static_cast<double>(hi + 2);
    const int64_t fa = static_cast<int64_t>(std::clamp(a, low, high) - low) + base;
    const int64_t fb = static_cast<int64_t>(std::clamp(b, low, high) - low) + base;
    // Before the span u is still below 0 (rising) or at the limit (falling),
    // after it the other way round.
    auto before = [&](int64_t k) {
        const int64_t u = u0 + k * du;
        return static_cast<int64_t>(du > 0 ? u < 0 : u >= limit);
    };
    auto after = [&](int64_t k) {
        const int64_t u = u0 + k * du;
        return static_cast<int64_t>(du > 0 ? u >= limit : u < 0);
    };
    const int64_t first = fa - 1 + before(fa - 1) + before(fa) + before(fa + 1);
    const int64_t last = fb + 2 - after(fb + 2) - after(fb + 1) - after(fb);
    lo = std::max(lo, first);
    hi = std::min(hi, last);
}

// Asks for the frame pixels of a row a few rows ahead: the draws land on
// scattered rows of a frame larger than the core's cache, and the row after
// the next is rarely on the same page.
inline void PrefetchRow(const uint32_t* p, int n, int forWrite) {
    for (int i = 0; i < n; i += 16) {
        if (forWrite) __builtin_prefetch(p + i, 1);
        else __builtin_prefetch(p + i, 0);
    }
}

thread_local uint32_t rowBuffer[kMaxRow];
thread_local int columnTable[kMaxRow];
thread_local int columnStart[kMaxRow + 1];

// The source column of each destination column of an axis-aligned draw, in
// columnTable. They run in one direction; step is +1 or -1 when they are
// consecutive source columns from first, and 0 otherwise.
struct Columns {
    int n = 0;
    int first = 0;
    int step = 0;
    const int* table = columnTable;
};

// Notes whether the table's columns are consecutive; for keyed draws of
// other tables, fills columnStart, which KeySpan reads.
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
    // Rising: columnStart[c] = first i with t[i] >= c, which grows with c.
    // Falling: first i with t[i] < c, which grows as c falls.
    int i = 0;
    if (dir > 0) {
        for (int c = 0; c <= s.width; ++c) {
            while (i < n && t[i] < c) ++i;
            columnStart[c] = i;
        }
    } else {
        for (int c = s.width; c >= 0; --c) {
            while (i < n && t[i] >= c) ++i;
            columnStart[c] = i;
        }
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
// cols.table[i]; each destination row y0.. y1-1 samples the source row that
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
        if (y + 2 < y1) {
            PrefetchRow(t.pixels + static_cast<size_t>(y + 2) * t.width + x0 + lo, hi - lo, 1);
            if (direct && sy + 2 < s.height) PrefetchRow(srow + 2 * s.stride + cols.first + lo, hi - lo, 0);
        }
        const uint32_t* src = direct ? srow + cols.first : rowBuffer;
        RasterRow(t.pixels + static_cast<size_t>(y) * t.width + x0 + lo, src + lo, hi - lo, op, alpha);
    }
}

// Source columns u0..u1 by rows v0..v1.
struct Box {
    int u0, u1, v0, v1;
};

// The smallest box around a keyed source's non-key pixels; false when it has none.
bool OpaqueBox(const RasterSource& s, Box& box) {
    int u0 = s.width, u1 = -1, v0 = -1, v1 = -1;
    for (int r = 0; r < s.height; ++r) {
        if (s.first[r] > s.last[r]) continue;
        if (v0 < 0) v0 = r;
        v1 = r;
        u0 = std::min<int>(u0, s.first[r]);
        u1 = std::max<int>(u1, s.last[r]);
    }
    if (v0 < 0) return false;
    box = Box{u0, u1, v0, v1};
    return true;
}

// v as an int within [lo, hi]; NaN gives lo.
inline int ClampToInt(double v, int lo, int hi) {
    return v >= hi ? hi : v >= lo ? static_cast<int>(v) : lo;
}

// A turned draw at a scale where one source pixel spans more of the frame
// than 32.32 steps place exactly: each pixel centre of the frame is mapped
// back on its own, and the runs that land in the image are drawn. The
// offset from the image centre is kept apart from the half size, so that
// even an offset too small to change the sum puts a centre on its side.
void RotateFar(const RasterTarget& t, const RasterSource& s, double cx, double cy, double dudx, double dudy,
               double dvdx, double dvdy, RasterOp op, int alpha) {
    if (t.width > kMaxRow) return;
    // The half sizes as whole and half parts: column floor(hw + du) is
    // wholeU + floor(halfU + du).
    const int wholeU = s.width / 2, wholeV = s.height / 2;
    const double halfU = s.width % 2 ? 0.5 : 0.0, halfV = s.height % 2 ? 0.5 : 0.0;
    const double minU = -wholeU, endU = s.width - wholeU, minV = -wholeV, endV = s.height - wholeV;
    for (int y = 0; y < t.height; ++y) {
        const double dy = y + 0.5 - cy;
        uint32_t* const d = t.pixels + static_cast<size_t>(y) * t.width;
        int run = -1;
        for (int x = 0; x <= t.width; ++x) {
            bool in = false;
            if (x < t.width) {
                const double dx = x + 0.5 - cx;
                const double u = std::floor(halfU + (dx * dudx + dy * dudy));
                const double v = std::floor(halfV + (dx * dvdx + dy * dvdy));
                in = u >= minU && u < endU && v >= minV && v < endV;
                if (in)
                    rowBuffer[x] = s.pixels[static_cast<size_t>(static_cast<int>(v) + wholeV) * s.stride +
                                            static_cast<size_t>(static_cast<int>(u) + wholeU)];
            }
            if (in && run < 0) run = x;
            if (!in && run >= 0) {
                RasterRow(d + run, rowBuffer + run, x - run, op, alpha);
                run = -1;
            }
        }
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
// into the source in 32.32 fixed point (in doubles once the image reaches a
// million pixels from its centre); pixels whose sample falls outside the
// image are left alone.
void RasterRotate(const RasterTarget& t, const RasterSource& s, double cx, double cy, double scale, double angle,
                  bool mirror, RasterOp op, int alpha) {
    // Under a millionth of its size the image covers no pixel centre from an
    // integer centre; 0 draws nothing.
    if (!(std::fabs(scale) >= 1e-6) || !std::isfinite(scale) || !std::isfinite(angle) || !std::isfinite(cx) ||
        !std::isfinite(cy) || s.width <= 0 || s.height <= 0)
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

    const double ex = std::fabs(c * scale) * hw + std::fabs(sn * scale) * hh;
    const double ey = std::fabs(sn * scale) * hw + std::fabs(c * scale) * hh;
    if (!(ex < 1e6 && ey < 1e6)) return RotateFar(t, s, cx, cy, dudx, dudy, dvdx, dvdy, op, alpha);
    // Where only some pixels can show, the box around them is all that is
    // sampled: the others leave the frame as it is.
    Box box{0, s.width - 1, 0, s.height - 1};
    if (s.first && !OpaqueBox(s, box)) return;
    // The destination bounding box of that box's four corners.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int corner = 0; corner < 4; ++corner) {
        const double a = ((corner & 1 ? box.u1 + 1 : box.u0) - hw) * scale * mx;
        const double b = ((corner & 2 ? box.v1 + 1 : box.v0) - hh) * scale;
        const double x = a * c - b * sn, y = a * sn + b * c;
        minX = corner ? std::min(minX, x) : x;
        maxX = corner ? std::max(maxX, x) : x;
        minY = corner ? std::min(minY, y) : y;
        maxY = corner ? std::max(maxY, y) : y;
    }
    // Clamped to just past the frame before they become ints: the centre
    // may lie anywhere an int reaches.
    int bx0 = ClampToInt(std::floor(cx + minX), -1, t.width + 1) - 1;
    int bx1 = ClampToInt(std::ceil(cx + maxX), -1, t.width + 1) + 1;
    int by0 = ClampToInt(std::floor(cy + minY), -1, t.height + 1) - 1;
    int by1 = ClampToInt(std::ceil(cy + maxY), -1, t.height + 1) + 1;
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

    const int64_t boxU = int64_t{box.u0} << 32, limBoxU = int64_t{box.u1 + 1 - box.u0} << 32;
    const int64_t boxV = int64_t{box.v0} << 32, limBoxV = int64_t{box.v1 + 1 - box.v0} << 32;
    const uint32_t* const pixels = s.pixels;
    uint32_t* const row = rowBuffer;
    int64_t u0 = uTop - duRow, v0 = vTop - dvRow;
    for (int y = by0; y < by1; ++y) {
        u0 += duRow;
        v0 += dvRow;
        int64_t lo = 0, hi = bx1 - bx0 - 1;
        SolveSpan(u0 - boxU, du, inverseDu, limBoxU, lo, hi);
        SolveSpan(v0 - boxV, dv, inverseDv, limBoxV, lo, hi);
        if (lo > hi) continue;
        const int n = static_cast<int>(hi - lo + 1);
        uint32_t* const d = t.pixels + static_cast<size_t>(y) * t.width + bx0 + lo;
        if (y + 2 < by1) PrefetchRow(d + 2 * t.width, n, 1);
        RasterSample(row, pixels, s.stride, u0 + lo * du, v0 + lo * dv, du, dv, n);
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
