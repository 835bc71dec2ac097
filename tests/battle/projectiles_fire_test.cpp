// Loading the shot kinds, firing, the spread, the flight and the drawing.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/battle/projectiles_test_util.h"

using army_test::DrawBounds;
using army_test::DrawResults;
using shot_test::EnemyCountry;
using shot_test::PlayerCountry;
using shot_test::RestartKitWithSeed;
using shot_test::SeedGiving;
using shot_test::Shot;
using shot_test::ShotTest;
using shot_test::Target;

namespace {

// Checks a shot from loading to drawing: Init fills the kinds, Fire turns a shooter's slot and its
// target into an entry of the global Projectiles pool, Move flies and ends the entries, and Draw
// puts them on the screen. Fire draws two random numbers, a size and a direction, and the tests
// read them back from the headless record to work out the exact angle. A successful Fire also
// clears the shooter's gauge and engagement, so the test that fires many times sets the shooter up
// anew each round.
constexpr int Shooter = 4;
constexpr int Aimed = 7;

// A ranged unit of the player's army with a full gauge, waiting on its target.
BattleSlot& PlaceShooter(double x, double y, double attack) {
    BattleSlot& s = PlayerArmy.slots[Shooter];
    // This replaces the whole slot, so it must come before the fields that make the unit a ranged
    // attacker.
    s = Target(x, y, 50.0, PlayerCountry);
    s.unit.attack = attack;
    s.unit.attackKind = AttackRanged;
    s.gauge = GaugeToAct;
    s.engaged = 1;
    s.target = Aimed;
    s.mode = ModeGuard;
    return s;
}

// The angle that AddSpread makes of base from the two draws it recorded.
double Spread(double base, const std::vector<int>& draws) {
    // The first draw is the size in hundredths of a radian and the second the direction: {17, 2}
    // takes 0.17 off the base. The caller checks that both draws exist.
    return draws[1] == 0 ? base + draws[0] / 100.0 : base - draws[0] / 100.0;
}

class ShotRunDirTest : public RunDirGameTest {};

TEST_F(ShotRunDirTest, InitFillsFourKindsAndLoadsTheirImagesInOrderWithTheKeyInForce) {
    shot_test::EmptyShots();
    headless::ClearRecord();
    Projectiles.Init();
    const auto loads = shell_test::Named("LoadImage");
    ASSERT_EQ(loads.size(), 4u);
    // Init sets no transparent colour itself, so the images load under whatever key its caller
    // left in force.
    EXPECT_TRUE(shell_test::Named("SetTransparentColor").empty());
    struct Row {
        const char* path;
        int width, height;
        double speed, spin;
        int spread;
    };
    const Row rows[] = {
        {"cg//tama1.bmp", 20, 20, 12.0, 0.0, 0},
        {"cg//fire.bmp", 32, 32, 14.0, 0.0, 0},
        {"cg//lazer.bmp", 32, 64, 20.0, 0.0, 40},
        {"cg//weapon.bmp", 16, 64, 14.0, 0.3, 0},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].path);
        const ProjectileKind& k = Projectiles.kinds[i];
        EXPECT_EQ(loads[i].text, rows[i].path);
        EXPECT_EQ(loads[i].args, std::vector<double>{0.0});
        EXPECT_GE(loads[i].result, 0);
        EXPECT_EQ(k.image, loads[i].result);
        EXPECT_EQ(k.width, rows[i].width);
        EXPECT_EQ(k.height, rows[i].height);
        EXPECT_EQ(k.speed, rows[i].speed);
        EXPECT_EQ(k.spin, rows[i].spin);
        EXPECT_EQ(k.spread, rows[i].spread);
    }
    for (int i = 4; i < 10; ++i) {
        EXPECT_EQ(Projectiles.kinds[i].image, 0);
        EXPECT_EQ(Projectiles.kinds[i].width, 0);
        EXPECT_EQ(Projectiles.kinds[i].speed, 0.0);
    }
}

TEST_F(ShotTest, ClearFreesEveryShot) {
    for (Projectile& shot : Projectiles.shots) shot = Shot(10.0, 20.0, 5, PlayerCountry);
    Projectiles.Clear();
    for (const Projectile& shot : Projectiles.shots) EXPECT_EQ(shot.active, 0);
}

TEST_F(ShotTest, FireAimsALaserAtTheTargetsPresentPlaceAndFreesTheShooter) {
    struct Case {
        const char* what;
        double sx, sy;
        double tx, ty;
        int targetState;
        double attack;
        int damage;
    };
    // Damage is the attack cut toward zero, so 37.9 gives 37, 0.99 gives 0 and -2.5 gives -2. With
    // the target on the shooter atan2(0, 0) is 0, and the angle is the spread alone.
    const Case cases[] = {
        {"target to the right", 100.0, 300.0, 700.0, 300.0, SlotFighting, 20.0, 20},
        {"target up and to the left", 650.5, 420.25, 120.0, 80.0, SlotFighting, 37.9, 37},
        {"target straight below", 300.0, 100.0, 300.0, 500.0, SlotFighting, 0.99, 0},
        {"a dying target is still aimed at", 500.0, 200.0, 90.0, 260.0, SlotDying, 55.5, 55},
        {"a freed slot's place is still aimed at", 500.0, 200.0, 510.0, 190.0, SlotFree, -2.5, -2},
        {"target on the shooter", 222.0, 333.0, 222.0, 333.0, SlotFighting, 8.0, 8},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A few seeds so that both ways of the spread are met.
        RestartKitWithSeed(seed++);
        shot_test::EmptyShots();
        Projectiles.Init();
        headless::ClearRecord();
        BattleSlot& s = PlaceShooter(c.sx, c.sy, c.attack);
        BattleSlot& t = EnemyArmy.slots[Aimed];
        t = Target(c.tx, c.ty, c.targetState == SlotFighting ? 40.0 : 0.0, EnemyCountry);
        t.state = c.targetState;
        const BattleSlot targetBefore = t;

        Projectiles.Fire(PlayerArmy, Shooter, EnemyArmy);

        const Projectile& shot = Projectiles.shots[0];
        EXPECT_EQ(shot.active, 1);
        EXPECT_EQ(shot.kind, ShotLaser);
        EXPECT_EQ(shot.damage, c.damage);
        EXPECT_EQ(shot.life, 100);
        EXPECT_EQ(shot.owner, PlayerCountry);
        EXPECT_EQ(shot.x, c.sx);
        EXPECT_EQ(shot.y, c.sy);
        // The size is drawn before the direction, and Spread relies on that order. The check has
        // to be fatal because Spread indexes both results.
        ASSERT_EQ(DrawBounds(), (std::vector<int>{40, 2}));
        const std::vector<int> draws = DrawResults();
        EXPECT_EQ(shot.angle, Spread(std::atan2(c.ty - c.sy, c.tx - c.sx), draws));
        // The velocity comes from the angle after the spread, so the shot flies the way it points.
        EXPECT_EQ(shot.vx, std::cos(shot.angle) * 20.0);
        EXPECT_EQ(shot.vy, std::sin(shot.angle) * 20.0);
        // Firing uses up the gauge and ends the engagement, but the slot keeps its target and
        // mode.
        EXPECT_EQ(s.gauge, 0);
        EXPECT_EQ(s.engaged, 0);
        EXPECT_EQ(s.target, Aimed);
        EXPECT_EQ(s.mode, ModeGuard);
        EXPECT_EQ(std::memcmp(&t, &targetBefore, sizeof t), 0);
        for (int i = 1; i < ProjectilePoolSize; ++i) EXPECT_EQ(Projectiles.shots[i].active, 0);
    }
}

// Over many shots the aim strays at most 0.40 rad, in steps of 0.01, both ways.
TEST_F(ShotTest, FiredAnglesStayWithinTheLaserSpread) {
    const double base = std::atan2(-150.0, 400.0);
    int added = 0, taken = 0;
    for (int n = 0; n < 300; ++n) {
        // Without this each round would fill a further entry, and the check of entry 0 would see
        // the first shot again.
        Projectiles.Clear();
        PlaceShooter(200.0, 400.0, 10.0);
        EnemyArmy.slots[Aimed] = Target(600.0, 250.0, 40.0, EnemyCountry);
        Projectiles.Fire(PlayerArmy, Shooter, EnemyArmy);
        const double off = Projectiles.shots[0].angle - base;
        EXPECT_LE(std::fabs(off), 0.40 + 1e-12);
        EXPECT_NEAR(off * 100.0, std::round(off * 100.0), 1e-9);
        if (off > 1e-12) ++added;
        if (off < -1e-12) ++taken;
    }
    // One time in three up, two in three down.
    EXPECT_GT(added, 60);
    // The size is 0 in about one draw out of 41, so some 98 shots of 300 go up and 195 down. The
    // limits leave wide room for chance: with 98 up, more than 116 down is enough.
    EXPECT_GT(taken, 2 * added - 80);
}

TEST_F(ShotTest, FireTakesTheFirstFreeShot) {
    for (int i : {0, 1, 3}) Projectiles.shots[i] = Shot(1.0, 2.0, 3, EnemyCountry);
    const Projectile third = Projectiles.shots[3];
    PlaceShooter(100.0, 100.0, 12.0);
    EnemyArmy.slots[Aimed] = Target(300.0, 100.0, 40.0, EnemyCountry);
    Projectiles.Fire(PlayerArmy, Shooter, EnemyArmy);
    EXPECT_EQ(Projectiles.shots[2].active, 1);
    EXPECT_EQ(Projectiles.shots[2].damage, 12);
    EXPECT_EQ(std::memcmp(&Projectiles.shots[3], &third, sizeof third), 0);
    EXPECT_EQ(Projectiles.shots[0].damage, 3);
    EXPECT_EQ(Projectiles.shots[4].active, 0);
}

TEST_F(ShotTest, AFullPoolFiresNothingAndTheShooterWaitsUntilAShotIsFree) {
    for (int i = 0; i < ProjectilePoolSize; ++i) Projectiles.shots[i] = Shot(i, 2.0 * i, 7, EnemyCountry);
    Projectile before[ProjectilePoolSize];
    std::memcpy(before, Projectiles.shots, sizeof before);
    BattleSlot& s = PlaceShooter(100.0, 100.0, 12.0);
    EnemyArmy.slots[Aimed] = Target(300.0, 100.0, 40.0, EnemyCountry);

    Projectiles.Fire(PlayerArmy, Shooter, EnemyArmy);
    EXPECT_EQ(std::memcmp(before, Projectiles.shots, sizeof before), 0);
    EXPECT_EQ(s.gauge, GaugeToAct);
    EXPECT_EQ(s.engaged, 1);
    // With no free entry Fire stops before it draws, so a dropped shot doesn't shift the random
    // sequence for what follows.
    EXPECT_TRUE(DrawBounds().empty());

    Projectiles.shots[150].active = 0;
    Projectiles.Fire(PlayerArmy, Shooter, EnemyArmy);
    EXPECT_EQ(Projectiles.shots[150].active, 1);
    EXPECT_EQ(Projectiles.shots[150].damage, 12);
    EXPECT_EQ(Projectiles.shots[150].x, 100.0);
    EXPECT_EQ(s.gauge, 0);
    EXPECT_EQ(s.engaged, 0);
}

// A slot's target outside the army is not aimed at: nothing is fired.
TEST_F(ShotTest, FireWithATargetOutsideTheArmyDoesNothing) {
    for (int target : {-1, ArmySlots}) {
        SCOPED_TRACE(target);
        BattleSlot& s = PlaceShooter(100.0, 100.0, 12.0);
        s.target = target;
        Projectiles.Fire(PlayerArmy, Shooter, EnemyArmy);
        EXPECT_EQ(Projectiles.shots[0].active, 0);
        EXPECT_EQ(s.gauge, GaugeToAct);
        EXPECT_EQ(s.engaged, 1);
        EXPECT_TRUE(DrawBounds().empty());
    }
}

TEST_F(ShotTest, AddSpreadAddsForAZeroAndSubtractsOtherwise) {
    struct Case {
        int spread;
        int r, s;
        double want;  // the change of the angle
    };
    // Both bounds are inclusive: a spread of 40 can draw 40, and the direction can be 0, 1 or 2.
    // Only 0 adds, so subtraction is twice as likely.
    const Case cases[] = {
        {40, 40, 0, 40 / 100.0},  {40, 40, 1, -40 / 100.0}, {40, 40, 2, -40 / 100.0},
        {40, 17, 2, -17 / 100.0}, {40, 0, 0, 0.0},          {5, 3, 0, 3 / 100.0},
        {0, 0, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.spread) + " " + std::to_string(c.r) + " " + std::to_string(c.s));
        RestartKitWithSeed(SeedGiving({{c.spread, c.r}, {2, c.s}}));
        double angle = 1.25;
        Projectiles.AddSpread(angle, c.spread);
        // Both draws are made even when the spread is 0, so the random sequence advances by two
        // either way.
        EXPECT_EQ(DrawBounds(), (std::vector<int>{c.spread, 2}));
        EXPECT_EQ(DrawResults(), (std::vector<int>{c.r, c.s}));
        EXPECT_EQ(angle, 1.25 + c.want);
    }
}

TEST_F(ShotTest, MoveFliesSpinsAndEndsEveryActiveShot) {
    struct Case {
        const char* what;
        int kind;
        int life;
        unsigned char active;
        double wantAngle;
        int wantLife;
        unsigned char wantActive;
    };
    // Life drops by one on each move and the shot ends at 0 or below: 1 becomes 0 and frees it,
    // and -3 becomes -4 and frees it as well.
    const Case cases[] = {
        {"laser: no spin", ShotLaser, 100, 1, 0.5, 99, 1},
        {"weapon spins 0.3", ShotWeapon, 100, 1, 0.5 + 0.3, 99, 1},
        {"two frames left", ShotLaser, 2, 1, 0.5, 1, 1},
        {"the last frame", ShotLaser, 1, 1, 0.5, 0, 0},
        {"past its life", ShotFire, -3, 1, 0.5, -4, 0},
    };
    for (int i = 0; i < 5; ++i) {
        // The shots sit at the even entries with free ones between, so Move must go on past a free
        // entry.
        Projectile& p = Projectiles.shots[2 * i];
        p = Shot(100.0 + i, 200.0, 10, PlayerCountry, cases[i].kind);
        p.vx = 3.5;
        p.vy = -1.25;
        p.angle = 0.5;
        p.life = cases[i].life;
    }
    // A free shot stays where it is.
    Projectile& idle = Projectiles.shots[1];
    idle = Shot(50.0, 60.0, 10, PlayerCountry);
    idle.active = 0;
    idle.vx = 9.0;
    idle.life = 5;

    Projectiles.Move();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].what);
        const Projectile& p = Projectiles.shots[2 * i];
        // A shot that ends in this move is moved all the same, so its last position is one step
        // further.
        EXPECT_EQ(p.x, 100.0 + i + 3.5);
        EXPECT_EQ(p.y, 200.0 - 1.25);
        EXPECT_EQ(p.angle, cases[i].wantAngle);
        EXPECT_EQ(p.life, cases[i].wantLife);
        EXPECT_EQ(p.active, cases[i].wantActive);
    }
    EXPECT_EQ(idle.x, 50.0);
    EXPECT_EQ(idle.life, 5);
}

// Fired, then moved in the same frame: first seen 20 px out, gone at the 100th move.
TEST_F(ShotTest, AFiredShotIsFirstSeenTwentyPixelsOutAndEndsAtItsHundredthMove) {
    PlaceShooter(400.0, 300.0, 10.0);
    EnemyArmy.slots[Aimed] = Target(100.0, 500.0, 40.0, EnemyCountry);
    Projectiles.Fire(PlayerArmy, Shooter, EnemyArmy);
    const Projectile& p = Projectiles.shots[0];
    Projectiles.Move();
    // The spread changes only the direction, so the distance is one step of speed 20 whatever the
    // draws gave.
    EXPECT_NEAR(std::hypot(p.x - 400.0, p.y - 300.0), 20.0, 1e-9);
    // Move 99 leaves life at 100 - 99 = 1 and the shot 99 * 20 = 1980 pixels out, as a laser flies
    // straight at constant speed. The looser tolerance below allows for rounding over many
    // additions.
    for (int n = 2; n <= 99; ++n) Projectiles.Move();
    EXPECT_EQ(p.active, 1);
    EXPECT_EQ(p.life, 1);
    EXPECT_NEAR(std::hypot(p.x - 400.0, p.y - 300.0), 1980.0, 1e-6);
    Projectiles.Move();
    EXPECT_EQ(p.active, 0);
}

TEST_F(ShotTest, DrawDrawsEveryActiveShotTurnedByTheAnglePlus157) {
    Projectiles.kinds[ShotLaser].image = 5;
    Projectiles.kinds[ShotWeapon].image = 9;
    struct Case {
        int index;
        int kind;
        double x, y, angle;
        std::vector<double> args;
    };
    // Positions are cut toward zero, so -3.7 gives -3 and -0.5 gives 0. The added 1.57 is about a
    // quarter turn between the direction of flight and the angle of the image.
    const Case cases[] = {
        {1, ShotLaser, 12.9, 300.99, 0.0, {12, 300, 1.0, 0.0 + 1.57, 5, 1, 0}},
        {4, ShotWeapon, -3.7, -0.5, -2.25, {-3, 0, 1.0, -2.25 + 1.57, 9, 1, 0}},
        {199, ShotLaser, 799.5, 1.0, 3.14159, {799, 1, 1.0, 3.14159 + 1.57, 5, 1, 0}},
    };
    for (const Case& c : cases) {
        Projectiles.shots[c.index] = Shot(c.x, c.y, 10, PlayerCountry, c.kind);
        Projectiles.shots[c.index].angle = c.angle;
    }
    // A free entry between the shots at 1 and 4 must be skipped without ending the loop.
    Projectiles.shots[2] = Shot(100.0, 100.0, 10, PlayerCountry);
    Projectiles.shots[2].active = 0;

    Projectiles.Draw();
    const auto& record = headless::Record();
    // One blend call and three draws: the mode is set once for all shots, which are drawn in index
    // order.
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(record[0].op, "SetBlendMode");
    EXPECT_EQ(record[0].args, (std::vector<double>{1, 255}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].index);
        EXPECT_EQ(record[i + 1].op, "DrawImageRotated");
        EXPECT_EQ(record[i + 1].args, cases[i].args);
    }
}

TEST_F(ShotTest, DrawWithNoShotSetsTheBlendOnly) {
    // Even with an empty pool Draw changes the blend mode, so code drawing after it can't count on
    // an earlier one.
    Projectiles.Draw();
    EXPECT_EQ(shell_test::Ops(), (std::vector<std::string>{"SetBlendMode"}));
}

}  // namespace
