/*
 * Paints into an in-memory array of RGBA pixels stored row by row, and SDL comes in when the
 * result is written to disk. Shapes reach the pixels through Blend, which clips and composites;
 * the smooth ones get there by way of FillShapeShaded, which turns an inside test into a coverage.
 * Outline, ApplyKey and Flatten then rework the whole picture. SaveCanvas drops alpha, so ApplyKey
 * or Flatten has to run before it if transparency is to show in the file.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace artgen {

static uint8_t Clamp8(double v) {
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v + 0.5);
}

Colour Rgb(int r, int g, int b, int a) { return Colour{Clamp8(r), Clamp8(g), Clamp8(b), Clamp8(a)}; }

// The channels promote to int before the subtraction, so a falling channel gives a negative step
// instead of wrapping. From 200 to 100 at t 0.25 the result is 175.
Colour Mix(Colour a, Colour b, double t) {
    return Colour{Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t),
                  Clamp8(a.b + (b.b - a.b) * t), Clamp8(a.a + (b.a - a.a) * t)};
}

Colour Scale(Colour c, double f) { return Colour{Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f), c.a}; }

// The white target borrows c's alpha, so the mix leaves transparency unchanged.
Colour Lighten(Colour c, double t) { return Mix(c, Colour{255, 255, 255, c.a}, t); }

uint32_t Rng::Next() {
    // xorshift64*: small, fast and the same everywhere.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    // The product is not stored back, so the state advances by the shifts alone. The upper half is
    // returned because the high bits of a product depend on more of the state than the low ones.
    return static_cast<uint32_t>((state * 2685821657736338717ull) >> 32);
}

int Rng::Range(int lo, int hi) {
    // An empty or single-value range returns without calling Next, so it does not advance the
    // sequence.
    if (hi <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
}

// Keeps 24 bits and divides by 2^24, so the largest result is 16777215/16777216, just under 1.
double Rng::Unit() { return (Next() >> 8) / 16777216.0; }

// Maps a lattice point to a fixed value from 0 to 1, both ends possible. Negative coordinates work
// because the casts and products wrap in unsigned arithmetic.
static double Hash2(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777215.0;
}

double Noise2(double x, double y, uint32_t seed) {
    // Floor, not a plain cast, keeps the cells even across zero: x = -0.25 lies in cell -1 with fx
    // 0.75.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    double fx = x - xi, fy = y - yi;
    // The smoothstep weights have zero slope at 0 and 1, which hides the seams between cells. A
    // fraction of 0.25 becomes 0.15625.
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double a = Hash2(xi, yi, seed), b = Hash2(xi + 1, yi, seed);
    double c = Hash2(xi, yi + 1, seed), d = Hash2(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Adds layers of doubled frequency and halved weight, each with its own seed offset so the
// lattices differ. Dividing by the summed weights (1.75 for three octaves) keeps the result in 0
// to 1; octaves must be at least 1 or that sum is zero.
double Fractal(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise2(x, y, seed + i * 101) * amp;
        norm += amp;
        amp *= 0.5;
        x *= 2;
        y *= 2;
    }
    return sum / norm;
}

// px is declared before w and h and so is initialised first, which is why its size comes from the
// parameters.
Canvas::Canvas(int width, int height, Colour fill) : px(width * height, fill), w(width), h(height) {}

void Canvas::Set(int x, int y, Colour c) {
    if (Inside(x, y)) px[y * w + x] = c;
}

void Canvas::Blend(int x, int y, Colour c, double coverage) {
    if (!Inside(x, y)) return;
    double sa = c.a / 255.0 * coverage;
    if (sa <= 0) return;
    Colour& d = px[y * w + x];
    double da = d.a / 255.0;
    // Colours are stored without alpha multiplied in, so each channel is weighted by alpha and
    // divided by the combined alpha. Red at coverage 0.5 on an empty pixel stays pure red with
    // alpha 128; on opaque black it becomes red 128 with alpha 255.
    double oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    auto ch = [&](uint8_t s, uint8_t dd) { return Clamp8((s * sa + dd * da * (1 - sa)) / oa); };
    d = Colour{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), Clamp8(oa * 255)};
}

void Canvas::Rect(int x0, int y0, int x1, int y1, Colour c) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) Blend(x, y, c);
}

void Canvas::Disc(double cx, double cy, double rx, double ry, Colour c) {
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
            // Tests the pixel's centre, so a centre of 4.5 is symmetrical about pixel 4. A zero
            // radius makes the quotient infinite or NaN and draws nothing.
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Blend(x, y, c);
        }
}

// Bresenham's line with dy held negative; both end points are painted. From (0,0) to (3,1) it
// visits (0,0), (1,0), (2,1), (3,1).
void Canvas::Line(int x0, int y0, int x1, int y1, Colour c) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        Blend(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the error from before either step, so one pass can move in x and y
        // together, which makes the diagonal move.
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void Canvas::FillShape(double x0, double y0, double x1, double y1,
                       const std::function<bool(double, double)>& inside, Colour c) {
    FillShapeShaded(x0, y0, x1, y1, inside, [c](double, double) { return c; });
}

void Canvas::FillShapeShaded(double x0, double y0, double x1, double y1,
                             const std::function<bool(double, double)>& inside,
                             const std::function<Colour(double, double)>& colour) {
    // The box limits which pixels are scanned, so a shape reaching beyond it is cut off. Clipping
    // to the canvas here also spares the callbacks from off-canvas work.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(w - 1, static_cast<int>(std::ceil(x1)));
    int iy1 = std::min(h - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
            // The colour is asked for once, at the pixel centre, which can lie outside the shape
            // on an edge pixel. Eight hits of sixteen give coverage 0.5.
            if (hits) Blend(x, y, colour(x + 0.5, y + 0.5), hits / 16.0);
        }
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Colour c) {
    FillShape(cx - rx, cy - ry, cx + rx, cy + ry, [=](double x, double y) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    }, c);
}

static bool InPolygon(const std::vector<double>& p, double x, double y) {
    bool in = false;
    size_t n = p.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        double xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
        // Even-odd rule: each edge crossed to the right of the point flips the answer. The strict
        // comparison counts a shared vertex once and skips horizontal edges, so yj - yi is never
        // zero here.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

void Canvas::Polygon(const std::vector<double>& xy, Colour c) {
    // With no points these bounds stay inverted and the scan covers nothing. A trailing x without
    // its y is ignored.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        x0 = std::min(x0, xy[i]); x1 = std::max(x1, xy[i]);
        y0 = std::min(y0, xy[i + 1]); y1 = std::max(y1, xy[i + 1]);
    }
    FillShape(x0, y0, x1, y1, [&](double x, double y) { return InPolygon(xy, x, y); }, c);
}

void Canvas::Stroke(double ax, double ay, double bx, double by, double width, Colour c) {
    double r = width / 2;
    double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
    FillShape(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r,
              [=](double x, double y) {
                  // Projects the sample onto the segment; the clamp to its ends gives round caps.
                  // When both ends coincide t stays 0 and the stroke becomes a dot of diameter
                  // width.
                  double t = len2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0;
                  t = std::clamp(t, 0.0, 1.0);
                  double dx = x - (ax + vx * t), dy = y - (ay + vy * t);
                  return dx * dx + dy * dy <= r * r;
              }, c);
}

void Canvas::RoundRect(double x0, double y0, double x1, double y1, double radius, Colour c) {
    FillShape(x0, y0, x1, y1, [=](double x, double y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        // Measures from the nearest point of the rectangle shrunk by radius, so only corners are
        // rounded. The radius must not exceed half the shorter side, since std::clamp needs
        // ordered limits. With corners at 0 and 10 and radius 3, (1,1) is inside (8 <= 9) and
        // (0.5,0.5) is not (12.5).
        double cx = std::clamp(x, x0 + radius, x1 - radius), cy = std::clamp(y, y0 + radius, y1 - radius);
        double dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= radius * radius;
    }, c);
}

void Canvas::Shade(const std::function<void(int, int, Colour&)>& f) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f(x, y, px[y * w + x]);
}

void Canvas::Draw(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            Colour c = src.px[y * src.w + x];
            if (c.a) Blend(x + dx, y + dy, c);
        }
}

void Canvas::Outline(double darkness, bool diagonal) {
    // Neighbours are read from px while results go to the copy, so a new outline pixel cannot
    // start another and the line stays one pixel thick.
    std::vector<Colour> out = px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (px[y * w + x].a >= 128) continue;
            int best = -1;
            int n = 0;
            const int offs[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
            for (int k = 0; k < (diagonal ? 8 : 4); ++k) {
                int nx = x + offs[k][0], ny = y + offs[k][1];
                if (!Inside(nx, ny) || px[ny * w + nx].a < 128) continue;
                int lum = px[ny * w + nx].r + px[ny * w + nx].g + px[ny * w + nx].b;
                // The darkest painted neighbour wins; on a tie the earlier offset does, starting
                // with the left one.
                if (best < 0 || lum < best) { best = lum; n = ny * w + nx; }
            }
            if (best >= 0) {
                Colour c = Scale(px[n], darkness);
                c.a = 255;
                out[y * w + x] = c;
            }
        }
    px = out;
}

void Canvas::ApplyKey(KeyColour key) {
    for (Colour& c : px) {
        // Alpha is cut at 128, the same threshold Outline uses, because a keyed picture has no
        // partial transparency.
        if (c.a < 128) {
            c = Colour{static_cast<uint8_t>(key.r), static_cast<uint8_t>(key.g), static_cast<uint8_t>(key.b), 255};
            continue;
        }
        c.a = 255;
        if (c.r == key.r && c.g == key.g && c.b == key.b) {
            // A painted pixel must never read as a hole.
            c.g = static_cast<uint8_t>(key.g > 127 ? key.g - 3 : key.g + 3);
            c.r = static_cast<uint8_t>(key.r > 127 ? key.r - 2 : key.r + 2);
        }
    }
}

void Canvas::Flatten(Colour under) {
    for (Colour& c : px) {
        double a = c.a / 255.0;
        c = Colour{Clamp8(c.r * a + under.r * (1 - a)), Clamp8(c.g * a + under.g * (1 - a)),
                   Clamp8(c.b * a + under.b * (1 - a)), 255};
    }
}

static bool EndsWith(const char* s, const char* suffix) {
    size_t a = std::strlen(s), b = std::strlen(suffix);
    // The length test comes first so that the pointer never starts before the string. Case is
    // ignored, so .PNG matches too.
    return a >= b && strcasecmp(s + a - b, suffix) == 0;
}

bool SaveCanvas(const Canvas& c, const char* path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.W(), c.H(), 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    for (int y = 0; y < c.H(); ++y) {
        // Rows are found by pitch because SDL may pad them beyond three bytes per pixel.
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < c.W(); ++x) {
            Colour p = c.Get(x, y);
            row[3 * x] = p.r;
            row[3 * x + 1] = p.g;
            row[3 * x + 2] = p.b;
        }
    }
    int rc;
    // A path with neither of these endings is written as BMP.
    if (EndsWith(path, ".png")) rc = IMG_SavePNG(s, path);
    else if (EndsWith(path, ".jpg")) rc = IMG_SaveJPG(s, path, 92);
    else rc = SDL_SaveBMP(s, path);
    // Freed before the result is examined, so a failed write releases the surface as well.
    SDL_FreeSurface(s);
    return rc == 0;
}

}  // namespace artgen
