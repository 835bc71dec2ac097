#include "shell/hp_bar.h"

#include "platform/kit.h"

CHpBar HpBar;

void CHpBar::Init() {
    SetTransparentColor(0, 0, 0);
    sheet[BarHp] = LoadImage("cg//HP.bmp", 0);
    back[BarHp] = CutImage(0, 0, 32, 4, sheet[BarHp]);
    fill[BarHp] = CutImage(0, 4, 32, 4, sheet[BarHp]);
    sheet[BarSoldiers] = LoadImage("cg//HP2.bmp", 0);
    back[BarSoldiers] = CutImage(0, 0, 32, 4, sheet[BarSoldiers]);
    fill[BarSoldiers] = CutImage(0, 4, 32, 4, sheet[BarSoldiers]);
}

void CHpBar::DrawBar(int value, int max, int kind, int x, int y) {
    SetBlendMode(BlendNone, 255);
    DrawImageStretched(x - 16, y, x + 16, y + 4, back[kind], 1);
    // A general taken in with no soldier places left has nothing to fill.
    double r = max > 0 ? static_cast<double>(value) / max : 0.0;
    if (r < 0) r = 0;
    DrawImageStretched(x - 16, y, static_cast<int>(x - 16 + 32 * r), y + 4, fill[kind], 1);
}

// DrawArmy is defined with the battle, which owns CArmy.
