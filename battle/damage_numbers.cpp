#include "battle/damage_numbers.h"

#include "platform/kit.h"

CDamageNumbers DamageNumbers;
int DamageDigits[10];
int HudDigits[10];

namespace {

// Ten 24-pixel digits, 0 to 9, in one row of the sheet.
void LoadDigitSheet(int* digits) {
    SetTransparentColor(0, 0, 0);
    LoadImageTiles("cg//Num.bmp", 10, 10, 1, 24, 24, digits, 0);
}

// Units digit first, at the right end, each further digit one (truncated) digit
// width to its left. The truncation at every step makes fractional widths give
// uneven steps; the numbers are placed by exactly these steps.
void DrawDigits(const int* digits, int value, int x, int y, double scale) {
    if (value < 0) return;  // damages and soldier counts are never negative
    const double w = 24.0 * scale;
    int n = 0;
    for (long long bound = 10; value >= bound; bound *= 10) ++n;
    int o = static_cast<int>(w * static_cast<double>(n / 2) + w * 0.5);
    if (n % 2 == 1) o = static_cast<int>(o + w * 0.5);
    for (int i = 0; i <= n; ++i) {
        DrawImageRotated(x + o, y, scale, 0.0, digits[value % 10], 1, 0);
        o = static_cast<int>(o - w);
        value = value / 10;
    }
}

}  // namespace

void CDamageNumbers::LoadDigits() { LoadDigitSheet(DamageDigits); }

void CDamageNumbers::Clear() {
    for (DamageNumber& entry : entries) entry.active = 0;
}

// Takes the first free entry; a full pool drops the number.
void CDamageNumbers::Spawn(double x, double y, int value) {
    for (DamageNumber& entry : entries) {
        if (entry.active) continue;
        entry.active = 1;
        entry.value = value;
        entry.x = x;
        entry.y = y;
        entry.life = 170;
        entry.alpha = 255;
        entry.scale = 0.6;
        entry.growth = 0.023;
        return;
    }
}

// Draws under the blend mode in force.
void CDamageNumbers::DrawNumber(int value, int x, int y, double scale) {
    DrawDigits(DamageDigits, value, x, y, scale);
}

// A number rises for 21 frames, rests for 10, then fades while it grows; it is
// freed after its drawing at life 0, long after it has faded from sight.
void CDamageNumbers::UpdateDraw() {
    for (DamageNumber& entry : entries) {
        if (!entry.active) continue;
        SetBlendMode(BlendAlpha, entry.alpha);
        DrawNumber(entry.value, static_cast<int>(entry.x), static_cast<int>(entry.y), entry.scale);
        const int life = entry.life;
        if (life >= 150) entry.y = entry.y - 3.0;
        if (life < 140) {
            entry.alpha = entry.alpha - 4;
            entry.scale = entry.scale + entry.growth;
        }
        if (life <= 0) entry.active = 0;
        entry.life = life - 1;
    }
    SetBlendMode(BlendNone, 255);
}

void LoadHudDigits() { LoadDigitSheet(HudDigits); }

// Draws under the blend mode in force (none, left by the sprites before it).
void DrawHudNumber(int value, int x, int y, double scale) { DrawDigits(HudDigits, value, x, y, scale); }
