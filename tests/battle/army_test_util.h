// Shared set-up of the army tests: both armies, the effect and number pools
// emptied, and small builders for hand-made slots.
#pragma once

#include <vector>

#include "battle/army.h"
#include "battle/damage_numbers.h"
#include "battle/effects.h"
#include "campaign/countries.h"
#include "tests/shell/record_util.h"
#include "tests/support/game_fixture.h"

namespace army_test {

// The armies live for the whole run and the common reset leaves them alone.
inline void ClearArmy(CArmy& army) {
    for (BattleSlot& slot : army.slots) slot = BattleSlot{};
}

// A live unit standing at home, ready to fill its gauge.
inline BattleSlot Unit(double x, double y, double hp = 100.0) {
    BattleSlot slot{};
    slot.unit.hp = hp;
    slot.unit.maxHp = hp;
    slot.unit.attack = 100.0;
    slot.unit.speed = 100.0;
    slot.unit.attackKind = AttackMelee;
    slot.x = x;
    slot.y = y;
    slot.homeX = x;
    slot.homeY = y;
    slot.state = SlotFighting;
    slot.mode = ModeNormal;
    slot.alpha = 255;
    return slot;
}

// The arguments of the RandomUpTo calls made since position `from` of the record.
inline std::vector<int> DrawBounds(size_t from = 0) {
    std::vector<int> out;
    for (const auto& call : shell_test::Named("RandomUpTo", from)) out.push_back(static_cast<int>(call.args[0]));
    return out;
}

// What those calls returned.
inline std::vector<int> DrawResults(size_t from = 0) {
    std::vector<int> out;
    for (const auto& call : shell_test::Named("RandomUpTo", from)) out.push_back(call.result);
    return out;
}

// The kinds of the active effects, in pool order.
inline std::vector<int> ActiveEffectKinds() {
    std::vector<int> out;
    for (const EffectInstance& entry : Effects.entries) {
        if (entry.active) out.push_back(entry.kind);
    }
    return out;
}

class ArmyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ClearArmy(PlayerArmy);
        ClearArmy(EnemyArmy);
        for (EffectInstance& entry : Effects.entries) entry = EffectInstance{};
        for (DamageNumber& entry : DamageNumbers.entries) entry = DamageNumber{};
        headless::ClearRecord();
    }
};

}  // namespace army_test
