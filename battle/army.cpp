/*
 * Runs each army's units as a small state machine over an array of slots. The gauge of an idle
 * unit fills; once full, Think picks a random target, marks the unit engaged and has it lunge,
 * shoot or charge. A blow empties the gauge, which sends the striker walking home to become idle
 * again. hp decides who is alive, while state drives the fade of the fallen and the end test.
 * Reset has to come before PlaceGeneral, which also spawns the soldiers.
 */
#include "battle/army.h"

#include <cmath>

#include "battle/damage_numbers.h"
#include "battle/effects.h"
#include "battle/projectiles.h"
#include "campaign/countries.h"
#include "platform/kit.h"
#include "shell/helpers.h"

CArmy PlayerArmy;
CArmy EnemyArmy;

namespace {

constexpr double LungeSpeed = 3.0;
constexpr double ChargeSpeed = 6.0;
constexpr double WalkSpeed = 3.0;
constexpr double ScreenMiddleX = 400.0;
constexpr double LungeReach = 20.0;
constexpr double ChargeReach = 32.0;
// Half of ChargeSpeed, so the zone of 3 on either side of home is as wide as the longest homeward
// step and cannot be jumped over.
constexpr double HomeSnap = 3.0;
// Draws can repeat a slot, so a lone free opponent among 100 is missed with a chance of 0.99^1000,
// about 0.00004.
constexpr int PickDraws = 1000;
constexpr int BlockGaugeBonus = 833;

bool IsAlive(const BattleSlot& slot) { return slot.unit.hp > 0; }

bool LungesOrShoots(int mode) { return mode == ModeNormal || mode == ModeGuard; }

// |dx| + |dy|, the reach of a charge.
double StepDistance(double x0, double y0, double x1, double y1) { return std::fabs(x0 - x1) + std::fabs(y0 - y1); }

}  // namespace

void CArmy::Reset() {
    for (BattleSlot& slot : slots) {
        // Zero hp is needed as well as SlotFree: targeting looks at hp, placement at state.
        slot.unit.hp = 0.0;
        slot.state = SlotFree;
        slot.engaged = 0;
        slot.pinned = 0;
        slot.alpha = 255;
        slot.gauge = 0;
        slot.mode = ModeNormal;
    }
}

void CArmy::PlaceGeneral(int general, int side) {
    // After a Reset this finds slot 0, where SpawnSoldiers reads the formation and which
    // CountSoldiers leaves out.
    int i = 0;
    while (i < ArmySlots && slots[i].state != SlotFree) ++i;
    if (i == ArmySlots) return;  // a full army takes no second general
    BattleSlot& slot = slots[i];
    slot.unit = GeneralTable[general];
    slot.state = SlotFighting;
    const bool rear = slot.unit.formation == FormationRear;
    if (side == 1) {
        slot.x = rear ? 720.0 : 480.0;
    } else {
        slot.x = rear ? 80.0 : 320.0;
    }
    slot.y = 420.0;
    slot.homeX = slot.x;
    slot.homeY = slot.y;
    // gauge, mode and flags stay as Reset left them: the general starts empty.
    SpawnSoldiers(general, side);
}

void CArmy::SpawnSoldiers(int general, int side) {
    const int wanted = GeneralTable[general].soldiers;
    const bool rear = slots[0].unit.formation == FormationRear;
    int placed = 0;
    for (BattleSlot& slot : slots) {
        if (placed >= wanted) break;
        if (slot.state != SlotFree) continue;
        // Draws in order: x, y, gauge.
        if (side == 1) {
            const int b = RandRange(560, 720);
            // A draw of 700 stands behind a front general at 480, but becomes 1200 - 700 = 500,
            // ahead of a rear general at 720.
            slot.x = rear ? 1200 - b : b;
        } else {
            const int b = RandRange(80, 240);
            slot.x = rear ? 400 - b : b;
        }
        slot.y = RandRange(180, 420) + 100;
        slot.homeX = slot.x;
        slot.homeY = slot.y;
        slot.unit = SoldierTable[general];
        slot.state = SlotFighting;
        // A random head start of up to half a gauge keeps the soldiers from acting all at once.
        slot.gauge = RandomUpTo(5000);
        ++placed;
    }
}

void CArmy::FillGauges() {
    for (BattleSlot& slot : slots) {
        if (slot.state != SlotFighting || slot.engaged) continue;
        // The fraction is dropped each frame: a speed of 12.7 adds 12. The cap also trims a block
        // bonus that ran past full.
        const double filled = slot.gauge + slot.unit.speed;
        slot.gauge = filled > GaugeToAct ? GaugeToAct : static_cast<int>(filled);
    }
}

void CArmy::ApplyMode(int country) {
    for (BattleSlot& slot : slots) {
        // A unit keeps the mode of its attack until it is home.
        if (!slot.engaged) slot.mode = Countries.country[country].battleMode;
    }
}

void CArmy::Think(CArmy& opposing) {
    for (int i = 0; i < ArmySlots; ++i) {
        BattleSlot& slot = slots[i];
        if (!IsAlive(slot) || slot.pinned) continue;
        if (!slot.engaged) {
            if (slot.gauge < GaugeToAct) continue;
            PickTarget(i, opposing);
        }
        if (!slot.engaged) continue;
        if (LungesOrShoots(slot.mode)) {
            ActNormal(i, opposing);
        } else if (slot.mode == ModeCharge) {
            ActCharge(i, opposing);
        }
    }
}

void CArmy::PickTarget(int i, CArmy& opposing) {
    BattleSlot& slot = slots[i];
    for (int draw = 0; draw < PickDraws; ++draw) {
        const int j = RandomUpTo(ArmySlots - 1);
        BattleSlot& other = opposing.slots[j];
        if (!IsAlive(other) || other.engaged) continue;
        slot.target = j;
        slot.engaged = 1;
        // A lunge lands on this slot without a distance check, so its target is held in place. A
        // charge steers after its target and needs no pin.
        if (slot.unit.attackKind == AttackMelee && LungesOrShoots(slot.mode)) other.pinned = 1;
        return;
    }
    // Nobody free this frame: the full gauge tries again next frame.
}

void CArmy::ActNormal(int i, CArmy& opposing) {
    BattleSlot& slot = slots[i];
    if (slot.unit.attackKind == AttackMelee) {
        // The gauge doubles as the phase: full on the way out, below full on the way back.
        if (slot.gauge < GaugeToAct) {
            ReturnHome(i);
        } else {
            LungeStep(i, opposing);
        }
    }
    if (slot.unit.attackKind == AttackRanged && slot.gauge >= GaugeToAct) Projectiles.Fire(*this, i, opposing);
}

// The attack kind plays no part here: ranged units charge and strike at close quarters too.
void CArmy::ActCharge(int i, CArmy& opposing) {
    if (slots[i].gauge < GaugeToAct) {
        ReturnHome(i);
    } else {
        ChargeStep(i, opposing);
    }
}

// The lunge runs toward the middle of the screen, not toward the target.
void CArmy::LungeStep(int i, CArmy& opposing) {
    BattleSlot& slot = slots[i];
    const double x0 = slot.x;
    slot.x = x0 < ScreenMiddleX ? x0 + LungeSpeed : x0 - LungeSpeed;
    // Reach is measured before the step: from home 480 the eighth call sees 459, 21 away, and
    // strikes while moving to 456. A home too near the middle could leave the unit swinging around
    // 400 without striking.
    if (std::fabs(x0 - slot.homeX) >= LungeReach) Strike(i, opposing, slot.target);
}

void CArmy::ChargeStep(int i, CArmy& opposing) {
    BattleSlot& slot = slots[i];
    const double x0 = slot.x;
    const double y0 = slot.y;
    const int t = slot.target;
    const double tx = opposing.slots[t].x;
    const double ty = opposing.slots[t].y;
    // Aims afresh each frame at the target's slot, which keeps its position after the target
    // falls.
    const double a = std::atan2(ty - y0, tx - x0);
    slot.x = x0 + ChargeSpeed * std::cos(a);
    slot.y = y0 + ChargeSpeed * std::sin(a);
    // Whoever lives in reach of the new position is struck, target or not.
    for (int j = 0; j < ArmySlots; ++j) {
        const BattleSlot& other = opposing.slots[j];
        // The reach is a diamond: 20 across plus 12 down is inside, 20 plus 20 is not, though the
        // straight line is only about 28.
        if (IsAlive(other) && StepDistance(slot.x, slot.y, other.x, other.y) <= ChargeReach) {
            Strike(i, opposing, j);
            return;
        }
    }
    // Beside a fallen target with nobody else in reach: give up and walk home.
    if (!IsAlive(opposing.slots[t]) && StepDistance(x0, y0, tx, ty) <= ChargeReach) slot.gauge = 0;
}

void CArmy::ReturnHome(int i) {
    BattleSlot& slot = slots[i];
    const double x0 = slot.x;
    const double a = std::atan2(slot.homeY - slot.y, slot.homeX - x0);
    const double step = slot.mode == ModeCharge ? ChargeSpeed : WalkSpeed;
    slot.x += step * std::cos(a);
    slot.y += step * std::sin(a);
    // Only x is snapped: a unit back from a charge may stand off its home row.
    if (std::fabs(x0 - slot.homeX) <= HomeSnap) {
        slot.x = slot.homeX;
        slot.engaged = 0;
    }
}

void CArmy::Strike(int i, CArmy& opposing, int j) {
    slots[i].gauge = 0;
    DealDamage(i, opposing, j);
    // A strike on a dying slot starts its dying phase again.
    if (!IsAlive(opposing.slots[j])) opposing.slots[j].state = SlotDying;
}

// The stages cut to whole numbers, so their order matters: an attack of 101 gives 252 in a charge,
// 126 against a guard, 25 after a block, and a spread of 95 makes that 23.
void CArmy::DealDamage(int i, CArmy& opposing, int j) {
    const BattleSlot& striker = slots[i];
    BattleSlot& struck = opposing.slots[j];
    int base = static_cast<int>(striker.unit.attack);
    if (striker.mode == ModeNormal) {
        Effects.Spawn(struck.x, struck.y, EffectHit);
    } else if (striker.mode == ModeCharge) {
        base = static_cast<int>(base * 2.5);
        Effects.Spawn(struck.x, struck.y, EffectBurst);
    }
    if (struck.mode == ModeGuard) base /= 2;
    // The block roll comes before the spread draw.
    if (RollPercent(struck.unit.blockRate)) {
        base /= 5;
        Effects.Spawn(struck.x, struck.y, EffectBlockLabel);
        Effects.Spawn(struck.x, struck.y, EffectBlockFlash);
        struck.gauge += BlockGaugeBonus;
    }
    // The factor runs from 90 to 111 percent, as RandomUpTo includes its bound.
    const int spread = 90 + RandomUpTo(21);
    const int damage = static_cast<int>(spread * static_cast<double>(base) / 100.0);
    DamageNumbers.Spawn(struck.x - 8, struck.y, damage);
    struck.pinned = 0;
    struck.unit.hp -= damage;
}

void CArmy::UpdateDying() {
    for (BattleSlot& slot : slots) {
        if (slot.state == SlotDying) {
            // A flicker that slowly fades: alpha goes 255, 105, 253, 103, losing 2 every two
            // frames, until a dim step reaches -1 in the 107th frame and the slot is freed.
            slot.alpha -= 150;
            slot.state = SlotDyingDim;
        } else if (slot.state == SlotDyingDim) {
            slot.alpha += 148;
            slot.state = SlotDying;
        }
        if (slot.alpha <= 0) slot.state = SlotFree;
    }
}

void CArmy::Draw(int side) {
    const int mirror = side == 1 ? 0 : 1;
    for (const BattleSlot& slot : slots) {
        if (slot.state == SlotFree) continue;
        SetBlendMode(BlendAlpha, slot.alpha);
        DrawImageRotated(static_cast<int>(slot.x), static_cast<int>(slot.y), slot.unit.scale, 0.0, slot.unit.image, 1,
                         mirror);
    }
    SetBlendMode(BlendNone, 255);
}

bool CArmy::IsWiped() const {
    for (const BattleSlot& slot : slots) {
        // Dying units no longer count, so an army is wiped at its last fall, not at the end of the
        // fade. An army without units is wiped too.
        if (slot.state == SlotFighting) return false;
    }
    return true;
}

int CArmy::CountSoldiers() const {
    int count = 0;
    for (int i = 1; i < ArmySlots; ++i) {
        if (IsAlive(slots[i])) ++count;
    }
    return count;
}
