#include "battle/projectiles.h"

#include "battle/army.h"

CProjectiles Projectiles;

void CProjectiles::Clear() {}
void CProjectiles::Init() {}
void CProjectiles::Fire(CArmy&, int, CArmy&) {}
void CProjectiles::AddSpread(double&, int) {}
void CProjectiles::Move() {}
void CProjectiles::Draw() {}
void CProjectiles::CheckHits(CArmy&) {}
