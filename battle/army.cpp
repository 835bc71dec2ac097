#include "battle/army.h"

CArmy PlayerArmy;
CArmy EnemyArmy;

void CArmy::Reset() {}
void CArmy::PlaceGeneral(int, int) {}
void CArmy::SpawnSoldiers(int, int) {}
void CArmy::FillGauges() {}
void CArmy::ApplyMode(int) {}
void CArmy::Think(CArmy&) {}
void CArmy::PickTarget(int, CArmy&) {}
void CArmy::ActNormal(int, CArmy&) {}
void CArmy::ActCharge(int, CArmy&) {}
void CArmy::LungeStep(int, CArmy&) {}
void CArmy::ChargeStep(int, CArmy&) {}
void CArmy::ReturnHome(int) {}
void CArmy::Strike(int, CArmy&, int) {}
void CArmy::DealDamage(int, CArmy&, int) {}
void CArmy::UpdateDying() {}
void CArmy::Draw(int) {}
bool CArmy::IsWiped() const { return true; }
int CArmy::CountSoldiers() const { return 0; }
