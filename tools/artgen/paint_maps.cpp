// The strategy map of the seven countries, the tile sheet, the country
// marker and the battlefield.
#include <cmath>
#include <cstdio>

#include "painters.h"
#include "text.h"

namespace artgen {

namespace {

// The countries' lands lie around their marker centres; the player's own
// land, which has no marker, lies in the north-east.
struct Land {
    int country;  // index into MarkerPlaces, or -1 for the player
    double x, y;
    Colour tint;
};

// The position in this list is the land number used by the rest of the map code: 0 is the player
// and country n is land n + 1. Ground, the scenery switch and the wall colours count in the same
// order, so a land moved or added here must be moved or added there too.
const Land Lands[] = {
    {-1, 540, 110, {70, 120, 220}},  // 自軍
    {0, 537, 354, {120, 40, 150}},   // 帝国
    {1, 414, 212, {160, 110, 50}},   // 野良
    {2, 114, 258, {40, 70, 170}},    // 警察
    {3, 410, 419, {30, 140, 50}},    // エルフ
    {4, 128, 60, {200, 170, 90}},    // 古代
    {5, 268, 337, {200, 40, 40}},    // 王国
};
constexpr int LandCount = sizeof(Lands) / sizeof(Lands[0]);

// Height of the ground: a continent whose shores keep clear of the edges.
double Elevation(double x, double y) {
    // Sea level is 0. The noise alone makes hills and hollows around it, and each centre then
    // lifts the ground by 0.55, a bump that fades to about 0.20 at 95 pixels.
    double e = Fractal(x / 90.0, y / 90.0, 11, 5) - 0.5;
    for (const Land& l : Lands) {
        const double d2 = (x - l.x) * (x - l.x) + (y - l.y) * (y - l.y);
        e += 0.55 * std::exp(-d2 / (95.0 * 95.0));
    }
    // Distance to the nearest edge in units of 40 pixels. The ground is pulled down by 0.6 at the
    // edge itself, by about 0.22 at 40 pixels and 0.08 at 80. The size 640 by 480 is fixed here,
    // so the shore fits only a map of that size.
    const double ex = std::min(x, 640 - x) / 40.0, ey = std::min(y, 480 - y) / 40.0;
    e -= 0.6 * std::exp(-std::min(ex, ey));
    return e;
}

// Returns the land whose centre is nearest, as an index into Lands and not as a country number.
// Sea pixels get an answer too, so callers must test the elevation. Each axis is shifted by noise
// with its own seed; with one seed both shifts would be equal.
int LandAt(double x, double y) {
    // Borders wander a little with the noise.
    const double jx = (Fractal(x / 40.0, y / 40.0, 31, 3) - 0.5) * 40, jy = (Fractal(x / 40.0, y / 40.0, 37, 3) - 0.5) * 40;
    int best = 0;
    double bestD = 1e18;
    for (int i = 0; i < LandCount; ++i) {
        const double dx = x + jx - Lands[i].x, dy = y + jy - Lands[i].y;
        const double d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

Colour Ground(int land, double e, double x, double y) {
    const double n = Fractal(x / 12.0, y / 12.0, 50 + land, 3);
    Colour g;
    switch (land) {
    case 1: g = Mix(Colour{110, 95, 90}, Colour{80, 60, 80}, n); break;        // the empire's dark land
    case 2: g = Mix(Colour{150, 150, 80}, Colour{120, 110, 60}, n); break;     // wild hills
    case 3: g = Mix(Colour{120, 170, 90}, Colour{100, 150, 80}, n); break;     // the police's plains
    case 4: g = Mix(Colour{50, 120, 50}, Colour{30, 90, 40}, n); break;        // the elves' forest
    case 5: g = Mix(Colour{220, 195, 130}, Colour{190, 160, 100}, n); break;   // the ancients' desert
    case 6: g = Mix(Colour{140, 190, 80}, Colour{170, 180, 70}, n); break;     // the kingdom's fields
    default: g = Mix(Colour{110, 180, 90}, Colour{90, 160, 80}, n); break;     // the player's meadows
    }
    // Rock comes in from 0.55, is at 0.3 of the blend at height 0.65 and stops at 0.8, so some of
    // the land's colour remains. Snow follows from 0.85 and is complete at 1.05.
    if (e > 0.55) g = Mix(g, Colour{125, 115, 100}, std::min(0.8, (e - 0.55) * 3));
    if (e > 0.85) g = Mix(g, Colour{235, 235, 240}, std::min(1.0, (e - 0.85) * 5));
    return Scale(g, 0.9 + 0.25 * (e - 0.1));
}

void Tree(Canvas& c, double x, double y, Colour leaf) {
    c.Rect(static_cast<int>(x), static_cast<int>(y + 3), static_cast<int>(x + 1), static_cast<int>(y + 5),
           Colour{90, 60, 30});
    c.Ellipse(x + 1, y, 4, 4.5, Scale(leaf, 0.7));
    c.Ellipse(x, y - 1, 3, 3.2, leaf);
}

void House(Canvas& c, double x, double y, Colour roof) {
    c.Rect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + 7), static_cast<int>(y + 5),
           Colour{230, 220, 200});
    c.Polygon({x - 1, y + 0.5, x + 4, y - 4, x + 9, y + 0.5}, roof);
    c.Rect(static_cast<int>(x + 3), static_cast<int>(y + 3), static_cast<int>(x + 4), static_cast<int>(y + 5),
           Colour{90, 60, 40});
}

// The point is the middle of the wall. The towers stand 10 pixels apart, and std::abs(t) * 2 sets
// the outer two 2 pixels lower. The gate comes last because the middle tower would cover it.
void Castle(Canvas& c, double x, double y, Colour wall, Colour roof) {
    c.Rect(static_cast<int>(x - 10), static_cast<int>(y - 6), static_cast<int>(x + 10), static_cast<int>(y + 6), wall);
    for (int t = -1; t <= 1; ++t) {
        const double tx = x + t * 10;
        c.Rect(static_cast<int>(tx - 3), static_cast<int>(y - 12 + std::abs(t) * 2), static_cast<int>(tx + 3),
               static_cast<int>(y + 6), Lighten(wall, 0.1));
        c.Polygon({tx - 4, y - 12 + std::abs(t) * 2.0, tx, y - 19 + std::abs(t) * 2.0, tx + 4, y - 12 + std::abs(t) * 2.0},
                  roof);
    }
    c.Rect(static_cast<int>(x - 2), static_cast<int>(y + 1), static_cast<int>(x + 2), static_cast<int>(y + 6),
           Colour{70, 50, 40});
}

void Pillar(Canvas& c, double x, double y) {
    c.Rect(static_cast<int>(x), static_cast<int>(y - 8), static_cast<int>(x + 2), static_cast<int>(y),
           Colour{235, 225, 200});
    c.Rect(static_cast<int>(x - 1), static_cast<int>(y - 9), static_cast<int>(x + 3), static_cast<int>(y - 8),
           Colour{250, 245, 230});
}

}  // namespace

Canvas PaintStrategyMap(const Asset& a) {
    Canvas c(a.width, a.height);
    // Height and land are worked out once per pixel, at its middle, and kept row by row. Ground,
    // scenery and borders all read these arrays, so they agree on where shores and borders run.
    std::vector<double> elev(static_cast<size_t>(a.width) * a.height);
    std::vector<int> land(elev.size());
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            elev[y * a.width + x] = Elevation(x + 0.5, y + 0.5);
            land[y * a.width + x] = LandAt(x + 0.5, y + 0.5);
        }
    auto onLand = [&](int x, int y) { return elev[y * a.width + x] > 0.0; };
    c.Shade([&](int x, int y, Colour& p) {
        const double e = elev[y * a.width + x];
        if (e <= 0.0) {
            const double depth = std::min(1.0, -e * 3);
            p = Mix(Colour{90, 170, 210}, Colour{30, 70, 140}, depth);
            p = Lighten(p, 0.08 * Fractal(x / 6.0, y / 3.0, 3, 2));
        } else if (e < 0.04) {
            p = Colour{225, 210, 160};
        } else {
            const int l = land[y * a.width + x];
            p = Mix(Ground(l, e, x, y), Lands[l].tint, 0.14);
        }
    });
    // Scenery of each land, kept off the marker at its centre.
    Rng rng(2024);
    // These are tries and not objects: spots in the sea, on the beach, on high ground or near a
    // marker are dropped. The margins keep the indices below inside the arrays.
    for (int i = 0; i < 2600; ++i) {
        const double x = rng.Between(4, a.width - 8), y = rng.Between(8, a.height - 8);
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        if (!onLand(ix, iy) || elev[iy * a.width + ix] < 0.08 || elev[iy * a.width + ix] > 0.6) continue;
        const int l = land[iy * a.width + ix];
        const Land& home = Lands[l];
        // The clear box is 52 pixels wide and 84 high; it is tall because the name is written 42
        // pixels below the centre.
        if (std::fabs(x - home.x) < 26 && std::fabs(y - home.y) < 42) continue;
        const int r = rng.Range(0, 99);
        // Land numbers as in Ground. The roll r runs from 0 to 99, so the limits read as per cent:
        // in land 3, 0 to 5 builds a house, 6 to 11 plants a tree and the rest leave the spot
        // empty.
        switch (l) {
        case 4: if (r < 70) Tree(c, x, y, Colour{40, 150, 60}); break;
        case 3: if (r < 6) House(c, x, y, Colour{60, 80, 170}); else if (r < 12) Tree(c, x, y, Colour{80, 160, 70}); break;
        case 5: if (r < 4) Pillar(c, x, y); break;
        case 6: if (r < 5) House(c, x, y, Colour{190, 50, 40}); else if (r < 14) Tree(c, x, y, Colour{90, 170, 60}); break;
        case 1: if (r < 6) c.Polygon({x - 5, y + 3, x, y - 6, x + 5, y + 3}, Colour{70, 50, 60}); break;
        case 2: if (r < 10) c.Ellipse(x, y, 5, 3, Colour{130, 120, 70}); else if (r < 16) Tree(c, x, y, Colour{90, 130, 50}); break;
        default: if (r < 8) Tree(c, x, y, Colour{70, 160, 70}); break;
        }
    }
    // Dashed borders between the lands.
    Canvas borders(a.width, a.height);
    for (int y = 1; y < a.height - 1; ++y)
        for (int x = 1; x < a.width - 1; ++x) {
            if (!onLand(x, y)) continue;
            const int l = land[y * a.width + x];
            // Looking only right and down marks one side of a border and keeps it thin; it is also
            // why the loops stop short of the last row and column. Sums x + y of 0 to 3 are drawn,
            // 4 to 7 are a gap, and so on.
            if ((land[y * a.width + x + 1] != l || land[(y + 1) * a.width + x] != l) && ((x + y) / 4) % 2 == 0)
                borders.Set(x, y, Colour{60, 30, 20, 220});
        }
    c.Draw(borders, 0, 0);
    // A seat for every country beside its marker, and its name below it.
    const Colour walls[] = {{220, 220, 235}, {120, 100, 130}, {170, 140, 100}, {200, 200, 210},
                            {200, 220, 190}, {230, 210, 160}, {235, 225, 215}};
    TextStyle st;
    st.size = 15;
    st.bold = true;
    st.outline = 2;
    st.outlineColour = Colour{30, 20, 10, 255};
    for (int i = 0; i < LandCount; ++i) {
        const Land& l = Lands[i];
        Castle(c, l.x + 30, l.y + 16, walls[i], Scale(l.tint, 0.9));
        // The player's country is -1, which must not be used as an index into MarkerPlaces, so
        // that name is written out here.
        DrawTextCentred(c, l.country >= 0 ? MarkerPlaces[l.country].country : "自軍", l.x, l.y + 42, st);
    }
    return c;
}

// 120 terrain tiles of 32 by 32, a row of variants for each kind of ground.
Canvas PaintMapTiles(const Asset& a) {
    // One pair of shades per row of tiles. The row number indexes this table directly, so the
    // sheet may be at most eight cells high.
    static const Colour Kinds[8][2] = {
        {{110, 180, 90}, {80, 150, 70}},   {{60, 130, 200}, {30, 80, 160}},  {{225, 205, 150}, {200, 175, 120}},
        {{50, 120, 50}, {25, 80, 35}},     {{140, 130, 120}, {100, 90, 85}}, {{170, 170, 175}, {120, 120, 130}},
        {{160, 110, 60}, {120, 80, 40}},   {{220, 90, 30}, {120, 30, 20}},
    };
    Canvas c(a.width, a.height);
    c.Shade([&](int x, int y, Colour& p) {
        const int tx = x / a.cellWidth, ty = y / a.cellHeight;
        const int lx = x % a.cellWidth, ly = y % a.cellHeight;
        // The noise runs on positions inside the tile and the seed tells the tiles apart: column 2
        // of row 3 gets 3 * 31 + 2 = 95. That is what makes the variants in a row differ.
        const double n = Fractal(lx / 6.0, ly / 6.0, ty * 31 + tx, 3);
        p = Mix(Kinds[ty][0], Kinds[ty][1], n);
        if (ty == 5 && (lx % 16 == 0 || ly % 16 == 0)) p = Scale(p, 0.7);  // paving
        if (ty == 6 && ly % 8 == 0) p = Scale(p, 0.7);                      // planks
        if (tx % 3 == 1 && (lx == 0 || ly == 0)) p = Scale(p, 0.9);
    });
    // Rows 3 and 4 get a tree or a peak on top of their ground. With 15 cells of 32 pixels to a
    // row, cell 47 is column 2 of row 3 and its corner lies at 64, 96.
    for (int i = 0; i < a.cellCount; ++i) {
        const int ox = i % a.cellsPerRow * a.cellWidth, oy = i / a.cellsPerRow * a.cellHeight;
        if (oy / a.cellHeight == 3) Tree(c, ox + 14, oy + 14, Colour{40, 140, 50});
        if (oy / a.cellHeight == 4) c.Polygon({ox + 2.0, oy + 30.0, ox + 16.0, oy + 4.0, ox + 30.0, oy + 30.0}, Colour{110, 100, 95});
    }
    return c;
}

// The marker of a country on the map: a banner on a pole.
Canvas PaintGoal(const Asset& a) {
    Canvas c(a.width, a.height);
    c.Ellipse(16, 58, 11, 4, Colour{70, 60, 50});
    c.Rect(14, 4, 16, 58, Colour{120, 80, 40});
    c.Rect(14, 4, 14, 58, Colour{170, 120, 70});
    c.Ellipse(15.5, 4, 3, 3, Colour{240, 200, 70});
    c.FillShapeShaded(17, 7, 31, 33,
                      [](double x, double y) {
                          // Both edges of the cloth follow the same wave, but the lower one also
                          // climbs a quarter pixel per pixel, so the banner is 22 high at the pole
                          // and 18.5 at its free end.
                          const double wave = 2.5 * std::sin((x - 17) / 4.0);
                          return y > 8 + wave && y < 30 + wave - (x - 17) * 0.25 && x < 31;
                      },
                      [](double x, double y) {
                          return Scale(Colour{220, 40, 50}, 0.8 + 0.25 * std::sin((x - 17) / 4.0 + y * 0.02));
                      });
    c.Ellipse(24, 18, 3.5, 3.5, Colour{250, 210, 80});
    c.Outline(0.35);
    return c;
}

// The battlefield: a sky for the sun to cross, far hills and a wide meadow.
Canvas PaintBattlefield(const Asset& a) {
    Canvas c(a.width, a.height);
    const double horizon = 130;
    c.Shade([&](int x, int y, Colour& p) {
        if (y < horizon) {
            const double t = y / horizon;
            p = Mix(Colour{50, 100, 180}, Colour{150, 195, 235}, t);
            const double cloud = Fractal(x / 80.0, y / 30.0, 77, 4);
            if (cloud > 0.58) p = Mix(p, Colour{245, 248, 255}, std::min(1.0, (cloud - 0.58) * 4));
            return;
        }
        const double t = (y - horizon) / (a.height - horizon);
        const double n = Fractal(x / 30.0, y / 18.0, 88, 4);
        p = Mix(Colour{120, 170, 80}, Colour{70, 130, 50}, t);
        p = Scale(p, 0.85 + 0.3 * n);
        // Distance from the middle of a winding path that swings between rows 320 and 400. The
        // earth colour is strongest there at 0.7, is 0.35 at 9 pixels and ends at 18.
        const double path = std::fabs(y - 360 - 40 * std::sin(x / 140.0));
        if (path < 18) p = Mix(p, Colour{170, 140, 95}, (18 - path) / 18 * 0.7);
    });
    // Distant hills and a tree line on the horizon.
    c.FillShapeShaded(0, 70, a.width, horizon + 2,
                      [&](double x, double y) { return y > horizon - 30 - 24 * Fractal(x / 120.0, 0.5, 5, 3) * 2; },
                      [&](double, double y) { return Mix(Colour{110, 140, 170}, Colour{90, 130, 110}, (y - 70) / 62); });
    Rng rng(99);
    // The row begins and ends outside the picture so that both edges are covered. Steps of at most
    // 14 against crowns at least 16 wide make neighbouring trees overlap.
    for (int x = -10; x < a.width + 10; x += rng.Range(8, 14)) {
        const double y = horizon + rng.Between(-2, 4);
        c.Ellipse(x, y, rng.Between(8, 12), rng.Between(7, 11), Colour{50, 100, 50});
        c.Ellipse(x - 2, y - 2, 6, 5, Colour{70, 125, 60});
    }
    // Tufts, flowers and stones across the meadow.
    for (int i = 0; i < 900; ++i) {
        // The 15 rows under the horizon stay free, which is as far down as the tree crowns can
        // reach: 4 + 11.
        const double x = rng.Between(0, a.width), y = rng.Between(horizon + 15, a.height);
        // Range includes both ends, so of the ten values six give tufts, two flowers and two
        // stones.
        const int kind = rng.Range(0, 9);
        if (kind < 6) {
            c.Stroke(x, y, x - 2, y - 5, 1.2, Colour{60, 120, 40});
            c.Stroke(x, y, x + 2, y - 5, 1.2, Colour{80, 140, 50});
        } else if (kind < 8) {
            const Colour petals[] = {{250, 240, 120}, {250, 250, 250}, {240, 130, 170}};
            c.Ellipse(x, y, 1.8, 1.8, petals[rng.Range(0, 2)]);
        } else {
            c.Ellipse(x, y, rng.Between(3, 6), rng.Between(2, 4), Colour{150, 145, 135});
            c.Ellipse(x - 1, y - 1, 2, 1.5, Colour{190, 185, 175});
        }
    }
    return c;
}

}  // namespace artgen
