// Damage numbers that rise from every hit, and the digits of the battle HUD.
#pragma once

struct DamageNumber {
    unsigned char active;
    int value;
    double x;
    double y;
    int life;
    int alpha;
    double scale;
    double growth;
};

constexpr int DamageNumberPoolSize = 200;

class CDamageNumbers {
public:
    DamageNumber entries[DamageNumberPoolSize];

    CDamageNumbers() {}
    ~CDamageNumbers() {}
    void LoadDigits();
    void Clear();
    void Spawn(double x, double y, int value);
    void DrawNumber(int value, int x, int y, double scale);
    void UpdateDraw();
};

extern CDamageNumbers DamageNumbers;
extern int DamageDigits[10];
extern int HudDigits[10];

void LoadHudDigits();
void DrawHudNumber(int value, int x, int y, double scale);
