// The monster bitmaps: the crab, the UFO, the dragons and the golems, all
// facing left like the figures of the unit sheets.
#include <cmath>
#include <cstring>

#include "painters.h"

namespace artgen {

namespace {

// A body lit from the upper left: a radial shade over an ellipse.
void ShadedEllipse(Canvas& c, double cx, double cy, double rx, double ry, Colour base) {
    // The first callback decides which points belong to the ellipse, the second colours them. rx
    // and ry are divisors and must not be zero.
    c.FillShapeShaded(cx - rx, cy - ry, cx + rx, cy + ry,
                      [=](double x, double y) {
                          const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                          return dx * dx + dy * dy <= 1.0;
                      },
                      [=](double x, double y) {
                          // The light's centre sits 0.35 rx left of and 0.4 ry above the middle.
                          // Colour is lightened by 0.35 there, reaches the plain base at d = 0.5
                          // and darkens beyond it, so both branches meet without a visible step.
                          // At the far lower right, d is about 1.5 and the base is scaled to about
                          // 0.65.
                          const double dx = (x - cx + rx * 0.35) / rx, dy = (y - cy + ry * 0.4) / ry;
                          const double d = std::sqrt(dx * dx + dy * dy);
                          return d < 0.5 ? Lighten(base, 0.35 * (0.5 - d) * 2) : Scale(base, 1.0 - 0.35 * (d - 0.5));
                      });
}

// The parts are stacked white, iris, glint, so their order matters. The iris sits 0.3 r left of
// centre, which makes the figure look the way it faces.
void Eye(Canvas& c, double x, double y, double r, Colour iris) {
    c.Ellipse(x, y, r, r, Colour{250, 250, 240});
    c.Ellipse(x - r * 0.3, y, r * 0.55, r * 0.6, iris);
    c.Ellipse(x - r * 0.45, y - r * 0.3, r * 0.2, r * 0.2, Colour{255, 255, 255});
}

// w and h size the canvas only. The coordinates are fixed pixels, from the claw tip at x = 0 to
// the feet at y = 60, so another picture size does not rescale the crab.
Canvas Crab(int w, int h) {
    Canvas c(w, h);
    const Colour shell{215, 60, 40}, dark{150, 35, 25};
    // Legs behind the shell, four a side.
    for (int i = 0; i < 4; ++i) {
        // The offsets grow with i, so the legs splay. The first runs from (20, 40) through (14,
        // 52) to (12, 60), the last from (44, 40) through (50, 52) to (51, 60).
        const double x = 20 + i * 8;
        c.Stroke(x, 40, x - 6 + i * 4, 52, 3.2, dark);
        c.Stroke(x - 6 + i * 4, 52, x - 8 + i * 5, 60, 2.6, dark);
    }
    ShadedEllipse(c, 36, 38, 22, 15, shell);
    for (int i = 0; i < 5; ++i) c.Ellipse(26 + i * 5, 32 - (i % 2) * 2, 1.6, 1.6, Lighten(shell, 0.5));
    // The big claws, forward to the left.
    auto Claw = [&](double x, double y, double k) {
        // Offsets are multiplied by k around (x, y), so one drawing serves both claws. The lower
        // pincer is darker, as it faces away from the light.
        ShadedEllipse(c, x + 4 * k, y, 7 * k, 6 * k, shell);
        c.Polygon({x + 2 * k, y - 4 * k, x - 6 * k, y - 8 * k, x - 10 * k, y - 5 * k, x - 3 * k, y - 1 * k}, shell);
        c.Polygon({x + 2 * k, y + 3 * k, x - 5 * k, y + 4 * k, x - 9 * k, y + 8 * k, x - 1 * k, y + 7 * k},
                  Scale(shell, 0.85));
    };
    // Each arm is drawn before its claw, so that the claw covers the end of the stroke.
    c.Stroke(18, 38, 12, 28, 5, shell);
    Claw(10, 26, 1.0);
    c.Stroke(30, 30, 26, 18, 4, shell);
    Claw(24, 14, 0.8);
    // Eyes on stalks.
    c.Stroke(32, 25, 31, 17, 2.2, dark);
    c.Stroke(40, 25, 41, 17, 2.2, dark);
    Eye(c, 31, 16, 3.2, Colour{20, 20, 30});
    Eye(c, 41, 16, 3.2, Colour{20, 20, 30});
    c.Stroke(30, 44, 38, 45, 1.6, dark);
    c.Outline(0.3);
    return c;
}

// Like the crab, drawn in fixed pixels whatever the canvas size, with x = 32 as the middle line.
Canvas Ufo(int w, int h) {
    Canvas c(w, h);
    // The beam below, then the saucer and its dome.
    c.Polygon({24, 40, 40, 40, 50, 62, 14, 62}, Colour{140, 255, 200, 150});
    c.Ellipse(32, 30, 22, 8, Colour{170, 175, 190});
    // The ellipse is centred on (32, 30) with radii 22 and 8. The shade runs down its height: (y -
    // 22) / 16 is 0 at the top edge and 1 at the bottom edge, y = 38.
    c.FillShapeShaded(10, 22, 54, 38,
                      [](double x, double y) {
                          const double dx = (x - 32) / 22, dy = (y - 30) / 8;
                          return dx * dx + dy * dy <= 1.0;
                      },
                      [](double, double y) { return Mix(Colour{225, 230, 240}, Colour{100, 105, 120}, (y - 22) / 16); });
    c.Ellipse(32, 33, 22, 3, Colour{90, 95, 110});
    c.Ellipse(32, 22, 11, 10, Colour{120, 220, 255, 230});
    c.Ellipse(28, 18, 3.5, 3, Colour{230, 250, 255});
    // A small pilot in the dome.
    c.Ellipse(31, 24, 4, 4, Colour{110, 200, 90});
    c.Ellipse(29, 23, 1.2, 1.5, Colour{20, 20, 20});
    const Colour lights[] = {{255, 80, 80}, {255, 230, 60}, {80, 255, 120}, {80, 160, 255}, {255, 80, 220}};
    for (int i = 0; i < 5; ++i) c.Ellipse(16 + i * 8, 31, 2, 2, lights[i]);
    c.Outline(0.3);
    return c;
}

// A dragon over the given box: the head to the left, wings up, tail right.
Canvas Dragon(int w, int h, Colour scales, Colour belly, bool big) {
    Canvas c(w, h);
    // Coordinates are given on a grid of 136 by 88 and stretched to the canvas, so one drawing
    // fits pictures of other sizes. A shape added here must be multiplied by sx and sy, or go
    // through P.
    const double sx = w / 136.0, sy = h / 88.0;
    // Scales a list of x, y pairs. The list is taken by value, so it can be changed in place, and
    // it must hold an even number of values, since v[i + 1] is read for every x.
    auto P = [&](std::vector<double> v) {
        for (size_t i = 0; i < v.size(); i += 2) {
            v[i] *= sx;
            v[i + 1] *= sy;
        }
        return v;
    };
    const Colour wing = Scale(scales, 0.75), membrane = Mix(scales, Colour{230, 120, 60}, 0.45);
    // The far wing.
    c.Polygon(P({70, 40, 78, 4, 96, 0, 118, 16, 100, 22, 92, 40}), Scale(membrane, 0.7));
    // Tail.
    c.Stroke(100 * sx, 60 * sy, 124 * sx, 70 * sy, 11 * sy, scales);
    c.Stroke(124 * sx, 70 * sy, 134 * sx, 58 * sy, 6 * sy, scales);
    c.Polygon(P({130, 58, 136, 46, 135, 62}), belly);
    // Body and legs.
    c.Stroke(72 * sx, 70 * sy, 68 * sx, 84 * sy, 9 * sx, Scale(scales, 0.85));
    c.Stroke(100 * sx, 70 * sy, 104 * sx, 84 * sy, 9 * sx, Scale(scales, 0.85));
    ShadedEllipse(c, 86 * sx, 58 * sy, 28 * sx, 17 * sy, scales);
    c.FillShape(66 * sx, 56 * sy, 108 * sx, 76 * sy,
                [&](double x, double y) {
                    const double dx = (x - 86 * sx) / (24 * sx), dy = (y - 68 * sy) / (8 * sy);
                    return dx * dx + dy * dy <= 1.0;
                },
                belly);
    for (int i = 0; i < 4; ++i) c.Stroke((66 + i * 12) * sx, 84 * sy, (63 + i * 12) * sx, 87 * sy, 2, Colour{240, 240, 230});
    // Neck and head, jaws open to the left.
    c.Stroke(66 * sx, 52 * sy, 40 * sx, 30 * sy, 14 * sy, scales);
    ShadedEllipse(c, 32 * sx, 26 * sy, 15 * sx, 11 * sy, scales);
    c.Polygon(P({22, 22, 2, 24, 4, 30, 22, 30}), scales);
    c.Polygon(P({22, 32, 6, 38, 8, 42, 26, 36}), Scale(scales, 0.8));
    c.Polygon(P({6, 30, 22, 30, 22, 32, 8, 37}), Colour{120, 20, 30});
    // Four teeth side by side, from x = 8 to 12 for the first up to 20 to 24 for the last. The 8.0
    // makes each sum a double; a plain int expression would be a narrowing conversion inside the
    // braces.
    for (int i = 0; i < 4; ++i) c.Polygon(P({8.0 + i * 4, 30, 10.0 + i * 4, 33, 12.0 + i * 4, 30}), Colour{250, 250, 240});
    c.Polygon(P({36, 16, 52, 2, 44, 18}), Colour{235, 225, 200});
    c.Polygon(P({28, 16, 36, 4, 36, 17}), Colour{220, 210, 190});
    Eye(c, 28 * sx, 21 * sy, 3.2 * sx, Colour{240, 180, 0});
    // The near wing over the body.
    c.Polygon(P({64, 46, 58, 6, 74, 2, 96, 14, 84, 22, 90, 34, 76, 36}), membrane);
    c.Stroke(64 * sx, 46 * sy, 60 * sx, 8 * sy, 3, wing);
    c.Stroke(60 * sx, 8 * sy, 94 * sx, 14 * sy, 2.5, wing);
    c.Stroke(62 * sx, 20 * sy, 84 * sx, 22 * sy, 2, wing);
    // The back spikes come after the near wing and so stand in front of it. Each is 8 wide and
    // they are 8 apart, so the row is unbroken from x = 70 to 110.
    if (big) {
        for (int i = 0; i < 5; ++i)
            c.Polygon(P({70.0 + i * 8, 42, 74.0 + i * 8, 36, 78.0 + i * 8, 42}), Lighten(belly, 0.2));
    }
    c.Outline(0.3);
    return c;
}

// A golem of stacked stones, heavy fists forward to the left.
Canvas Golem(int w, int h, Colour stone, Colour glow) {
    Canvas c(w, h);
    // The same scheme as in Dragon, on a grid of 128 by 104.
    const double sx = w / 128.0, sy = h / 104.0;
    auto Stone = [&](double x0, double y0, double x1, double y1, double shade) {
        const Colour s = Scale(stone, shade);
        c.FillShapeShaded(x0 * sx, y0 * sy, x1 * sx, y1 * sy,
                          [&](double x, double y) {
                              // A rounded rectangle: the point is clamped into the box shrunk by r
                              // and must lie within r of the result. At scale 1 the fist shrinks
                              // to 7..29 by 61..81; the point (3, 57) is then 32 in squared
                              // distance from (7, 61), more than 25, so the corner is cut. Stones
                              // need sides of at least 10 grid units, because std::clamp requires
                              // its low bound not to exceed the high one.
                              const double r = 5 * std::min(sx, sy);
                              const double cx = std::clamp(x, x0 * sx + r, x1 * sx - r);
                              const double cy = std::clamp(y, y0 * sy + r, y1 * sy - r);
                              return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
                          },
                          [&](double x, double y) {
                              // The noise is sampled at canvas positions, not from each stone's
                              // own corner, so the grain carries on from one stone to the next.
                              // Lightening falls from 0.25 at the top edge to 0 at the bottom.
                              const double n = Fractal(x * 0.25, y * 0.25, 7, 3);
                              const double edge = (y - y0 * sy) / ((y1 - y0) * sy);
                              return Scale(Lighten(s, 0.25 * (1 - edge)), 0.8 + 0.35 * n);
                          });
    };
    // Painted from back to front, later stones covering earlier ones. The far limbs get the lowest
    // shades, which sets them behind the body.
    Stone(70, 46, 96, 92, 0.7);     // back arm
    Stone(74, 88, 100, 104, 0.75);  // back leg
    Stone(44, 86, 70, 104, 0.9);    // front leg
    Stone(40, 34, 104, 90, 1.0);    // body
    Stone(56, 6, 92, 38, 0.95);     // head
    Stone(14, 40, 46, 60, 0.9);     // front upper arm
    Stone(2, 56, 34, 86, 1.0);      // fist
    // Eyes and the rune on the chest glow.
    c.Ellipse(64 * sx, 20 * sy, 4 * sx, 3 * sy, glow);
    c.Ellipse(78 * sx, 20 * sy, 4 * sx, 3 * sy, glow);
    c.Stroke(70 * sx, 50 * sy, 70 * sx, 74 * sy, 3 * sx, glow);
    c.Stroke(60 * sx, 58 * sy, 80 * sx, 58 * sy, 3 * sx, glow);
    c.Stroke(62 * sx, 72 * sy, 78 * sx, 66 * sy, 2.5 * sx, glow);
    // Cracks.
    c.Stroke(88 * sx, 40 * sy, 96 * sx, 56 * sy, 1.2, Scale(stone, 0.45));
    c.Stroke(20 * sx, 64 * sy, 28 * sx, 76 * sy, 1.2, Scale(stone, 0.45));
    c.Outline(0.3);
    return c;
}

}  // namespace

// The names "mon1", "mon2" and "mon_255" part at the fourth character or later, so each test needs
// that much of the name. Any other name ends in the violet golem of the last line.
Canvas PaintMonster(const Asset& a) {
    const char* name = BaseName(a.file);
    if (std::strncmp(name, "enemy3", 6) == 0) return Crab(a.width, a.height);
    if (std::strncmp(name, "UFO", 3) == 0) return Ufo(a.width, a.height);
    if (std::strncmp(name, "mon_255", 7) == 0) return Dragon(a.width, a.height, Colour{190, 50, 40}, Colour{240, 200, 120}, true);
    if (std::strncmp(name, "mon1", 4) == 0) return Dragon(a.width, a.height, Colour{70, 140, 70}, Colour{220, 220, 140}, false);
    if (std::strncmp(name, "mon2", 4) == 0) return Golem(a.width, a.height, Colour{150, 140, 120}, Colour{120, 240, 255});
    return Golem(a.width, a.height, Colour{120, 110, 135}, Colour{255, 170, 60});
}

}  // namespace artgen
