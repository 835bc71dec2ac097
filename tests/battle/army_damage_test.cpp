// The strike and its damage rule, the dying flicker and the drawing of the units.
#include <set>
#include <string>
#include <vector>

#include "tests/battle/army_test_util.h"

using army_test::ActiveEffectKinds;
using army_test::ArmyTest;
using army_test::DrawBounds;
using army_test::DrawResults;
using army_test::Unit;
using shell_test::IntArgs;
using shell_test::Named;

namespace {

// Player slot 2 strikes enemy slot 6, which stands at (150, 250).
struct Strike {
    // Damage starts from this value cut to whole points, before any factor applies: 150.9 counts
    // as 150, so a charge gives 375 and not 377.
    double attack;
    int strikerMode;
    int targetMode;
    // Compared with a roll of 0 to 98, so 0 never blocks, while 99 already blocks every time.
    int blockRate;
};

// Both slots are assigned afresh, so a case inherits no hp, mode or pin from the one before.
// Effects, damage numbers and the draw record are left alone; a caller that checks them has to
// clear them or note where it starts. The 5000 hp outlasts any strike in the damage tables, the
// largest being 111% of 375, or 416.
void Arrange(const Strike& s) {
    BattleSlot& striker = PlayerArmy.slots[2];
    striker = Unit(500, 300);
    striker.unit.attack = s.attack;
    striker.mode = s.strikerMode;
    striker.engaged = 1;
    striker.gauge = 10000;
    BattleSlot& target = EnemyArmy.slots[6];
    target = Unit(150, 250, 5000.0);
    target.mode = s.targetMode;
    target.unit.blockRate = s.blockRate;
    // Preset so that the release of the pin by the blow shows up as a change from 1 to 0.
    target.pinned = 1;
    target.gauge = 10000;
}

// Each case gives the base damage before the random spread; the loop then applies the recorded
// spread roll itself, so the expected hp is exact whatever the dice say. The factors run in the
// order charge, guard, block, cut to whole points at each step: 151 becomes 377, then 188, then
// 37.
TEST_F(ArmyTest, DamageRule) {
    struct Case {
        const char* what;
        Strike strike;
        int base;
        std::vector<int> effects;
        bool blocked;
    };
    const std::vector<Case> cases = {
        {"attack truncated", {150.9, ModeNormal, ModeNormal, 0}, 150, {EffectHit}, false},
        {"a charge strikes 2.5 times", {150.9, ModeCharge, ModeNormal, 0}, 375, {EffectBurst}, false},
        {"a guarding striker shows no effect", {150.9, ModeGuard, ModeNormal, 0}, 150, {}, false},
        {"a guarding target takes half", {150.9, ModeNormal, ModeGuard, 0}, 75, {EffectHit}, false},
        {"a block takes a fifth", {150.9, ModeNormal, ModeGuard, 100},
         15, {EffectHit, EffectBlockLabel, EffectBlockFlash}, true},
        {"each division truncates", {151.0, ModeCharge, ModeGuard, 100},
         37, {EffectBurst, EffectBlockLabel, EffectBlockFlash}, true},
        {"a block rate of 99 always blocks", {100.0, ModeGuard, ModeNormal, 99},
         20, {EffectBlockLabel, EffectBlockFlash}, true},
        {"a base of 0", {0.0, ModeNormal, ModeNormal, 0}, 0, {EffectHit}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(c.strike);
        // Entries left active by the previous case would otherwise be counted among this strike's
        // effects.
        for (EffectInstance& entry : Effects.entries) entry = EffectInstance{};
        // Marks the end of the record so far, so that only the draws made by this one DealDamage
        // are read back.
        const size_t from = headless::Record().size();
        PlayerArmy.DealDamage(2, EnemyArmy, 6);

        // The block roll first, then the spread.
        ASSERT_EQ(DrawBounds(from), (std::vector<int>{98, 21}));
        // The second draw, 0 to 21 with both ends included, which makes the factor 90 to 111
        // percent.
        const int spread = DrawResults(from)[1];
        // The product is whole and only the division by 100.0 gives a fraction, which the cast
        // drops: a base of 375 with a spread of 0 is 33750 / 100.0 = 337.5, so 337 points.
        const int damage = static_cast<int>((90 + spread) * c.base / 100.0);
        const BattleSlot& target = EnemyArmy.slots[6];
        EXPECT_EQ(target.unit.hp, 5000.0 - damage);
        EXPECT_EQ(ActiveEffectKinds(), c.effects);
        for (const EffectInstance& entry : Effects.entries) {
            if (!entry.active) continue;
            EXPECT_EQ(entry.x, 150.0);
            EXPECT_EQ(entry.y, 250.0);
        }
        // A block gives the target 833 points of gauge, even on top of a full 10000.
        EXPECT_EQ(target.gauge, c.blocked ? 10833 : 10000) << "the bonus may pass the cap";
        EXPECT_EQ(target.pinned, 0);
        EXPECT_EQ(target.state, SlotFighting);
        EXPECT_EQ(PlayerArmy.slots[2].gauge, 10000) << "only a strike empties the gauge";
    }
}

// Collects the distinct damages over many strikes and compares the whole set, so both a value out
// of range and one that never turns up fail. With 22 equally likely spreads, 600 rounds leave next
// to no chance of missing one.
TEST_F(ArmyTest, DamageSpreadsFrom90To111Percent) {
    struct Case {
        double attack;
        int blockRate;
        std::set<int> seen;
    };
    // 15 after the guard and the block: 13.5 .. 16.65, truncated.
    std::vector<Case> cases = {{150.0, 100, {13, 14, 15, 16}}, {100.0, 0, {}}};
    // A guard halves the attack of 100 to 50, so a factor of d percent deals d / 2, truncated. 90
    // and 91 both give 45, 110 and 111 both give 55: eleven values in all.
    for (int d = 90; d <= 111; ++d) cases[1].seen.insert(d / 2);
    for (const Case& c : cases) {
        SCOPED_TRACE("attack " + std::to_string(c.attack));
        std::set<int> seen;
        for (int round = 0; round < 600; ++round) {
            Arrange({c.attack, ModeNormal, ModeGuard, c.blockRate});
            PlayerArmy.DealDamage(2, EnemyArmy, 6);
            // The damage is read off as what is missing from 5000, which holds only because
            // Arrange restores the hp in each round.
            seen.insert(static_cast<int>(5000.0 - EnemyArmy.slots[6].unit.hp));
        }
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(ArmyTest, DamageNumberRisesOverTheStruckUnit) {
    Arrange({0.0, ModeNormal, ModeNormal, 0});
    PlayerArmy.DealDamage(2, EnemyArmy, 6);
    ASSERT_EQ(DamageNumbers.entries[0].active, 1) << "a 0 still rises";
    EXPECT_EQ(DamageNumbers.entries[0].value, 0);
    // The number starts 8 px left of the target's x of 150, at the target's own y.
    EXPECT_EQ(DamageNumbers.entries[0].x, 142.0);
    EXPECT_EQ(DamageNumbers.entries[0].y, 250.0);
}

// Strike does more than DealDamage: it empties the striker's gauge and sets the target to
// SlotDying when its hp ends at 0 or below. That happens whatever the state was before, so a dim
// unit goes back to SlotDying. The striker stays engaged, as it still has to walk home.
TEST_F(ArmyTest, StrikeEmptiesTheGaugeAndMarksTheDead) {
    struct Case {
        const char* what;
        double hp;
        double attack;
        int stateBefore;
        int stateAfter;
    };
    const Case cases[] = {
        {"survives", 5000, 100, SlotFighting, SlotFighting},
        {"killed", 50, 100, SlotFighting, SlotDying},
        {"left at exactly 0", 0, 0, SlotFighting, SlotDying},
        {"already dim: dying again", -10, 100, SlotDyingDim, SlotDying},
        {"already dying", -10, 0, SlotDying, SlotDying},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange({c.attack, ModeNormal, ModeNormal, 0});
        EnemyArmy.slots[6].unit.hp = c.hp;
        EnemyArmy.slots[6].state = c.stateBefore;
        PlayerArmy.Strike(2, EnemyArmy, 6);
        EXPECT_EQ(PlayerArmy.slots[2].gauge, 0);
        EXPECT_EQ(PlayerArmy.slots[2].engaged, 1) << "home first";
        EXPECT_EQ(EnemyArmy.slots[6].state, c.stateAfter);
        EXPECT_EQ(EnemyArmy.slots[6].pinned, 0);
    }
}

// The army counts as wiped as soon as the last hp is gone, while the unit is still in SlotDying
// and its flicker has yet to run.
TEST_F(ArmyTest, IsWipedInTheFrameOfTheLastKill) {
    EnemyArmy.slots[0] = Unit(320, 420, 10.0);
    PlayerArmy.slots[0] = Unit(480, 420);
    PlayerArmy.slots[0].engaged = 1;
    ASSERT_FALSE(EnemyArmy.IsWiped());
    PlayerArmy.Strike(0, EnemyArmy, 0);
    EXPECT_TRUE(EnemyArmy.IsWiped());
    EXPECT_EQ(EnemyArmy.slots[0].state, SlotDying);
}

// A dying unit loses 150 alpha on one call and regains 148 on the next, so each pair costs 2: 255,
// 105, 253, 103 and so on. After 106 calls it stands at 149; the next loss takes it to -1, and a
// negative alpha frees the slot. The live unit in slot 13 must come through untouched.
TEST_F(ArmyTest, DyingFlicker) {
    BattleSlot& dying = EnemyArmy.slots[12];
    dying = Unit(100, 300, -1.0);
    dying.state = SlotDying;
    EnemyArmy.slots[13] = Unit(100, 300);
    for (int call = 1; call <= 106; ++call) {
        EnemyArmy.UpdateDying();
        const bool odd = call % 2 == 1;
        ASSERT_EQ(dying.alpha, odd ? 106 - call : 255 - call) << "call " << call;
        ASSERT_EQ(dying.state, odd ? SlotDyingDim : SlotDying) << "call " << call;
    }
    EXPECT_EQ(dying.alpha, 149);
    EnemyArmy.UpdateDying();
    EXPECT_EQ(dying.alpha, -1);
    EXPECT_EQ(dying.state, SlotFree) << "the 107th call";
    EnemyArmy.UpdateDying();
    EXPECT_EQ(dying.alpha, -1) << "a free slot stays as it is";
    EXPECT_EQ(EnemyArmy.slots[13].alpha, 255);
    EXPECT_EQ(EnemyArmy.slots[13].state, SlotFighting);
}

TEST_F(ArmyTest, DrawInSlotOrderAtEachAlpha) {
    struct Case {
        int side;
        int mirror;
    };
    const Case cases[] = {{1, 0}, {0, 1}, {2, 1}, {-1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.side));
        army_test::ClearArmy(PlayerArmy);
        PlayerArmy.slots[0] = Unit(480.9, 420.2);
        PlayerArmy.slots[0].unit.image = 31;
        PlayerArmy.slots[0].unit.scale = 0.75;
        PlayerArmy.slots[4] = Unit(-5.7, 300.99);
        PlayerArmy.slots[4].unit.image = 32;
        PlayerArmy.slots[4].unit.scale = 1.5;
        PlayerArmy.slots[4].state = SlotDyingDim;
        PlayerArmy.slots[4].alpha = 105;
        PlayerArmy.slots[9] = Unit(600, 280);
        // Its hp is still that of a live unit, so it is the free state alone that keeps it off the
        // screen.
        PlayerArmy.slots[9].state = SlotFree;  // not drawn
        headless::ClearRecord();
        PlayerArmy.Draw(c.side);

        const std::vector<std::string> ops = shell_test::Ops();
        EXPECT_EQ(ops, (std::vector<std::string>{"SetBlendMode", "DrawImageRotated", "SetBlendMode",
                                                 "DrawImageRotated", "SetBlendMode"}));
        const auto blends = Named("SetBlendMode");
        const auto draws = Named("DrawImageRotated");
        ASSERT_EQ(blends.size(), 3u);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(IntArgs(blends[0]), (std::vector<int>{BlendAlpha, 255}));
        EXPECT_EQ(IntArgs(blends[1]), (std::vector<int>{BlendAlpha, 105}));
        EXPECT_EQ(IntArgs(blends[2]), (std::vector<int>{BlendNone, 255}));
        EXPECT_EQ(draws[0].args, (std::vector<double>{480, 420, 0.75, 0.0, 31, 1, double(c.mirror)}));
        EXPECT_EQ(draws[1].args, (std::vector<double>{-5, 300, 1.5, 0.0, 32, 1, double(c.mirror)}));
    }
}

TEST_F(ArmyTest, DrawOfAnEmptyArmyOnlyResetsTheBlend) {
    // Starts from a blend other than the default, so that the reset has something to undo.
    SetBlendMode(BlendAdd, 80);
    headless::ClearRecord();
    EnemyArmy.Draw(0);
    EXPECT_EQ(shell_test::Ops(), std::vector<std::string>{"SetBlendMode"});
    EXPECT_EQ(headless::BlendMode(), BlendNone);
    EXPECT_EQ(headless::BlendValue(), 255);
}

}  // namespace
