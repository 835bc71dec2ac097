// Choosing targets, the lunge, the charge and the walk home.
#include <cmath>
#include <string>
#include <vector>

#include "tests/battle/army_test_util.h"

using army_test::ArmyTest;
using army_test::DrawBounds;
using army_test::DrawResults;
using army_test::Unit;

namespace {

// Fills the whole army with live, idle units far from everybody.
void FillArmy(CArmy& army, double x) {
    // The differing y values give each unit its own place, and 1000 hp lets a unit take several
    // ordinary hits.
    for (int i = 0; i < ArmySlots; ++i) army.slots[i] = Unit(x, 100.0 + i, 1000.0);
}

// One simulated frame for the left-hand army alone.
void EnemyFrame() {
    // Gauges fill before the units think, so a gauge that reaches 10000 is acted on in the same
    // frame.
    EnemyArmy.FillGauges();
    EnemyArmy.Think(PlayerArmy);
}

// PickTarget draws slot numbers from 0 to 99 and takes the first that is alive and not engaged.
// The layout makes exactly the even slots eligible, so the parity of each recorded draw tells
// whether it had to be rejected.
TEST_F(ArmyTest, PickTargetTakesTheFirstLiveFreeDraw) {
    // Odd slots are dead, or engaged; even slots are live and free, whatever their state and pin.
    for (int j = 0; j < ArmySlots; ++j) {
        EnemyArmy.slots[j] = Unit(100, 300);
        if (j % 4 == 1) EnemyArmy.slots[j].unit.hp = 0.0;
        if (j % 4 == 3) EnemyArmy.slots[j].engaged = 1;
        if (j % 4 == 2) EnemyArmy.slots[j].pinned = 1;
        if (j % 8 == 0) EnemyArmy.slots[j].state = SlotFree;
    }
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        BattleSlot& picker = PlayerArmy.slots[4];
        picker = Unit(600, 300);
        picker.unit.attackKind = AttackRanged;  // pins nobody
        // A value that no draw can give, so a target left unset cannot pass for a chosen one.
        picker.target = -7;
        const size_t from = headless::Record().size();
        PlayerArmy.PickTarget(4, EnemyArmy);
        const std::vector<int> bounds = DrawBounds(from);
        const std::vector<int> draws = DrawResults(from);
        ASSERT_FALSE(draws.empty());
        for (int bound : bounds) EXPECT_EQ(bound, 99);
        // Stops short of the last draw, which is the accepted one and is checked on its own below.
        for (size_t k = 0; k + 1 < draws.size(); ++k) EXPECT_EQ(draws[k] % 2, 1) << "only rejected draws before";
        EXPECT_EQ(draws.back() % 2, 0);
        EXPECT_EQ(picker.target, draws.back());
        EXPECT_EQ(picker.engaged, 1);
    }
}

// The search is bounded, so an army with nobody to pick cannot hang the frame. After 1000 rejected
// draws the picker keeps its full gauge and old target and does not move.
TEST_F(ArmyTest, PickTargetGivesUpAfterAThousandDraws) {
    struct Case {
        const char* what;
        bool dead;
        bool engaged;
    };
    const Case cases[] = {{"all dead", true, false}, {"all engaged", false, true}, {"dead or engaged", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int j = 0; j < ArmySlots; ++j) {
            EnemyArmy.slots[j] = Unit(100, 300);
            // In the mixed case the even slots are dead and the odd ones engaged, so neither
            // reason alone rules out the whole army. Both 0 and -5 hp have to count as dead.
            if (c.dead && (!c.engaged || j % 2 == 0)) EnemyArmy.slots[j].unit.hp = j % 3 == 0 ? 0.0 : -5.0;
            if (c.engaged && (!c.dead || j % 2 == 1)) EnemyArmy.slots[j].engaged = 1;
        }
        BattleSlot& picker = PlayerArmy.slots[0];
        picker = Unit(600, 300);
        picker.gauge = 10000;
        picker.target = 13;
        const size_t from = headless::Record().size();
        PlayerArmy.Think(EnemyArmy);
        EXPECT_EQ(DrawBounds(from), std::vector<int>(1000, 99));
        EXPECT_EQ(picker.engaged, 0);
        EXPECT_EQ(picker.gauge, 10000) << "the full gauge tries again next frame";
        EXPECT_EQ(picker.target, 13);
        EXPECT_EQ(picker.x, 600.0);
        for (const BattleSlot& s : EnemyArmy.slots) EXPECT_EQ(s.pinned, 0);
    }
}

// The pin holds a target still while a lunger is on its way. A charger may hit someone else along
// its path and a ranged unit does not walk up at all, so neither pins.
TEST_F(ArmyTest, OnlyAMeleeLungerPinsItsTarget) {
    struct Case {
        int attackKind;
        int mode;
        int pinned;
    };
    const Case cases[] = {
        {AttackMelee, ModeNormal, 1}, {AttackMelee, ModeGuard, 1},  {AttackMelee, ModeCharge, 0},
        {AttackRanged, ModeNormal, 0}, {AttackRanged, ModeGuard, 0}, {AttackRanged, ModeCharge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.attackKind) + " mode " + std::to_string(c.mode));
        FillArmy(EnemyArmy, 100);
        BattleSlot& picker = PlayerArmy.slots[2];
        picker = Unit(600, 300);
        picker.unit.attackKind = c.attackKind;
        picker.mode = c.mode;
        PlayerArmy.PickTarget(2, EnemyArmy);
        ASSERT_EQ(picker.engaged, 1);
        for (int j = 0; j < ArmySlots; ++j) {
            EXPECT_EQ(EnemyArmy.slots[j].pinned, j == picker.target ? c.pinned : 0) << "slot " << j;
        }
        EXPECT_EQ(picker.pinned, 0);
    }
}

// The enemy army is full of valid targets, so an empty draw record shows that Think passed over
// the unit before trying to pick one. At 9999 the gauge is one point short, and that is enough to
// wait.
TEST_F(ArmyTest, ThinkPassesByDeadPinnedAndWaitingUnits) {
    struct Case {
        const char* what;
        double hp;
        int pinned;
        int gauge;
    };
    const Case cases[] = {
        {"dead at 0", 0.0, 0, 10000},
        {"dead below 0", -1.0, 0, 10000},
        {"pinned with a full gauge", 50.0, 1, 10000},
        {"gauge not full", 50.0, 0, 9999},
    };
    FillArmy(EnemyArmy, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleSlot& slot = PlayerArmy.slots[5];
        slot = Unit(600, 300, c.hp);
        slot.pinned = static_cast<unsigned char>(c.pinned);
        slot.gauge = c.gauge;
        const size_t from = headless::Record().size();
        PlayerArmy.Think(EnemyArmy);
        EXPECT_TRUE(DrawBounds(from).empty());
        EXPECT_EQ(slot.engaged, 0);
        EXPECT_EQ(slot.gauge, c.gauge);
        EXPECT_EQ(slot.x, 600.0);
    }
}

// A pin stops a unit from acting but not its gauge from filling. It therefore stands ready at
// 10000, and in the first frame after the hit it picks a target and takes its first 3 px step.
TEST_F(ArmyTest, APinnedUnitStaysIdleUntilAMeleeHitFreesIt) {
    FillArmy(PlayerArmy, 600);
    EnemyArmy.slots[0] = Unit(100, 300, 1000.0);
    EnemyArmy.slots[0].pinned = 1;
    EnemyArmy.slots[0].unit.blockRate = 0;
    for (int frame = 0; frame < 200; ++frame) EnemyFrame();
    EXPECT_EQ(EnemyArmy.slots[0].gauge, 10000);
    EXPECT_EQ(EnemyArmy.slots[0].engaged, 0);
    EXPECT_EQ(EnemyArmy.slots[0].x, 100.0);

    // Sets up by hand what PickTarget would have done, so that Strike can be called without
    // walking a lunge.
    PlayerArmy.slots[0].engaged = 1;
    PlayerArmy.slots[0].target = 0;
    PlayerArmy.Strike(0, EnemyArmy, 0);
    EXPECT_EQ(EnemyArmy.slots[0].pinned, 0);
    EnemyFrame();
    EXPECT_EQ(EnemyArmy.slots[0].engaged, 1) << "acts again in the next frame";
    EXPECT_EQ(EnemyArmy.slots[0].x, 103.0);
}

// Home x 100 on the left: 3 px a frame toward the middle, the strike in the 8th
// frame, 8 frames back, and the gauge filling again in the frame after.
TEST_F(ArmyTest, TheLungeExample) {
    FillArmy(PlayerArmy, 600);
    BattleSlot& unit = EnemyArmy.slots[3];
    unit = Unit(100, 300);
    // The gauge gains whole points only: 250.9 adds 250 a frame, as the check after the way home
    // shows.
    unit.unit.speed = 250.9;
    unit.gauge = 10000;
    std::vector<double> hpBefore;
    for (const BattleSlot& s : PlayerArmy.slots) hpBefore.push_back(s.unit.hp);

    const double expectedX[] = {103, 106, 109, 112, 115, 118, 121, 124, 121, 118, 115, 112, 109, 106, 103, 100};
    int target = -1;
    for (int frame = 1; frame <= 16; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EnemyFrame();
        if (frame == 1) {
            // The target is random, so it can only be read once the first frame has picked it.
            target = unit.target;
            EXPECT_EQ(PlayerArmy.slots[target].pinned, 1);
        }
        EXPECT_NEAR(unit.x, expectedX[frame - 1], 1e-9);
        EXPECT_NEAR(unit.y, 300.0, 1e-9);
        EXPECT_EQ(unit.engaged, frame < 16 ? 1 : 0);
        // Frame 8 starts at 121, which is 21 from home, so the unit strikes and still steps on to
        // 124. From then on the gauge stays at 0, because it does not fill while the unit is
        // engaged.
        EXPECT_EQ(unit.gauge, frame < 8 ? 10000 : 0);
        const bool struck = PlayerArmy.slots[target].unit.hp < hpBefore[target];
        EXPECT_EQ(struck, frame >= 8) << "the strike comes in the 8th frame";
        EXPECT_EQ(PlayerArmy.slots[target].pinned, frame < 8 ? 1 : 0);
    }
    EXPECT_EQ(unit.x, 100.0) << "snapped exactly";
    EnemyFrame();
    EXPECT_EQ(unit.gauge, 250);
    EXPECT_EQ(unit.engaged, 0);
    for (int j = 0; j < ArmySlots; ++j) {
        if (j != target) {
            EXPECT_EQ(PlayerArmy.slots[j].unit.hp, hpBefore[j]) << "slot " << j;
        }
    }
}

// The direction of a lunge comes from the unit's present x against the middle at 400, not from its
// army: at 400 it steps left to 397, and from 397 the next step goes right again.
TEST_F(ArmyTest, TheRightHandArmyLungesLeft) {
    FillArmy(EnemyArmy, 100);
    BattleSlot& unit = PlayerArmy.slots[0];
    unit = Unit(480, 420);
    unit.gauge = 10000;
    PlayerArmy.Think(EnemyArmy);
    EXPECT_EQ(unit.x, 477.0);
    // At exactly 400 the lunge also goes left.
    unit.x = 400.0;
    PlayerArmy.LungeStep(0, EnemyArmy);
    EXPECT_EQ(unit.x, 397.0);
    PlayerArmy.LungeStep(0, EnemyArmy);
    EXPECT_EQ(unit.x, 400.0);
}

// A target that dies during the lunge is still hit at the end of it. Here the strike turns the dim
// unit back to SlotDying while its alpha stays at 105, so the next UpdateDying subtracts 150 again
// instead of adding 148, and the slot is freed early.
TEST_F(ArmyTest, ALungeStrikesItsDeadTargetAllTheSame) {
    BattleSlot& unit = EnemyArmy.slots[0];
    unit = Unit(121, 300);
    unit.homeX = 100;
    unit.engaged = 1;
    unit.gauge = 10000;
    unit.target = 9;
    BattleSlot& dead = PlayerArmy.slots[9];
    dead = Unit(700, 450, -5.0);
    dead.state = SlotDyingDim;
    dead.alpha = 105;
    dead.unit.blockRate = 0;
    EnemyArmy.Think(PlayerArmy);
    EXPECT_EQ(unit.gauge, 0);
    EXPECT_LT(dead.unit.hp, -5.0 - 89);
    EXPECT_EQ(dead.state, SlotDying);
    EXPECT_EQ(army_test::ActiveEffectKinds(), std::vector<int>{EffectHit});
    EXPECT_EQ(Effects.entries[0].x, 700.0);
    EXPECT_EQ(Effects.entries[0].y, 450.0);
    PlayerArmy.UpdateDying();
    EXPECT_EQ(dead.alpha, -45) << "150 lost twice in a row";
    EXPECT_EQ(dead.state, SlotFree);
}

// The distance from home is taken before the step and counts on both sides, with 20 itself
// included. From 119.9 the unit ends the frame at 122.9, yet has not struck.
TEST_F(ArmyTest, LungeStrikesAtTwentyFromHome) {
    struct Case {
        double x0;
        bool strikes;
    };
    const Case cases[] = {{119.9, false}, {120.0, true}, {80.0, true}, {80.1, false}, {100.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("x0 " + std::to_string(c.x0));
        BattleSlot& unit = EnemyArmy.slots[0];
        unit = Unit(c.x0, 300);
        unit.homeX = 100;
        unit.engaged = 1;
        unit.gauge = 10000;
        unit.target = 0;
        PlayerArmy.slots[0] = Unit(700, 300);
        EnemyArmy.LungeStep(0, PlayerArmy);
        EXPECT_EQ(unit.gauge, c.strikes ? 0 : 10000);
        EXPECT_EQ(PlayerArmy.slots[0].unit.hp < 100.0, c.strikes);
    }
}

// A charger at (200, 300) heading right along y 300 steps to (206, 300).
class ChargeTest : public ArmyTest {
protected:
    // The base set-up runs first, since Arrange works on the armies and effects that it prepares.
    void SetUp() override {
        ArmyTest::SetUp();
        Arrange();
    }
    // Called once more for each case in a table, so it clears both armies and the effects and
    // leaves only the charger and its far target in slot 40.
    void Arrange() {
        army_test::ClearArmy(PlayerArmy);
        army_test::ClearArmy(EnemyArmy);
        for (EffectInstance& entry : Effects.entries) entry = EffectInstance{};
        BattleSlot& c = PlayerArmy.slots[1];
        c = Unit(200, 300);
        c.homeX = 600;
        c.homeY = 300;
        c.mode = ModeCharge;
        c.engaged = 1;
        c.gauge = 10000;
        c.target = 40;
        EnemyArmy.slots[40] = Unit(500, 300);
        EnemyArmy.slots[40].pinned = 1;
    }
    BattleSlot& charger() { return PlayerArmy.slots[1]; }
};

// Reach is the sum of the x and y distances, at most 32, measured after the step to (206, 300). A
// unit at (226, 312) is 20 + 12 = 32 away and is struck; half a pixel more in y is too far. Slot
// order decides, not nearness: slot 20 at 24 px is hit before slot 30 at 4 px.
TEST_F(ChargeTest, StrikesTheLowestLiveSlotInReach) {
    struct Other {
        int slot;
        double x;
        double y;
        double hp;
    };
    struct Case {
        const char* what;
        std::vector<Other> others;
        int struck;  // -1 none
    };
    const std::vector<Case> cases = {
        {"exactly 32 away is in reach", {{20, 226, 312, 50}}, 20},
        {"32.5 away is not", {{20, 226, 312.5, 50}}, -1},
        {"behind counts too", {{20, 174, 300, 50}}, 20},
        {"the lowest live slot wins", {{30, 210, 300, 50}, {20, 230, 300, 50}, {10, 206, 300, 0}}, 20},
        {"dead slots are never struck", {{10, 206, 300, -1}}, -1},
        {"the target itself when in reach", {{40, 230, 300, 50}}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange();
        for (const Other& o : c.others) {
            EnemyArmy.slots[o.slot] = Unit(o.x, o.y, o.hp);
            // Pinned beforehand so that the hit can be seen to release the struck slot and no
            // other.
            EnemyArmy.slots[o.slot].pinned = 1;
        }
        std::vector<double> hpBefore;
        for (const BattleSlot& s : EnemyArmy.slots) hpBefore.push_back(s.unit.hp);
        PlayerArmy.Think(EnemyArmy);
        EXPECT_EQ(charger().x, 206.0);
        EXPECT_EQ(charger().y, 300.0);
        EXPECT_EQ(charger().gauge, c.struck >= 0 ? 0 : 10000);
        for (int j = 0; j < ArmySlots; ++j) {
            const BattleSlot& s = EnemyArmy.slots[j];
            EXPECT_EQ(s.unit.hp < hpBefore[j], j == c.struck) << "slot " << j;
            if (j == c.struck) {
                EXPECT_EQ(s.pinned, 0) << "the struck slot loses its pin";
            }
        }
        if (c.struck != 40) {
            EXPECT_EQ(EnemyArmy.slots[40].pinned, 1) << "the target's pin is left as it was";
        }
    }
}

// The heading is worked out anew at each step, so a charger turns when its target moves: first
// straight down to y 306, then straight left to x 194.
TEST_F(ChargeTest, FollowsTheTargetsCurrentPosition) {
    EnemyArmy.slots[40].x = 200;
    EnemyArmy.slots[40].y = 600;
    PlayerArmy.ChargeStep(1, EnemyArmy);
    EXPECT_NEAR(charger().x, 200.0, 1e-9);
    EXPECT_NEAR(charger().y, 306.0, 1e-9);
    EnemyArmy.slots[40].x = 100;
    EnemyArmy.slots[40].y = 306;
    PlayerArmy.ChargeStep(1, EnemyArmy);
    EXPECT_NEAR(charger().x, 194.0, 1e-9);
    EXPECT_NEAR(charger().y, 306.0, 1e-9);
}

// A dead target cannot be struck, so the charge needs another way to end: within 32 of the target
// before a step, the charger empties its gauge, which sends it home. At 224 the distance is 36 and
// it goes on; at 230 it is 30 and it gives up, still taking that frame's step.
TEST_F(ChargeTest, GivesUpBesideTheDeadTargetAndWalksHomeAtSix) {
    BattleSlot& target = EnemyArmy.slots[40];
    target.unit.hp = 0.0;
    target.state = SlotDying;
    target.x = 260;  // the place where it fell
    const double expectedX[] = {206, 212, 218, 224, 230};
    for (double x : expectedX) {
        PlayerArmy.Think(EnemyArmy);
        ASSERT_NEAR(charger().x, x, 1e-9);
        ASSERT_EQ(charger().gauge, 10000) << "not yet within 32 before the step";
    }
    // Starting at 230 the fallen target is 30 away: give up in this frame.
    PlayerArmy.Think(EnemyArmy);
    EXPECT_NEAR(charger().x, 236.0, 1e-9);
    EXPECT_EQ(charger().gauge, 0);
    EXPECT_EQ(charger().engaged, 1);
    EXPECT_TRUE(Effects.entries[0].active == 0) << "nobody struck";
    PlayerArmy.Think(EnemyArmy);
    EXPECT_NEAR(charger().x, 242.0, 1e-9) << "home lies at 600: 6 px a frame";
    EXPECT_EQ(charger().engaged, 1);
}

TEST_F(ChargeTest, ARangedChargerStrikesAndPinsNobody) {
    charger().unit.attackKind = AttackRanged;
    charger().engaged = 0;
    // Packs the whole army within reach of the first step, so whichever slot the random pick heads
    // for, slot 0 is the lowest one to be hit.
    for (int j = 0; j < ArmySlots; ++j) EnemyArmy.slots[j] = Unit(206, 310 + j * 0.01);
    PlayerArmy.Think(EnemyArmy);
    ASSERT_EQ(charger().engaged, 1);
    EXPECT_EQ(charger().gauge, 0) << "struck in the frame of the pick";
    EXPECT_LT(EnemyArmy.slots[0].unit.hp, 100.0) << "the lowest slot in reach";
    EXPECT_EQ(army_test::ActiveEffectKinds(), std::vector<int>{EffectBurst});
    for (const BattleSlot& s : EnemyArmy.slots) EXPECT_EQ(s.pinned, 0);
}

// Picking a target changes neither the position nor the effects here: in 20 calls of Think, a
// ranged unit outside charge mode takes no step and lands no blow of its own.
TEST_F(ArmyTest, ARangedUnitInNormalModeNeverMoves) {
    FillArmy(EnemyArmy, 100);
    for (int mode : {ModeNormal, ModeGuard}) {
        BattleSlot& unit = PlayerArmy.slots[0];
        unit = Unit(600, 300);
        unit.unit.attackKind = AttackRanged;
        unit.mode = mode;
        unit.gauge = 10000;
        for (int frame = 0; frame < 20; ++frame) PlayerArmy.Think(EnemyArmy);
        EXPECT_EQ(unit.x, 600.0);
        EXPECT_EQ(unit.y, 300.0);
        EXPECT_EQ(army_test::ActiveEffectKinds().size(), 0u);
    }
}

// The unit steps straight toward home, 3 px or 6 in charge mode. Only the x distance before the
// step decides arrival: within 3, x is set to homeX and the unit is no longer engaged, even if y
// is still far off. In the diagonal case the offset is (-6, -4) with length 7.211, so the 3 px
// split by 0.832 and 0.555.
TEST_F(ArmyTest, ReturnHome) {
    struct Case {
        const char* what;
        int mode;
        double x, y;
        double homeX, homeY;
        double afterX, afterY;
        int engaged;
    };
    const Case cases[] = {
        {"3 px in normal mode", ModeNormal, 112, 300, 100, 300, 109, 300, 1},
        {"3 px in guard mode", ModeGuard, 88, 300, 100, 300, 91, 300, 1},
        {"6 px in charge mode", ModeCharge, 112, 300, 100, 300, 106, 300, 1},
        {"within 3 before the step: snapped", ModeNormal, 103, 300, 100, 300, 100, 300, 0},
        {"just over 3: one more step", ModeNormal, 103.5, 300, 100, 300, 100.5, 300, 1},
        {"only x is snapped", ModeCharge, 100, 240, 100, 300, 100, 246, 0},
        {"diagonal", ModeNormal, 106, 304, 100, 300, 106 - 3 * 0.8320502943378437, 304 - 3 * 0.5547001962252291,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleSlot& unit = PlayerArmy.slots[0];
        unit = Unit(c.x, c.y);
        unit.homeX = c.homeX;
        unit.homeY = c.homeY;
        unit.mode = c.mode;
        unit.engaged = 1;
        PlayerArmy.ReturnHome(0);
        EXPECT_NEAR(unit.x, c.afterX, 1e-9);
        EXPECT_NEAR(unit.y, c.afterY, 1e-9);
        EXPECT_EQ(unit.engaged, c.engaged);
    }
}

TEST_F(ArmyTest, AChargeUpTheScreenEndsOffTheHomeRow) {
    FillArmy(EnemyArmy, 100);
    BattleSlot& unit = PlayerArmy.slots[0];
    unit = Unit(600, 300);
    unit.mode = ModeCharge;
    unit.engaged = 1;
    // Engaged with an empty gauge means the blow is over, so Think takes the way home and not
    // another charge.
    unit.gauge = 0;
    unit.y = 200;
    PlayerArmy.Think(EnemyArmy);
    EXPECT_EQ(unit.x, 600.0);
    EXPECT_NEAR(unit.y, 206.0, 1e-9);
    EXPECT_EQ(unit.engaged, 0);
}

// The battle's order for a frame, shots left out.
void BattleFrame() {
    // Modes are applied after the gauges and before either army thinks, so a unit that gets home
    // during Think keeps its old mode until the next frame. UpdateDying comes last, so a unit
    // killed in this frame already takes its first alpha step in it.
    PlayerArmy.FillGauges();
    EnemyArmy.FillGauges();
    PlayerArmy.ApplyMode(CountryPlayer);
    PlayerArmy.Think(EnemyArmy);
    EnemyArmy.Think(PlayerArmy);
    PlayerArmy.UpdateDying();
    EnemyArmy.UpdateDying();
}

TEST_F(ArmyTest, ALungeKeepsItsModeUntilHome) {
    FillArmy(EnemyArmy, 100);
    for (BattleSlot& s : EnemyArmy.slots) s.unit.speed = 0;  // the enemy stands still
    BattleSlot& unit = PlayerArmy.slots[0];
    unit = Unit(480, 420);
    // Fills the gauge in a single frame, so the lunge starts in the first BattleFrame.
    unit.unit.speed = 10000;
    Countries.country[CountryPlayer].battleMode = ModeNormal;
    BattleFrame();
    ASSERT_EQ(unit.engaged, 1);
    Countries.country[CountryPlayer].battleMode = ModeCharge;
    int frames = 1;
    // The limit of 100 frames ends the loop should the unit never get home; the frame count
    // checked below would then fail.
    while (unit.engaged && frames < 100) {
        BattleFrame();
        ++frames;
        if (unit.engaged) {
            EXPECT_EQ(unit.mode, ModeNormal) << "frame " << frames;
            EXPECT_LE(std::fabs(unit.x - 480.0), 24.0);
        }
    }
    EXPECT_EQ(frames, 16) << "8 frames of lunge and 8 back, at 3 px";
    EXPECT_EQ(unit.mode, ModeNormal) << "the mode is applied before the unit acts";
    BattleFrame();
    EXPECT_EQ(unit.mode, ModeCharge);
}

TEST_F(ArmyTest, AChargeKeepsItsModeAfterTheSpecialEnds) {
    BattleSlot& unit = PlayerArmy.slots[0];
    unit = Unit(480, 420);
    unit.unit.speed = 0;
    // Filled by hand because the speed of 0 adds nothing. After the blow the gauge stays empty, so
    // no second charge follows the first.
    unit.gauge = 10000;
    EnemyArmy.slots[0] = Unit(320, 420);
    EnemyArmy.slots[0].unit.speed = 0;
    Countries.country[CountryPlayer].battleMode = ModeCharge;
    BattleFrame();
    ASSERT_EQ(unit.engaged, 1);
    Countries.country[CountryPlayer].battleMode = ModeNormal;
    int frames = 1;
    double farthest = 0;
    while (unit.engaged && frames < 100) {
        BattleFrame();
        ++frames;
        if (unit.engaged) {
            EXPECT_EQ(unit.mode, ModeCharge);
        }
        farthest = std::fmax(farthest, 480.0 - unit.x);
    }
    // Out to 348, within 32 of the target at 320, in 22 frames at 6 px; back in
    // 23, since 474 is still 6 px from home and only 480 snaps.
    EXPECT_LT(EnemyArmy.slots[0].unit.hp, 100.0);
    EXPECT_NEAR(farthest, 132.0, 1e-6);
    EXPECT_EQ(frames, 45);
    EXPECT_EQ(unit.x, 480.0);
    BattleFrame();
    EXPECT_EQ(unit.mode, ModeNormal);
}

// The player's army fights under ModeCharge while the enemy's units must remain in ModeNormal.
// Along the way no unit may be engaged and pinned at once: a pinned unit does not set out, and an
// engaged one is not picked as a target.
TEST_F(ArmyTest, TheEnemyArmyStaysInNormalMode) {
    for (int g : {1, 2}) {
        GeneralTable[g].hp = 2000;
        GeneralTable[g].maxHp = 2000;
        GeneralTable[g].attack = 30;
        GeneralTable[g].speed = 400;
        GeneralTable[g].soldiers = 40;
        GeneralTable[g].blockRate = 20;
        SoldierTable[g].hp = 300;
        SoldierTable[g].maxHp = 300;
        SoldierTable[g].attack = 25;
        SoldierTable[g].speed = 300;
        SoldierTable[g].blockRate = 10;
    }
    SoldierTable[2].attackKind = AttackRanged;
    headless::SetRecording(false);  // a long fight's draws would fill the record
    PlayerArmy.Reset();
    PlayerArmy.PlaceGeneral(1, 1);
    EnemyArmy.Reset();
    EnemyArmy.PlaceGeneral(2, 0);
    Countries.country[CountryPlayer].battleMode = ModeCharge;
    for (int frame = 0; frame < 600; ++frame) {
        BattleFrame();
        for (const CArmy* army : {&PlayerArmy, &EnemyArmy}) {
            for (const BattleSlot& s : army->slots) {
                ASSERT_FALSE(s.engaged && s.pinned) << "engaged and pinned together, frame " << frame;
            }
        }
        for (const BattleSlot& s : EnemyArmy.slots) ASSERT_EQ(s.mode, ModeNormal) << "frame " << frame;
    }
    // Each general brings 40 soldiers, so a total below 80 shows that some have fallen and the
    // checks above ran over a real fight.
    EXPECT_LT(PlayerArmy.CountSoldiers() + EnemyArmy.CountSoldiers(), 80) << "the fight went on";
}

}  // namespace
