// The two battle armies: a general in slot 0 and its soldiers behind it.
#pragma once

#include "campaign/units.h"

// SlotDying and SlotDyingDim alternate frame by frame, which makes the fallen flicker.
enum SlotState { SlotFree = 0, SlotFighting = 1, SlotDying = 2, SlotDyingDim = 3 };

struct BattleSlot {
    // A copy of the table record; the fight changes this copy until the result is written back.
    UnitRecord unit;
    double x;
    double y;
    double homeX;
    double homeY;
    int state;
    // A slot index in the opposing army, meaningful while engaged.
    int target;
    int gauge;
    int mode;
    // Set from the choice of a target until the unit is home or has fired; the gauge does not fill
    // meanwhile.
    unsigned char engaged;
    // Set by an opponent's coming lunge; holds the unit still until a blow lands.
    unsigned char pinned;
    int alpha;
};

constexpr int ArmySlots = 100;
constexpr int GaugeToAct = 10000;

class CArmy {
public:
    BattleSlot slots[ArmySlots];

    CArmy() {}
    ~CArmy() {}
    void Reset();
    void PlaceGeneral(int general, int side);
    void SpawnSoldiers(int general, int side);
    void FillGauges();
    void ApplyMode(int country);
    void Think(CArmy& opposing);
    void PickTarget(int i, CArmy& opposing);
    void ActNormal(int i, CArmy& opposing);
    void ActCharge(int i, CArmy& opposing);
    void LungeStep(int i, CArmy& opposing);
    void ChargeStep(int i, CArmy& opposing);
    void ReturnHome(int i);
    void Strike(int i, CArmy& opposing, int j);
    void DealDamage(int i, CArmy& opposing, int j);
    void UpdateDying();
    void Draw(int side);
    bool IsWiped() const;
    int CountSoldiers() const;
};

extern CArmy PlayerArmy;
extern CArmy EnemyArmy;
