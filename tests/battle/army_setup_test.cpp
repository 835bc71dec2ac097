// Placing the armies, the gauges, the modes and the end tests.
#include <string>
#include <vector>

#include "tests/battle/army_test_util.h"

using army_test::ArmyTest;
using army_test::DrawBounds;
using army_test::DrawResults;
using army_test::Unit;

namespace {

// One index for both tables: PlaceGeneral takes the soldiers from the SoldierTable row with the
// general's number.
constexpr int General = 3;

// Fills both rows PlaceGeneral reads. Hp 500 against 40 and the two names tell a general from a
// soldier. The soldier row stays in front formation whatever is passed, so a change in the
// soldiers' places comes from the general's formation.
void MakeGeneral(int formation, int soldiers) {
    GeneralTable[General].name = "general";
    GeneralTable[General].hp = 500.0;
    GeneralTable[General].maxHp = 600.0;
    GeneralTable[General].formation = formation;
    GeneralTable[General].soldiers = soldiers;
    GeneralTable[General].speed = 120.0;
    SoldierTable[General].name = "soldier";
    SoldierTable[General].hp = 40.0;
    SoldierTable[General].maxHp = 40.0;
    SoldierTable[General].formation = FormationFront;
}

TEST_F(ArmyTest, ResetFreesEverySlotAndKeepsThePositions) {
    // Every field gets a value that differs from what Reset writes, so a field left alone can be
    // told from one that was cleared.
    for (BattleSlot& slot : PlayerArmy.slots) {
        slot = Unit(321.5, 456.5, 80.0);
        slot.engaged = 1;
        slot.pinned = 1;
        slot.alpha = 7;
        slot.gauge = 9000;
        slot.mode = ModeCharge;
        slot.target = 42;
        slot.state = SlotDyingDim;
    }
    PlayerArmy.Reset();
    for (const BattleSlot& slot : PlayerArmy.slots) {
        EXPECT_EQ(slot.unit.hp, 0.0);
        EXPECT_EQ(slot.state, SlotFree);
        EXPECT_EQ(slot.engaged, 0);
        EXPECT_EQ(slot.pinned, 0);
        EXPECT_EQ(slot.alpha, 255);
        EXPECT_EQ(slot.gauge, 0);
        EXPECT_EQ(slot.mode, ModeNormal);
        // From here on the fields Reset leaves as they were: place, home, target and maximum hp.
        // Code that reuses a slot has to overwrite them, as a free slot may still hold old values.
        EXPECT_EQ(slot.x, 321.5);
        EXPECT_EQ(slot.homeY, 456.5);
        EXPECT_EQ(slot.target, 42);
        EXPECT_EQ(slot.unit.maxHp, 80.0);
    }
    EXPECT_TRUE(PlayerArmy.IsWiped());
    EXPECT_EQ(PlayerArmy.CountSoldiers(), 0);
}

// The general's place and the soldiers' x, drawn in the order x, y, gauge.
TEST_F(ArmyTest, PlacementBySideAndFormation) {
    struct Case {
        int side;
        int formation;
        double generalX;
        int low;         // of the x draw
        int high;
        bool mirrored;   // x = mirror - b
        // The fixed sum of drawn and placed x. With 1200 a draw of 560 to 720 lands on 640 down to
        // 480; with 400 a draw of 80 to 240 lands on 320 down to 160.
        int mirror;
        int soldierMin;  // of the x placed
        int soldierMax;
    };
    // In each row the general stands 80 outside the soldiers' band: toward the middle of the field
    // in front formation, toward the army's own edge in rear formation. Side 1 holds the right
    // half and side 0 the left.
    const Case cases[] = {
        {1, FormationFront, 480.0, 560, 720, false, 0, 560, 720},
        {1, FormationRear, 720.0, 560, 720, true, 1200, 480, 640},
        {0, FormationFront, 320.0, 80, 240, false, 0, 80, 240},
        {0, FormationRear, 80.0, 80, 240, true, 400, 160, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.side) + " formation " + std::to_string(c.formation));
        // 99 soldiers fill every slot behind the general, so the loop below can check the whole
        // array.
        MakeGeneral(c.formation, 99);
        CArmy& army = c.side == 1 ? PlayerArmy : EnemyArmy;
        // Frees the slots the previous case filled; a full army takes no general. The record is
        // cleared next so that the draws counted belong to this placement.
        army.Reset();
        headless::ClearRecord();
        army.PlaceGeneral(General, c.side);

        const BattleSlot& general = army.slots[0];
        EXPECT_EQ(std::string(general.unit.name), "general");
        EXPECT_EQ(general.state, SlotFighting);
        EXPECT_EQ(general.x, c.generalX);
        EXPECT_EQ(general.y, 420.0);
        EXPECT_EQ(general.homeX, c.generalX);
        EXPECT_EQ(general.homeY, 420.0);
        EXPECT_EQ(general.gauge, 0);
        EXPECT_EQ(general.mode, ModeNormal);

        const std::vector<int> bounds = DrawBounds();
        const std::vector<int> results = DrawResults();
        // Three draws for each of the 99 soldiers and none for the general, whose place is fixed
        // and whose gauge starts at 0.
        ASSERT_EQ(bounds.size(), 99u * 3);
        for (int i = 1; i < ArmySlots; ++i) {
            const BattleSlot& s = army.slots[i];
            // Slot i owns the draws from 3 * (i - 1): slot 1 reads 0 to 2, slot 2 reads 3 to 5.
            // Adding or reordering a draw in PlaceGeneral shifts every later soldier.
            const size_t d = static_cast<size_t>(i - 1) * 3;
            ASSERT_EQ(bounds[d], c.high - c.low);
            ASSERT_EQ(bounds[d + 1], 240);
            ASSERT_EQ(bounds[d + 2], 5000);
            // A result of 10 for the player gives b = 570: the soldier stands at 570 under a front
            // general and at 1200 - 570 = 630 under a rear one.
            const int b = c.low + results[d];
            EXPECT_EQ(s.x, c.mirrored ? c.mirror - b : b) << "slot " << i;
            EXPECT_EQ(s.y, 180 + results[d + 1] + 100) << "slot " << i;
            EXPECT_EQ(s.gauge, results[d + 2]) << "slot " << i;
            EXPECT_GE(s.x, c.soldierMin);
            EXPECT_LE(s.x, c.soldierMax);
            EXPECT_GE(s.y, 280.0);
            EXPECT_LE(s.y, 520.0);
            EXPECT_EQ(s.homeX, s.x);
            EXPECT_EQ(s.homeY, s.y);
            EXPECT_EQ(s.state, SlotFighting);
            EXPECT_EQ(std::string(s.unit.name), "soldier");
        }
    }
}

TEST_F(ArmyTest, SoldierCountDecidesTheSlotsFilled) {
    struct Case {
        int soldiers;
        int placed;
    };
    // Slot 0 belongs to the general, which leaves 99 of the 100 slots. Counts of 100 and 250 are
    // cut to 99 without running past the array.
    const Case cases[] = {{0, 0}, {1, 1}, {5, 5}, {98, 98}, {99, 99}, {100, 99}, {250, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE("soldiers " + std::to_string(c.soldiers));
        MakeGeneral(FormationFront, c.soldiers);
        PlayerArmy.Reset();
        headless::ClearRecord();
        PlayerArmy.PlaceGeneral(General, 1);
        // A draw for a soldier that finds no slot would move the random sequence on, so the number
        // of draws must follow the soldiers placed: 98 soldiers make 294 draws, and 250 make 297.
        EXPECT_EQ(DrawBounds().size(), static_cast<size_t>(c.placed) * 3) << "no draw for a soldier left out";
        EXPECT_EQ(PlayerArmy.CountSoldiers(), c.placed);
        for (int i = 1; i < ArmySlots; ++i) {
            // Soldiers take the slots from 1 upward without gaps; the rest stay free.
            EXPECT_EQ(PlayerArmy.slots[i].state, i <= c.placed ? SlotFighting : SlotFree) << "slot " << i;
        }
        // Holds for zero soldiers too, since the general alone keeps the army standing.
        EXPECT_FALSE(PlayerArmy.IsWiped());
    }
}

TEST_F(ArmyTest, SoldiersFollowTheGeneralInSlotZero) {
    // A rear general: the soldiers stand mirrored behind it, whatever their own formation.
    MakeGeneral(FormationRear, 1);
    SoldierTable[General].formation = FormationFront;
    EnemyArmy.Reset();
    headless::ClearRecord();
    EnemyArmy.PlaceGeneral(General, 0);
    // The single soldier's first draw is its x. A result of 30 gives b = 110 and a place at 290;
    // following the soldier's own front formation would leave it at 110.
    const int b = 80 + DrawResults()[0];
    EXPECT_EQ(EnemyArmy.slots[1].x, 400 - b);
}

TEST_F(ArmyTest, AFullArmyTakesNoGeneral) {
    MakeGeneral(FormationFront, 10);
    // 7 hp is neither the general's 500 nor a soldier's 40, so the closing check notices a slot
    // that was overwritten. With no slot free, the soldiers are left out along with the general
    // and nothing is drawn at random.
    for (BattleSlot& slot : PlayerArmy.slots) slot = Unit(600, 300, 7.0);
    PlayerArmy.PlaceGeneral(General, 1);
    EXPECT_TRUE(DrawBounds().empty());
    for (const BattleSlot& slot : PlayerArmy.slots) EXPECT_EQ(slot.unit.hp, 7.0);
}

TEST_F(ArmyTest, FillGauges) {
    struct Case {
        const char* what;
        int state;
        int engaged;
        int pinned;
        int gauge;
        double speed;
        int after;
    };
    // A gauge grows by the speed with the fraction dropped, up to 10000: 100 with 250.7 gives 350,
    // and 9999 with 0.9 stays 9999. The cap also pulls down a gauge already above it, 10833 to
    // 10000. Only a fighting unit that is not engaged gains; being pinned does not stop it.
    const Case cases[] = {
        {"adds the speed, truncated", SlotFighting, 0, 0, 100, 250.7, 350},
        {"caps at 10000", SlotFighting, 0, 0, 9900, 250.0, 10000},
        {"just below the cap", SlotFighting, 0, 0, 9999, 0.9, 9999},
        {"a block bonus is capped at the next fill", SlotFighting, 0, 0, 10833, 0.5, 10000},
        {"a pinned unit still fills", SlotFighting, 0, 1, 0, 250.0, 250},
        {"an engaged unit keeps its gauge", SlotFighting, 1, 0, 0, 250.0, 0},
        {"a dying unit keeps its gauge", SlotDying, 0, 0, 10, 250.0, 10},
        {"a free slot keeps its gauge", SlotFree, 0, 0, 10, 250.0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleSlot& slot = PlayerArmy.slots[7];
        slot = Unit(500, 300);
        // Unit yields a fighting, unengaged slot, so the case's state, flags, gauge and speed have
        // to be written after it.
        slot.state = c.state;
        slot.engaged = static_cast<unsigned char>(c.engaged);
        slot.pinned = static_cast<unsigned char>(c.pinned);
        slot.gauge = c.gauge;
        slot.unit.speed = c.speed;
        PlayerArmy.FillGauges();
        EXPECT_EQ(slot.gauge, c.after);
    }
}

TEST_F(ArmyTest, ApplyModeSkipsEngagedSlots) {
    // The mode comes from the country's record, and ApplyMode copies it to the slots of the army
    // it is called on; the enemy army is untouched at the end.
    Countries.country[CountryPolice].battleMode = ModeGuard;
    PlayerArmy.slots[0] = Unit(480, 420);
    PlayerArmy.slots[1] = Unit(600, 300);
    PlayerArmy.slots[1].engaged = 1;
    PlayerArmy.slots[1].mode = ModeCharge;
    PlayerArmy.slots[2] = Unit(600, 400);
    PlayerArmy.slots[2].pinned = 1;
    PlayerArmy.ApplyMode(CountryPolice);
    EXPECT_EQ(PlayerArmy.slots[0].mode, ModeGuard);
    EXPECT_EQ(PlayerArmy.slots[1].mode, ModeCharge) << "kept until home";
    EXPECT_EQ(PlayerArmy.slots[2].mode, ModeGuard) << "a pinned unit takes the mode";
    EXPECT_EQ(PlayerArmy.slots[50].mode, ModeGuard) << "every slot, placed or not";
    EXPECT_EQ(EnemyArmy.slots[0].mode, ModeNormal);
}

TEST_F(ArmyTest, IsWipedAndCountSoldiers) {
    struct Case {
        const char* what;
        int generalState;
        double generalHp;
        int soldierState;
        double soldierHp;
        bool wiped;
        int soldiers;
    };
    // The two methods look at different things. IsWiped goes by state and wants a slot in
    // SlotFighting, the general's included. CountSoldiers goes by hp above 0 in the slots after
    // the general. A dying soldier with 0.5 hp is therefore counted although its army is already
    // wiped.
    const Case cases[] = {
        {"both fight", SlotFighting, 10, SlotFighting, 10, false, 1},
        {"general alone", SlotFighting, 10, SlotFree, 0, false, 0},
        {"general fallen, soldier fights", SlotDying, -3, SlotFighting, 10, false, 1},
        {"only dying units", SlotDying, -3, SlotDyingDim, 0, true, 0},
        {"a soldier at exactly 0 is dead", SlotFree, 0, SlotDying, 0, true, 0},
        {"a dying soldier above 0 hp still counts", SlotFree, 0, SlotDying, 0.5, true, 1},
        {"nobody", SlotFree, 0, SlotFree, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        army_test::ClearArmy(EnemyArmy);
        EnemyArmy.slots[0] = Unit(320, 420, c.generalHp);
        EnemyArmy.slots[0].state = c.generalState;
        // The last slot, so a scan that stops short of the end of the array gives a wrong answer
        // here.
        EnemyArmy.slots[99] = Unit(100, 300, c.soldierHp);
        EnemyArmy.slots[99].state = c.soldierState;
        EXPECT_EQ(EnemyArmy.IsWiped(), c.wiped);
        EXPECT_EQ(EnemyArmy.CountSoldiers(), c.soldiers);
    }
}

}  // namespace
