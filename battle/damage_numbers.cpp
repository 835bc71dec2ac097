#include "battle/damage_numbers.h"

CDamageNumbers DamageNumbers;
int DamageDigits[10];
int HudDigits[10];

void CDamageNumbers::LoadDigits() {}
void CDamageNumbers::Clear() {}
void CDamageNumbers::Spawn(double, double, int) {}
void CDamageNumbers::DrawNumber(int, int, int, double) {}
void CDamageNumbers::UpdateDraw() {}
void LoadHudDigits() {}
void DrawHudNumber(int, int, int, double) {}
