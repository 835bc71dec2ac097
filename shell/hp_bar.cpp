#include "shell/hp_bar.h"

#include "battle/army.h"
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

// The bars hang below each living unit's sprite, measured at its unscaled height.
void CHpBar::DrawArmy(const CArmy* army) {
    SetBlendMode(BlendNone, 255);
    for (const BattleSlot& slot : army->slots) {
        const int hp = static_cast<int>(slot.unit.hp);
        if (hp <= 0) continue;
        const int maxHp = static_cast<int>(slot.unit.maxHp);
        const int bx = static_cast<int>(slot.x);
        const int by = static_cast<int>(slot.y) + slot.unit.height;
        DrawImageStretched(bx - 16, by, bx + 16, by + 4, back[BarHp], 1);
        // A maximum below one point has nothing to measure against.
        double r = maxHp > 0 ? static_cast<double>(hp) / maxHp : 0.0;
        DrawImageStretched(bx - 16, by, static_cast<int>(bx - 16 + 32 * r), by + 4, fill[BarHp], 1);
    }
}
