// Battle effects, shots and the time-limit sun. The additive sheets are light
// on their key: their brightness is what they add to the battlefield.
#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

#include "painters.h"

namespace artgen {

namespace {

// Light of the given colour and strength 0..1; too faint to see stays a hole.
Colour Light(Colour c, double strength) {
    // The clamp lets callers pass sums above 1, as Burst and Flash do. White at 0.03 comes to
    // about 8 in each channel, not above 10, and so gets alpha 0.
    strength = std::clamp(strength, 0.0, 1.0);
    Colour out = Scale(c, strength);
    out.a = (out.r > 10 || out.g > 10 || out.b > 10) ? 255 : 0;
    return out;
}

using CellPainter = void (*)(Canvas& cell, int frame, int frames);

void Burst(Canvas& c, int f, int n) {
    // t runs from 0 in the first frame to 1 in the last, so a sheet needs at least two frames;
    // with one, this would be 0 / 0. The same holds for Flash, Slash and Pillar.
    const double t = f / (n - 1.0), cx = c.W() / 2.0, cy = c.H() / 2.0;
    // The root makes the blast leap out and then slow down: a quarter of the way through, r is
    // already 27 of its final 46.
    const double r = 8 + 38 * std::sqrt(t);
    c.Shade([&](int x, int y, Colour& p) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
        const double ang = std::atan2(dy, dx);
        // The sine gives the edge seven lobes between 0.7 r and r, and adding f shifts them from
        // frame to frame. Pixels outside are left as they were.
        const double ragged = r * (0.85 + 0.15 * std::sin(ang * 7 + f));
        if (d > ragged) return;
        const double k = d / ragged, fade = 1 - t * 0.85;
        const Colour hot = Mix(Colour{255, 255, 220}, Colour{255, 140, 30}, std::min(1.0, k * 1.4));
        // Red enters from k = 0.6 outwards. Strength falls from full in the middle to 0.35 at the
        // rim, and the whole fades to 0.15 by the last frame.
        p = Light(Mix(hot, Colour{200, 30, 10}, std::max(0.0, k - 0.6) * 2), fade * (1.05 - k * 0.7));
    });
    // Seeding by frame gives each one its own sparks, yet the same ones on every run.
    Rng rng(500 + f);
    for (int i = 0; i < 10; ++i) {
        const double ang = rng.Between(0, 2 * M_PI), d = r * rng.Between(0.9, 1.2);
        c.Stroke(cx + std::cos(ang) * d * 0.7, cy + std::sin(ang) * d * 0.7, cx + std::cos(ang) * d,
                 cy + std::sin(ang) * d, 2, Light(Colour{255, 220, 120}, 1 - t * 0.8));
    }
}

void Flash(Canvas& c, int f, int n) {
    const double t = f / (n - 1.0), cx = c.W() / 2.0, cy = c.H() / 2.0;
    const double r = 10 + 36 * t;
    c.Shade([&](int x, int y, Colour& p) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
        // A soft ring around radius r: 3 pixels off it, the light is down to about 0.61. The core
        // spreads over time but weakens to nothing at t = 1.
        const double ring = std::exp(-(d - r) * (d - r) / 18.0);
        const double core = std::exp(-d * d / (60.0 + 200 * t)) * (1 - t);
        p = Light(Mix(Colour{255, 255, 255}, Colour{80, 170, 255}, t), (ring + core) * (1 - t * 0.7));
    });
    // A hexagonal shield flares at its brightest.
    if (f < n / 2) {
        // Falls from 1 towards 0 over the first half: with 10 frames it is 1, 0.8, 0.6, 0.4 and
        // 0.2.
        const double k = 1 - 2.0 * f / n;
        for (int i = 0; i < 6; ++i) {
            const double a0 = i * M_PI / 3 + M_PI / 6, a1 = a0 + M_PI / 3;
            c.Stroke(cx + 28 * std::cos(a0), cy + 28 * std::sin(a0), cx + 28 * std::cos(a1), cy + 28 * std::sin(a1),
                     3, Light(Colour{160, 220, 255}, k));
        }
    }
}

void Slash(Canvas& c, int f, int n) {
    const double t = f / (n - 1.0), cx = c.W() / 2.0, cy = c.H() / 2.0;
    // A crescent sweeping from the upper right to the lower left.
    const double sweep = 0.4 + 2.2 * std::min(1.0, t * 1.6);
    const double width = 10 * (1 - t) + 2;
    c.FillShape(0, 0, c.W(), c.H(),
                [&](double x, double y) {
                    const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
                    // Adding a quarter turn puts angle 0 at the upper right, since y grows
                    // downwards, and angles then increase clockwise. Negative values are wrapped
                    // so that the comparison with sweep sees 0 to 2 pi.
                    double ang = std::atan2(dy, dx) + M_PI / 4;
                    if (ang < 0) ang += 2 * M_PI;
                    if (ang > sweep) return false;
                    // Zero at both ends of the arc and 1 in its middle, which draws the blade out
                    // to points.
                    const double taper = std::sin(ang / sweep * M_PI);
                    return std::fabs(d - 34) < width * taper;
                },
                Mix(Colour{255, 255, 240}, Colour{255, 200, 80}, t));
    Rng rng(700 + f);
    for (int i = 0; i < 6; ++i) {
        const double ang = rng.Between(0, 2 * M_PI), d = 10 + 30 * t;
        c.Ellipse(cx + std::cos(ang) * d, cy + std::sin(ang) * d, 2.5 * (1 - t) + 1, 2.5 * (1 - t) + 1,
                  Colour{255, 240, 150});
    }
}

// Ignores the frame, so every cell holds the same picture. Its radii are fixed pixels, the
// outermost reaching 126 from the centre.
void MagicCircle(Canvas& c, int, int) {
    const double cx = c.W() / 2.0, cy = c.H() / 2.0;
    const Colour gold{255, 210, 80}, pale{255, 245, 190};
    auto ring = [&](double r, double w, Colour col) {
        c.FillShape(cx - r - w, cy - r - w, cx + r + w, cy + r + w,
                    [&](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - r) <= w / 2; }, col);
    };
    ring(124, 4, gold);
    ring(112, 2, pale);
    ring(72, 3, gold);
    // Runes between the outer rings.
    for (int i = 0; i < 24; ++i) {
        // A radius of 118 lies midway between the rings at 112 and 124. The 24 marks stand 15
        // degrees apart, every other one with a crossbar.
        const double ang = i * M_PI / 12, x = cx + std::cos(ang) * 118, y = cy + std::sin(ang) * 118;
        c.Stroke(x - 2, y - 3, x + 2, y + 3, 1.6, pale);
        if (i % 2) c.Stroke(x - 3, y + 1, x + 3, y + 1, 1.6, pale);
    }
    // A six-pointed star inside.
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i) {
            // Two triangles: k = 0 points up and k = 1 is turned by 60 degrees. Their corners at
            // 108 stay just inside the ring at 112.
            const double a0 = k * M_PI / 3 + i * 2 * M_PI / 3 - M_PI / 2, a1 = a0 + 2 * M_PI / 3;
            c.Stroke(cx + std::cos(a0) * 108, cy + std::sin(a0) * 108, cx + std::cos(a1) * 108,
                     cy + std::sin(a1) * 108, 3, gold);
        }
    c.Ellipse(cx, cy, 20, 20, Colour{255, 240, 170, 200});
    c.Ellipse(cx, cy, 10, 10, pale);
}

void Pillar(Canvas& c, int f, int n) {
    const double t = f / (n - 1.0), cx = c.W() / 2.0;
    // Widens from 6 to 30 at the middle frame and narrows again. It never falls below 6, so
    // dividing by it is always possible.
    const double half = 6 + 24 * std::sin(t * M_PI);
    c.Shade([&](int x, int y, Colour& p) {
        const double dx = std::fabs(x + 0.5 - cx);
        if (dx > half) return;
        const double k = dx / half;
        // Bands of light along the height, between 0.7 and 1. The frame term moves them up by
        // about 6.7 pixels a frame.
        const double flicker = 0.85 + 0.15 * std::sin(y * 0.3 + f * 2);
        p = Light(Mix(Colour{240, 250, 250}, Colour{60, 160, 255}, k), (1 - k * k) * flicker * (1 - t * 0.5));
    });
}

struct SheetOf {
    const char* name;
    CellPainter paint;
};

const SheetOf Sheets[] = {
    {"effect2", Burst}, {"effect3", Flash}, {"efe1", Slash}, {"effect4", MagicCircle}, {"efe_than", Pillar},
};

}  // namespace

Canvas PaintEffectSheet(const Asset& a) {
    // The starting value stands when no row matches. A match needs the whole stem: the character
    // after the name must be the dot, and reading it is valid because strncmp has already matched
    // everything before it.
    CellPainter paint = Burst;
    for (const SheetOf& s : Sheets)
        if (std::strncmp(BaseName(a.file), s.name, std::strlen(s.name)) == 0 && BaseName(a.file)[std::strlen(s.name)] == '.')
            paint = s.paint;
    Canvas c(a.width, a.height);
    for (int i = 0; i < a.cellCount; ++i) {
        Canvas cell(a.cellWidth, a.cellHeight);
        // The cell count is passed on as the number of frames, so the animation always spans the
        // whole sheet.
        paint(cell, i, a.cellCount);
        // Cells fill the sheet row by row. With 5 to a row, cell 7 lands in column 2 of row 1.
        c.Draw(cell, i % a.cellsPerRow * a.cellWidth, i / a.cellsPerRow * a.cellHeight);
    }
    return c;
}

// Shots fly head first; the kit turns the picture's top towards the target.
Canvas PaintShot(const Asset& a) {
    const char* name = BaseName(a.file);
    Canvas c(a.width, a.height);
    const double cx = a.width / 2.0, cy = a.height / 2.0;
    // Each shot is built from dark to light, the brighter shape inside the one before. Names that
    // match none of the tests get the sword.
    if (std::strncmp(name, "tama1", 5) == 0) {
        c.Ellipse(cx, cy, 9, 9, Colour{60, 120, 255});
        c.Ellipse(cx - 1, cy - 1, 6, 6, Colour{150, 200, 255});
        c.Ellipse(cx - 2, cy - 3, 2.5, 2.5, Colour{250, 250, 255});
    } else if (std::strncmp(name, "fire", 4) == 0) {
        c.Polygon({cx, 2, cx + 10, 16, cx + 6, 30, cx - 6, 30, cx - 10, 16}, Colour{230, 60, 20});
        c.Polygon({cx, 8, cx + 6, 18, cx + 3, 28, cx - 3, 28, cx - 6, 18}, Colour{255, 170, 40});
        c.Ellipse(cx, 12, 5, 5, Colour{255, 250, 190});
    } else if (std::strncmp(name, "lazer", 5) == 0) {
        c.RoundRect(cx - 7, 2, cx + 7, a.height - 2, 7, Colour{255, 60, 160, 200});
        c.RoundRect(cx - 4, 4, cx + 4, a.height - 6, 4, Colour{255, 160, 220});
        c.RoundRect(cx - 2, 5, cx + 2, a.height - 14, 2, Colour{255, 250, 255});
    } else {
        // A thrown sword, blade up.
        c.Polygon({cx, 1, cx + 3, 8, cx + 3, 44, cx - 3, 44, cx - 3, 8}, Colour{200, 205, 220});
        c.Stroke(cx - 1, 6, cx - 1, 43, 1, Colour{245, 248, 255});
        c.Rect(1, 44, a.width - 2, 47, Colour{220, 180, 60});
        c.Rect(static_cast<int>(cx - 2), 48, static_cast<int>(cx + 1), 60, Colour{110, 60, 30});
        c.Ellipse(cx, 61, 3, 2.5, Colour{220, 180, 60});
    }
    c.Outline(0.4);
    return c;
}

// The sun that crosses the sky as the battle's time runs out.
Canvas PaintSun(const Asset& a) {
    Canvas c(a.width, a.height);
    // The half pixel puts the centre on pixel indices: 15.5 in a picture 32 wide, which is also
    // the middle of the face drawn below.
    const double cx = a.width / 2.0 - 0.5, cy = a.height / 2.0 - 0.5;
    for (int i = 0; i < 12; ++i) {
        // Rays stand 30 degrees apart and alternate between 15.5 and 14.5 in reach. Their feet at
        // 10.5 lie just outside the disc of radius 10.
        const double ang = i * M_PI / 6, r0 = 10.5, r1 = i % 2 ? 14.5 : 15.5;
        c.Polygon({cx + std::cos(ang - 0.2) * r0, cy + std::sin(ang - 0.2) * r0, cx + std::cos(ang) * r1,
                   cy + std::sin(ang) * r1, cx + std::cos(ang + 0.2) * r0, cy + std::sin(ang + 0.2) * r0},
                  Colour{255, 170, 30});
    }
    c.Ellipse(cx, cy, 10, 10, Colour{255, 200, 40});
    c.Ellipse(cx - 1.5, cy - 1.5, 7, 7, Colour{255, 230, 90});
    // The face is set in fixed pixels, even around x = 15.5. The mouth's ends at (12, 18) and (19,
    // 18) sit one pixel above its line, which turns it into a smile.
    c.Rect(12, 13, 13, 14, Colour{150, 80, 20});
    c.Rect(18, 13, 19, 14, Colour{150, 80, 20});
    c.Line(13, 19, 18, 19, Colour{150, 80, 20});
    c.Set(12, 18, Colour{150, 80, 20});
    c.Set(19, 18, Colour{150, 80, 20});
    c.Outline(0.45);
    return c;
}

}  // namespace artgen
