// The title logo, the two end pictures, the gradations behind the game's
// texts, the message-box frame bars, the HP and soldier bars and the turn label.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "painters.h"
#include "text.h"

namespace artgen {

namespace {

// Outline and shadow follow the size but never fall below 2: size 96 gives 5 and 4, size 30 gives
// 2 and 2. The fill takes v from 0 to 1 and jumps to a darker gold at 0.45 instead of blending
// across, which gives the hard glint of metal.
TextStyle Gilded(int size) {
    TextStyle st;
    st.size = size;
    st.bold = true;
    st.outline = std::max(2, size / 18);
    st.outlineColour = Colour{50, 24, 10, 255};
    st.shadow = std::max(2, size / 20);
    st.shadowColour = Colour{20, 10, 5, 200};
    st.fill = [](double, double v) {
        if (v < 0.45) return Mix(Colour{255, 250, 210}, Colour{255, 215, 80}, v / 0.45);
        return Mix(Colour{240, 170, 30}, Colour{170, 90, 10}, (v - 0.45) / 0.55);
    };
    return st;
}

void Sparkle(Canvas& c, double x, double y, double r, Colour col) {
    c.Polygon({x - r, y, x - r * 0.18, y - r * 0.18, x, y - r, x + r * 0.18, y - r * 0.18, x + r, y, x + r * 0.18,
               y + r * 0.18, x, y + r, x - r * 0.18, y + r * 0.18},
              col);
}

}  // namespace

Canvas PaintTitle(const Asset& a) {
    Canvas c(a.width, a.height);
    const double cx = a.width / 2.0;
    // A crimson ribbon with folded ends behind the lower half of the letters.
    const Colour ribbon{170, 30, 45}, fold{110, 15, 30};
    c.Polygon({18, 70, 110, 70, 110, 118, 18, 118, 44, 94}, fold);
    c.Polygon({a.width - 18.0, 70, a.width - 110.0, 70, a.width - 110.0, 118, a.width - 18.0, 118,
               a.width - 44.0, 94},
              fold);
    // The band overlaps the inner 30 pixels of each tail and sits 8 to 12 pixels higher, so the
    // darker tails seem folded behind it. They have to be drawn first for that.
    c.FillShapeShaded(80, 58, a.width - 80, 110, [](double, double) { return true; },
                      [&](double, double y) { return Mix(Lighten(ribbon, 0.2), Scale(ribbon, 0.7), (y - 58) / 52); });
    c.Rect(80, 61, a.width - 81, 62, Colour{240, 200, 90});
    c.Rect(80, 106, a.width - 81, 107, Colour{240, 200, 90});
    TextStyle st = Gilded(96);
    // Only the size changes here; outline and shadow keep the values Gilded chose for 96.
    st.size = FitTextSize("ポルテカＲＰＧ", st, a.width - 60);
    DrawTextCentred(c, "ポルテカＲＰＧ", cx, 62, st);
    Sparkle(c, 52, 30, 12, Colour{255, 255, 230});
    Sparkle(c, a.width - 60, 24, 9, Colour{255, 255, 230});
    Sparkle(c, a.width - 34, 48, 6, Colour{255, 250, 200});
    return c;
}

namespace {

// A round scene with a caption across its foot: the end pictures.
Canvas EndPicture(const Asset& a, bool won) {
    // Disc and caption follow a.width, but the castle and the sword are placed in fixed pixels
    // about x = 300, so the two line up at a width of 600. The layers go from back to front: sky,
    // sun, hill, what stands on it, rim and text.
    Canvas c(a.width, a.height);
    const double cx = a.width / 2.0, cy = 175, r = 170;
    auto inDisc = [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
    // Sky.
    c.FillShapeShaded(cx - r, cy - r, cx + r, cy + r, inDisc, [&](double x, double y) {
        const double t = (y - (cy - r)) / (2 * r);
        // The weight of the blue falls from 1 at the top and is held at 0 once t passes 5/7;
        // without the hold it would go negative below that.
        if (won) return Mix(Colour{255, 190, 110}, Colour{120, 170, 240}, 1 - t * 1.4 < 0 ? 0 : 1 - t * 1.4);
        const double n = Fractal(x * 0.02, y * 0.03, 5, 4);
        return Scale(Mix(Colour{70, 60, 90}, Colour{30, 25, 40}, t), 0.7 + 0.6 * n);
    });
    // The sun rising behind a castle, or a sword left on a bleak hill.
    if (won) {
        c.FillShape(cx - r, cy - r, cx + r, cy + r,
                    [&](double x, double y) { return inDisc(x, y) && (x - cx) * (x - cx) + (y - 230) * (y - 230) < 80 * 80; },
                    Colour{255, 240, 170, 200});
        for (int i = 0; i < 12; ++i) {
            // Twelve rays fan from pi to 2 pi, the upper half because y grows downwards. atan2
            // answers between -pi and pi, so the difference has to be wrapped: the last ray has
            // ang = 2 pi where atan2 gives 0, and std::remainder brings that gap to 0.
            const double ang = M_PI + i * M_PI / 11;
            c.FillShape(cx - r, cy - r, cx + r, cy + r,
                        [&](double x, double y) {
                            const double a2 = std::atan2(y - 230, x - cx);
                            return inDisc(x, y) && std::fabs(std::remainder(a2 - ang, 2 * M_PI)) < 0.05;
                        },
                        Colour{255, 250, 210, 90});
        }
    }
    const Colour hill = won ? Colour{70, 140, 60} : Colour{40, 38, 45};
    // Drawn after the sun, whose lower part it hides, and before the castle or the sword, which
    // stand on it.
    c.FillShapeShaded(cx - r, cy - r, cx + r, cy + r,
                      [&](double x, double y) { return inDisc(x, y) && y > 260 - 30 * std::sin((x - cx) / 90.0); },
                      [&](double x, double y) { return Scale(hill, 0.75 + 0.4 * Fractal(x * 0.05, y * 0.05, 9, 3)); });
    if (won) {
        const Colour wall{215, 205, 190}, roof{60, 80, 170};
        c.Rect(250, 170, 350, 260, wall);
        c.Rect(236, 140, 262, 262, wall);
        c.Rect(338, 140, 364, 262, wall);
        c.Rect(282, 120, 318, 262, wall);
        c.Polygon({232, 140, 249, 104, 266, 140}, roof);
        c.Polygon({334, 140, 351, 104, 368, 140}, roof);
        c.Polygon({278, 120, 300, 74, 322, 120}, roof);
        // Battlements start every 12 pixels; those that meet a tower merge with it, since the
        // colour is the same.
        for (int x = 250; x < 350; x += 12) c.Rect(x, 164, x + 6, 170, wall);
        c.Rect(290, 220, 310, 262, Colour{90, 60, 40});
        c.Stroke(300, 74, 300, 50, 2, Colour{90, 70, 50});
        c.Polygon({300, 50, 326, 56, 300, 62}, Colour{220, 40, 50});
        for (int x : {244, 294, 346}) c.Rect(x, 180, x + 6, 190, Colour{60, 50, 70});
    } else {
        c.Stroke(300, 262, 280, 130, 9, Colour{150, 155, 170});
        c.Stroke(300, 262, 280, 130, 3, Colour{210, 215, 225});
        c.Stroke(258, 160, 306, 150, 8, Colour{160, 120, 50});
        c.Stroke(276, 128, 272, 100, 7, Colour{90, 50, 30});
        c.Ellipse(271, 95, 7, 7, Colour{160, 120, 50});
        for (int i = 0; i < 40; ++i) {
            // Each streak has a generator seeded by its own number, so changing the count leaves
            // the others in place. Starts outside the disc are dropped.
            Rng rng(100 + i);
            const double x = cx + rng.Between(-r, r), y = cy + rng.Between(-r, 60);
            if (inDisc(x, y)) c.Stroke(x, y, x - 6, y + 18, 1.2, Colour{150, 160, 200, 160});
        }
    }
    // Rim of the disc.
    c.FillShape(cx - r - 6, cy - r - 6, cx + r + 6, cy + r + 6,
                [&](double x, double y) {
                    const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                    // The ring begins one pixel inside the disc so that no gap opens between them.
                    return d > r - 1 && d <= r + 6;
                },
                won ? Colour{230, 190, 70} : Colour{140, 140, 150});
    TextStyle st = Gilded(84);
    if (!won)
        st.fill = [](double, double v) { return Mix(Colour{255, 120, 100}, Colour{140, 10, 20}, v); };
    const char* caption = won ? "GAME CLEAR" : "GAME OVER";
    st.size = FitTextSize(caption, st, a.width - 30);
    DrawTextCentred(c, caption, cx, 336, st);
    // The copy keeps the fill, gold or red, but the outline and shadow of 4 that Gilded chose for
    // size 84 are cut to 2 for the small line.
    TextStyle sub = st;
    sub.size = 26;
    sub.outline = 2;
    sub.shadow = 2;
    DrawTextCentred(c, won ? "おめでとう！大陸に平和が戻った" : "ポルテカの灯は消えた……", cx, 384, sub);
    return c;
}

}  // namespace

Canvas PaintGameOver(const Asset& a) { return EndPicture(a, false); }
Canvas PaintGameClear(const Asset& a) { return EndPicture(a, true); }

// Seven gradations, deep enough for white text; the sixth is the light one
// that pulses over the selected list cell under black text.
Canvas PaintGradation(const Asset& a) {
    struct Ends {
        Colour top, bottom;
    };
    static const Ends Pairs[] = {
        {{40, 60, 140}, {10, 14, 50}},  {{130, 30, 40}, {40, 8, 14}},   {{30, 110, 60}, {8, 36, 18}},
        {{40, 70, 90}, {8, 14, 24}},    {{120, 80, 40}, {36, 22, 10}},  {{255, 245, 200}, {255, 190, 90}},
        {{100, 50, 140}, {26, 10, 40}},
    };
    // Stays 1 when the name carries no number. gradation3 takes the third pair and gradation8
    // would start again at the first; the numbers count from 1.
    int k = 1;
    std::sscanf(BaseName(a.file), "gradation%d", &k);
    const Ends e = Pairs[(k - 1) % 7];
    Canvas c(a.width, a.height);
    c.Shade([&](int x, int y, Colour& p) {
        const double t = y / (a.height - 1.0);
        // A soft light around the point 70, 40 that fades to about a third at 95 pixels.
        const double glow = std::exp(-((x - 70.0) * (x - 70.0) + (y - 40.0) * (y - 40.0)) / 9000.0);
        p = Lighten(Mix(e.top, e.bottom, t), 0.18 * glow);
        p = Scale(p, 0.96 + 0.08 * Fractal(x * 0.03, y * 0.03, 20 + k, 3));
    });
    return c;
}

// The gold bars of the message box: across for frame.bmp, upright for frame2.
Canvas PaintFrameBar(const Asset& a) {
    static const Colour Bands[] = {{90, 55, 15}, {230, 190, 80}, {255, 240, 170}, {215, 165, 55}, {160, 110, 30},
                                   {80, 45, 10}};
    Canvas c(a.width, a.height);
    const bool across = a.width > a.height;
    const int bands = across ? a.height : a.width;
    c.Shade([&](int x, int y, Colour& p) {
        // The position across the thin side is scaled to the six bands: on a bar 12 thick,
        // position 7 gives 42 / 12 = 3. The position stays below the thickness, so the index never
        // passes 5.
        const int band = (across ? y : x) * 6 / bands;
        const int along = across ? x : y;
        p = Scale(Bands[band], 0.92 + 0.08 * std::sin(along * 0.35));
    });
    return c;
}

// HP and soldier bars: the back in rows 0 to 3, the fill in rows 4 to 7.
Canvas PaintBar(const Asset& a) {
    // The start of the name chooses the colours; whatever does not begin with HP2 is painted as an
    // HP bar.
    const bool soldiers = std::strncmp(BaseName(a.file), "HP2", 3) == 0;
    static const Colour Hp[] = {{170, 255, 160}, {70, 220, 70}, {30, 170, 40}, {20, 110, 30}};
    static const Colour Men[] = {{170, 225, 255}, {70, 160, 255}, {30, 110, 220}, {20, 70, 160}};
    Canvas c(a.width, a.height);
    const Colour rim{36, 32, 40}, hollow{96, 28, 30};
    c.Rect(0, 0, a.width - 1, 3, rim);
    c.Rect(1, 1, a.width - 2, 2, hollow);
    for (int y = 0; y < 4; ++y) c.Rect(0, 4 + y, a.width - 1, 4 + y, soldiers ? Men[y] : Hp[y]);
    // Rounded ends: the corners are holes.
    for (int y : {0, 3, 4, 7}) {
        // Back and fill are separate strips, so each loses its own four corners.
        c.Set(0, y, Colour{0, 0, 0, 0});
        c.Set(a.width - 1, y, Colour{0, 0, 0, 0});
    }
    return c;
}

Canvas PaintTurnLabel(const Asset& a) {
    Canvas c(a.width, a.height);
    // The smaller plate over the larger one leaves a dark rim 3 pixels wide.
    c.RoundRect(1, 1, a.width - 1, a.height - 1, 10, Colour{60, 40, 20});
    c.RoundRect(4, 4, a.width - 4, a.height - 4, 8, Colour{150, 100, 40});
    DrawTextCentred(c, "ターン", a.width / 2.0, a.height / 2.0, Gilded(30));
    return c;
}

}  // namespace artgen
