// The hit test of the shots against an army and what a hit does.
#include <cstring>
#include <string>
#include <vector>

#include "tests/battle/projectiles_test_util.h"

using army_test::ActiveEffectKinds;
using army_test::DrawBounds;
using shot_test::EnemyCountry;
using shot_test::PlayerCountry;
using shot_test::RestartKitWithSeed;
using shot_test::SeedGiving;
using shot_test::Shot;
using shot_test::ShotTest;
using shot_test::Target;

namespace {

// Puts hand-made shots and units at known places in the global pools, runs CheckHits over one
// army, and reads back the shots, the army slots, the effects and the damage numbers. Units are
// placed relative to ShotX and ShotY, so an offset in a case is the distance between the two
// centres. Random draws decide the damage and the block, so a case that needs exact damage first
// restarts the kit with a seed searched for those draws. The loops over cases clear or overwrite
// what the previous case left before they call CheckHits again.
constexpr double ShotX = 400.0;
constexpr double ShotY = 300.0;

// Adds up the active flags instead of testing them, so the sum is a count only while a flag holds
// 0 or 1.
int ActiveNumbers() {
    int n = 0;
    for (const DamageNumber& entry : DamageNumbers.entries) n += entry.active;
    return n;
}

// A laser is 32 x 64, a weapon 16 x 64; a 30 x 40 unit at scale 1 has half
// extents 15 and 20. The shot flies right, but its box never turns.
TEST_F(ShotTest, AShotHitsAUnitItsBoxStrictlyOverlaps) {
    struct Case {
        const char* what;
        int kind;
        double ux, uy;
        int width, height;
        double scale;
        bool hit;
    };
    // A miss begins where the centre distance equals the two half extents added: for a laser 16 +
    // 15 = 31 across and 32 + 20 = 52 down. The odd sizes tell when the halving truncates. Width
    // 31 at scale 2 gives 15 x 2 = 30, and 30 + 16 = 46, so an offset of 46.5 misses; halving
    // after the scale would give 31 + 16 = 47 and hit.
    const Case cases[] = {
        {"centred", ShotLaser, ShotX, ShotY, 30, 40, 1.0, true},
        {"right sides touching", ShotLaser, ShotX + 31.0, ShotY, 30, 40, 1.0, false},
        {"right just inside", ShotLaser, ShotX + 30.5, ShotY, 30, 40, 1.0, true},
        {"left sides touching", ShotLaser, ShotX - 31.0, ShotY, 30, 40, 1.0, false},
        {"left just inside", ShotLaser, ShotX - 30.5, ShotY, 30, 40, 1.0, true},
        {"below touching: the box is 64 high flying right", ShotLaser, ShotX, ShotY + 52.0, 30, 40, 1.0, false},
        {"below just inside", ShotLaser, ShotX, ShotY + 51.5, 30, 40, 1.0, true},
        {"above touching", ShotLaser, ShotX, ShotY - 52.0, 30, 40, 1.0, false},
        {"above just inside", ShotLaser, ShotX, ShotY - 51.5, 30, 40, 1.0, true},
        {"corner inside both ways", ShotLaser, ShotX + 30.5, ShotY - 51.5, 30, 40, 1.0, true},
        {"odd width halved before the scale: 31 -> 15 x 2", ShotLaser, ShotX + 46.5, ShotY, 31, 40, 2.0, false},
        {"odd width, just inside", ShotLaser, ShotX + 45.5, ShotY, 31, 40, 2.0, true},
        {"odd height halved before the scale: 41 -> 20 x 1.5", ShotLaser, ShotX, ShotY + 62.25, 30, 41, 1.5, false},
        {"odd height, just inside", ShotLaser, ShotX, ShotY + 61.75, 30, 41, 1.5, true},
        {"a weapon is 16 wide: touching", ShotWeapon, ShotX + 23.0, ShotY, 30, 40, 1.0, false},
        {"a weapon is 16 wide: just inside", ShotWeapon, ShotX + 22.5, ShotY, 30, 40, 1.0, true},
        {"scale 0: a point inside the box", ShotLaser, ShotX + 15.5, ShotY + 31.5, 30, 40, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A unit, number or used-up shot left from the case before would falsify the counts below.
        army_test::ClearArmy(EnemyArmy);
        for (DamageNumber& entry : DamageNumbers.entries) entry = DamageNumber{};
        // The reference stays good through CheckHits, because a hit clears the active flag in
        // place and moves no shot within the pool.
        Projectile& shot = Projectiles.shots[0];
        shot = Shot(ShotX, ShotY, 10, PlayerCountry, c.kind);
        shot.angle = 0.0;
        // 1000 hp is far above what a shot of 10 can take, so a hit shows as a loss of hp and the
        // unit stays alive.
        EnemyArmy.slots[0] = Target(c.ux, c.uy, 1000.0, EnemyCountry, c.width, c.height, c.scale);
        Projectiles.CheckHits(EnemyArmy);
        EXPECT_EQ(shot.active, c.hit ? 0 : 1);
        // Tests for a loss and not for an amount, since the seed is not fixed here and the spread
        // varies.
        EXPECT_EQ(EnemyArmy.slots[0].unit.hp < 1000.0, c.hit);
        EXPECT_EQ(ActiveNumbers(), c.hit ? 1 : 0);
    }
}

// Four units stand on the same spot as the shot, so position cannot explain why the first three
// are passed over: one has the shot's owner, one is a free slot and one is dying with hp below
// zero.
TEST_F(ShotTest, OwnCountryDeadAndFreeSlotsAreSkipped) {
    EnemyArmy.slots[0] = Target(ShotX, ShotY, 100.0, PlayerCountry);  // the shooter's own country
    EnemyArmy.slots[1] = Target(ShotX, ShotY, 0.0, EnemyCountry);
    EnemyArmy.slots[1].state = SlotFree;
    EnemyArmy.slots[2] = Target(ShotX, ShotY, -3.0, EnemyCountry);
    EnemyArmy.slots[2].state = SlotDying;
    EnemyArmy.slots[3] = Target(ShotX, ShotY, 100.0, EnemyCountry);
    // Taken before the pass, to compare the skipped slots with afterwards.
    const BattleSlot first[3] = {EnemyArmy.slots[0], EnemyArmy.slots[1], EnemyArmy.slots[2]};
    Projectiles.shots[5] = Shot(ShotX, ShotY, 10, PlayerCountry);
    Projectiles.shots[6] = Shot(ShotX, ShotY, 10, PlayerCountry);
    Projectiles.shots[6].active = 0;  // a free shot hits nothing

    Projectiles.CheckHits(EnemyArmy);
    // Comparing bytes also shows a change in a slot field that no other check here names.
    EXPECT_EQ(std::memcmp(first, EnemyArmy.slots, sizeof first), 0);
    EXPECT_LT(EnemyArmy.slots[3].unit.hp, 100.0);
    EXPECT_EQ(Projectiles.shots[5].active, 0);
    // The unit in slot 3 outlives the first hit, so if the free shot on the same spot counted too
    // there would be a second number.
    EXPECT_EQ(ActiveNumbers(), 1);
}

TEST_F(ShotTest, AShotNeverHitsItsOwnCountry) {
    PlayerArmy.slots[0] = Target(ShotX, ShotY, 100.0, PlayerCountry);
    Projectiles.shots[0] = Shot(ShotX, ShotY, 10, PlayerCountry);
    Projectiles.CheckHits(PlayerArmy);
    EXPECT_EQ(PlayerArmy.slots[0].unit.hp, 100.0);
    EXPECT_EQ(Projectiles.shots[0].active, 1);
    // The spread and the block are rolled only for a hit, so a pass without one leaves the random
    // sequence where it was.
    EXPECT_TRUE(DrawBounds().empty());
    EXPECT_TRUE(ActiveEffectKinds().empty());
}

// Both units are 5 away and well inside the reach of 31. Equal distances leave the slot index as
// the deciding factor, and the higher slot is filled first so that the order of filling cannot
// pass for it.
TEST_F(ShotTest, OfTwoOverlappedUnitsTheLowerSlotIsHit) {
    EnemyArmy.slots[5] = Target(ShotX + 5.0, ShotY, 100.0, EnemyCountry);
    EnemyArmy.slots[0] = Target(ShotX - 5.0, ShotY, 100.0, EnemyCountry);
    Projectiles.shots[0] = Shot(ShotX, ShotY, 10, PlayerCountry);
    Projectiles.CheckHits(EnemyArmy);
    EXPECT_LT(EnemyArmy.slots[0].unit.hp, 100.0);
    EXPECT_EQ(EnemyArmy.slots[5].unit.hp, 100.0);
    // One pair of draws, the spread and then the block, means that one hit was worked out and the
    // shot stopped there.
    EXPECT_EQ(DrawBounds(), (std::vector<int>{21, 98}));
    EXPECT_EQ(ActiveEffectKinds(), std::vector<int>{EffectBurst});
}

// The spread first, then guard, then block, each truncated.
TEST_F(ShotTest, AHitsDamageEffectsAndGauge) {
    struct Case {
        const char* what;
        int base;
        int spreadRoll;  // RandomUpTo(21)
        // A value below 0 leaves the roll free. That is enough at rate 99, which no roll of 1 to
        // 99 exceeds, and at rate 0, which no roll reaches.
        int blockRoll;   // RollPercent's 1..99
        int mode;
        int blockRate;
        int want;
        std::vector<int> effects;
        int gauge;
    };
    const std::vector<int> burst{EffectBurst};
    const std::vector<int> blocked{EffectBurst, EffectBlockLabel, EffectBlockFlash};
    // The spread is 90 percent plus the roll, guard halves and a block leaves a fifth. Base 20
    // with roll 0 gives 18, guard 9, and the block 9 / 5 = 1. The base of 19 fixes the order: 19
    // at 111 percent is 21 and half of it 10, while halving first would give 9 and then 9 again.
    const Case cases[] = {
        {"guard and block: 18, 9, 1", 20, 0, -1, ModeGuard, 99, 1, blocked, 9500 + 833},
        {"111 percent, no guard, no block", 20, 21, -1, ModeNormal, 0, 22, burst, 9500},
        {"guard alone halves", 20, 0, -1, ModeGuard, 0, 9, burst, 9500},
        {"the spread before the guard: 19 -> 21 -> 10", 19, 21, -1, ModeGuard, 0, 10, burst, 9500},
        {"charge is no guard", 20, 10, -1, ModeCharge, 0, 20, burst, 9500},
        {"block alone: 37 -> 7", 37, 10, -1, ModeNormal, 99, 7, blocked, 9500 + 833},
        {"truncated at every step: 2, 1, 0", 3, 0, -1, ModeGuard, 99, 0, blocked, 9500 + 833},
        {"rate 50 against a roll of 50 blocks: 21 -> 4", 20, 15, 50, ModeNormal, 50, 4, blocked, 9500 + 833},
        {"rate 50 against a roll of 51 does not", 20, 15, 51, ModeNormal, 50, 21, burst, 9500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The block roll is one more than a draw of RandomUpTo(98), so a wanted roll of 50 is
        // searched for as a draw of 49. The restart also empties the record, which keeps
        // DrawBounds below to this case's draws.
        RestartKitWithSeed(SeedGiving({{21, c.spreadRoll}, {98, c.blockRoll < 0 ? -1 : c.blockRoll - 1}}));
        army_test::ClearArmy(EnemyArmy);
        for (EffectInstance& entry : Effects.entries) entry = EffectInstance{};
        for (DamageNumber& entry : DamageNumbers.entries) entry = DamageNumber{};
        BattleSlot& u = EnemyArmy.slots[2];
        // The unit stands off the shot's centre so that effects placed at the shot can be told
        // from those placed at the unit.
        u = Target(ShotX + 10.0, ShotY + 5.0, 100.0, EnemyCountry);
        u.mode = c.mode;
        u.unit.blockRate = c.blockRate;
        u.gauge = 9500;
        // Values other than zero, so that a hit that reset the unit's engagement would be noticed.
        u.engaged = 1;
        u.pinned = 1;
        u.target = 12;
        Projectiles.shots[0] = Shot(ShotX, ShotY, c.base, PlayerCountry);

        Projectiles.CheckHits(EnemyArmy);
        // The block is rolled at rate 0 as well, so the number of draws for a hit does not depend
        // on the unit.
        EXPECT_EQ(DrawBounds(), (std::vector<int>{21, 98}));
        EXPECT_EQ(u.unit.hp, 100.0 - c.want);
        EXPECT_EQ(u.state, SlotFighting);
        EXPECT_EQ(u.gauge, c.gauge);
        EXPECT_EQ(u.engaged, 1);
        EXPECT_EQ(u.pinned, 1);
        EXPECT_EQ(u.target, 12);
        EXPECT_EQ(u.x, ShotX + 10.0);
        EXPECT_EQ(Projectiles.shots[0].active, 0);
        ASSERT_EQ(ActiveEffectKinds(), c.effects);
        EXPECT_EQ(Effects.entries[0].x, ShotX);
        EXPECT_EQ(Effects.entries[0].y, ShotY);
        // Entry 0 is the burst at the shot; the block's label and flash follow it and sit on the
        // unit.
        for (size_t i = 1; i < c.effects.size(); ++i) {
            EXPECT_EQ(Effects.entries[i].x, u.x);
            EXPECT_EQ(Effects.entries[i].y, u.y);
        }
        ASSERT_EQ(ActiveNumbers(), 1);
        EXPECT_EQ(DamageNumbers.entries[0].value, c.want);
        EXPECT_EQ(DamageNumbers.entries[0].x, u.x - 8.0);
        EXPECT_EQ(DamageNumbers.entries[0].y, u.y);
    }
}

TEST_F(ShotTest, AKillSetsDyingAtZeroOrBelow) {
    struct Case {
        double hp;
        int state;
    };
    // 20 at 90 percent: 18.
    const Case cases[] = {{18.0, SlotDying}, {5.0, SlotDying}, {18.5, SlotFighting}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        RestartKitWithSeed(SeedGiving({{21, 0}}));
        EnemyArmy.slots[0] = Target(ShotX, ShotY, c.hp, EnemyCountry);
        Projectiles.shots[0] = Shot(ShotX, ShotY, 20, PlayerCountry);
        Projectiles.CheckHits(EnemyArmy);
        EXPECT_EQ(EnemyArmy.slots[0].unit.hp, c.hp - 18.0);
        EXPECT_EQ(EnemyArmy.slots[0].state, c.state);
    }
}

// Shots are handled in index order and a kill takes effect at once. Shot 0 kills slot 0, whose 5
// hp are below the least damage of 18. Shot 1 then passes it and hits slot 3, 20 away. Shot 2
// overlaps the dying unit but is 40 from slot 3, beyond the reach of 31, and flies on.
TEST_F(ShotTest, LaterShotsOfThePassGoThroughAUnitKilledByAnEarlierOne) {
    EnemyArmy.slots[0] = Target(ShotX, ShotY, 5.0, EnemyCountry);
    EnemyArmy.slots[3] = Target(ShotX + 20.0, ShotY, 100.0, EnemyCountry);
    Projectiles.shots[0] = Shot(ShotX, ShotY, 20, PlayerCountry);
    Projectiles.shots[1] = Shot(ShotX, ShotY, 20, PlayerCountry);
    Projectiles.shots[2] = Shot(ShotX - 20.0, ShotY, 20, PlayerCountry);  // touches only the first
    Projectiles.CheckHits(EnemyArmy);
    EXPECT_EQ(EnemyArmy.slots[0].state, SlotDying);
    EXPECT_LT(EnemyArmy.slots[3].unit.hp, 100.0);
    EXPECT_EQ(Projectiles.shots[0].active, 0);
    EXPECT_EQ(Projectiles.shots[1].active, 0);
    EXPECT_EQ(Projectiles.shots[2].active, 1);
    EXPECT_EQ(ActiveNumbers(), 2);
    EXPECT_EQ(DrawBounds(), (std::vector<int>{21, 98, 21, 98}));
}

}  // namespace
