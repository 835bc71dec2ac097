// The 32 by 4 pixel HP and soldier bars.
#pragma once

class CArmy;

enum BarKind { BarHp = 0, BarSoldiers = 1 };

class CHpBar {
public:
    int sheet[2];
    int back[2];
    int fill[2];

    CHpBar() {}
    ~CHpBar() {}
    void Init();
    void DrawBar(int value, int max, int kind, int x, int y);
    void DrawArmy(const CArmy* army);
};

extern CHpBar HpBar;
