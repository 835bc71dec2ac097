// The command buttons, the battle HUD's labels, the digits and the word
// labels of the battle effects: plates with readable Japanese labels.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "painters.h"
#include "text.h"

namespace artgen {

namespace {

// A new button needs a row in Plates as well as an asset entry, as PaintButton finds its label and
// colour only by the file name.
struct Plate {
    const char* name;   // the file name, without folder
    const char* label;  // the text on the plate
    Colour base;        // the plate's colour
    bool hud;           // a HUD caption: a slim dark tag, not a button
};

// Names are compared whole and case-sensitively. A "\n" in a label makes it two lines.
const Plate Plates[] = {
    {"employ.bmp", "徴兵", {60, 140, 70}, false},
    {"training.bmp", "訓練", {200, 120, 40}, false},
    {"inn.bmp", "宿屋", {40, 130, 150}, false},
    {"armytraining.bmp", "軍事\n訓練", {170, 40, 60}, false},
    {"turnend.bmp", "ターン終了", {60, 80, 150}, false},
    {"tobattle.bmp", "攻め込む", {190, 40, 30}, false},
    {"sorry.bmp", "和平", {70, 150, 200}, false},
    {"11command1.bmp", "作戦", {80, 70, 60}, false},
    {"command2.bmp", "突撃", {200, 50, 40}, false},
    {"command3.bmp", "防御", {50, 90, 190}, false},
    {"ToNakama1.bmp", "仲間にする", {50, 150, 70}, false},
    {"ToNakama2.bmp", "仲間にしない", {150, 60, 60}, false},
    {"moji1.bmp", "兵士数", {30, 30, 50}, true},
    {"money.bmp", "所持金", {30, 30, 50}, true},
    {"strategy.bmp", "ゲージ", {30, 30, 50}, true},
};

TextStyle LabelStyle(int size) {
    TextStyle st;
    st.size = size;
    st.bold = true;
    // Integer division: a size of 40 gives 3, and anything below 36 gives the minimum of 2. The
    // outline is set from the size asked for here and stays as it is when PaintButton later fits
    // the text.
    st.outline = std::max(2, size / 12);
    st.outlineColour = Colour{25, 18, 12, 255};
    st.fill = [](double, double v) { return Mix(Colour{255, 255, 255}, Colour{255, 230, 150}, v); };
    return st;
}

// A rounded plate lit from above with a gold rim.
void DrawPlate(Canvas& c, Colour base, bool hud) {
    const double w = c.W(), h = c.H();
    // Half the shorter side makes a caption's ends fully round, while a button gets just softened
    // corners.
    const double r = std::min(w, h) * (hud ? 0.5 : 0.22);
    const double m = 1;
    c.RoundRect(m, m, w - m, h - m, r, hud ? Colour{200, 170, 90} : Colour{90, 60, 20});
    c.RoundRect(m + 2, m + 2, w - m - 2, h - m - 2, r - 2, hud ? Colour{20, 20, 30} : Colour{240, 200, 90});
    const double in = hud ? 4 : 5;
    c.FillShapeShaded(in, in, w - in, h - in,
                      [&](double x, double y) {
                          const double rr = r - in + 1;
                          const double cx = std::clamp(x, in + rr, w - in - rr), cy = std::clamp(y, in + rr, h - in - rr);
                          return x >= in && x <= w - in && y >= in && y <= h - in &&
                                 (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rr * rr;
                      },
                      [&](double, double y) {
                          // The two halves do not meet: the upper one ends lightened by 0.10, the
                          // lower one starts at 1.05 times the base. That break across the middle
                          // gives the plate its gloss. At the bottom the factor is down to 0.825.
                          const double t = (y - in) / (h - 2 * in);
                          return t < 0.5 ? Lighten(base, 0.35 - 0.5 * t) : Scale(base, 1.05 - 0.45 * (t - 0.5));
                      });
    // A faint white strip over the top 18 per cent of the face, painted last so that it lies on
    // the shading.
    if (!hud) c.RoundRect(in + 3, in + 2, w - in - 3, in + 2 + (h - 2 * in) * 0.18, r * 0.5, Colour{255, 255, 255, 60});
}

}  // namespace

Canvas PaintButton(const Asset& a) {
    const char* name = BaseName(a.file);
    Canvas c(a.width, a.height);
    for (const Plate& p : Plates) {
        if (std::strcmp(p.name, name) != 0) continue;
        DrawPlate(c, p.base, p.hud);
        // A long label takes two lines, split at its line break.
        char lines[2][64] = {};
        const char* br = std::strchr(p.label, '\n');
        const int count = br ? 2 : 1;
        // The label is not terminated at its break, so the precision limits the copy. It counts
        // bytes, not characters: two kanji before the break make 6 in UTF-8.
        std::snprintf(lines[0], sizeof lines[0], "%.*s", br ? static_cast<int>(br - p.label) : 63, p.label);
        if (br) std::snprintf(lines[1], sizeof lines[1], "%s", br + 1);
        TextStyle st = LabelStyle(static_cast<int>(a.height * (count == 2 ? 0.4 : 0.52)));
        // The size fitted to the first line is the starting point for the second, and both are
        // then drawn at the final one, so a two-line label has a single text size.
        for (int i = 0; i < count; ++i) st.size = FitTextSize(lines[i], st, static_cast<int>(a.width * 0.84));
        // Two lines are centred at 0.29 and 0.71 of the height, equally far from the middle.
        for (int i = 0; i < count; ++i)
            DrawTextCentred(c, lines[i], a.width / 2.0, a.height * (count == 2 ? 0.29 + 0.42 * i : 0.5), st);
        return c;
    }
    return c;
}

// Ten bold digits in cells of 24 by 24, 0 to 9.
Canvas PaintDigits(const Asset& a) {
    Canvas c(a.width, a.height);
    TextStyle st;
    st.size = 27;
    st.bold = true;
    st.outline = 2;
    st.outlineColour = Colour{60, 10, 10, 255};
    st.fill = [](double, double v) { return Mix(Colour{255, 255, 220}, Colour{255, 150, 30}, v); };
    for (int d = 0; d < 10; ++d) {
        // Each digit gets a canvas of its own, so its outline cannot spill into a neighbour. It is
        // then copied to d times the cell width; with cells of 24, the 7 starts at x = 168.
        Canvas cell(a.cellWidth, a.cellHeight);
        const char digit[2] = {static_cast<char>('0' + d), 0};
        DrawTextCentred(cell, digit, a.cellWidth / 2.0, a.cellHeight / 2.0, st);
        c.Draw(cell, d * a.cellWidth, 0);
    }
    return c;
}

// "LEVEL UP" and "BLOCK": the words that rise over a unit.
Canvas PaintWordLabel(const Asset& a) {
    const bool block = std::strncmp(BaseName(a.file), "BLOCK", 5) == 0;
    Canvas c(a.width, a.height);
    TextStyle st;
    st.size = a.height;
    st.bold = true;
    st.outline = 3;
    st.outlineColour = block ? Colour{10, 30, 90, 255} : Colour{90, 40, 0, 255};
    // The two lambdas have different types, so one branch is named as std::function to give the
    // conditional a common type.
    st.fill = block ? std::function<Colour(double, double)>(
                          [](double, double v) { return Mix(Colour{230, 250, 255}, Colour{80, 170, 255}, v); })
                    : [](double, double v) { return Mix(Colour{255, 255, 200}, Colour{255, 190, 20}, v); };
    const char* word = block ? "BLOCK" : "LEVEL UP";
    // Starts from the full height and keeps 8 pixels of the width free, 4 on each side for an
    // outline of 3.
    st.size = FitTextSize(word, st, a.width - 8);
    Canvas t(a.width, a.height);
    DrawTextCentred(t, word, a.width / 2.0, a.height / 2.0, st);
    c.Draw(t, 0, 0);
    return c;
}

}  // namespace artgen
