// Shared set-up of the shot tests: both armies and the pools emptied, the shot
// kinds filled, and builders for hand-made shots and targets.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "battle/projectiles.h"
#include "platform/random.h"
#include "tests/battle/army_test_util.h"

namespace shot_test {

constexpr int PlayerCountry = 1;
constexpr int EnemyCountry = 4;

inline void EmptyShots() {
    for (Projectile& shot : Projectiles.shots) shot = Projectile{};
    for (ProjectileKind& kind : Projectiles.kinds) kind = ProjectileKind{};
}

// An active shot of the given kind, at rest, with its full life.
inline Projectile Shot(double x, double y, int damage, int owner, int kind = ShotLaser) {
    Projectile shot{};
    shot.kind = kind;
    shot.damage = damage;
    shot.x = x;
    shot.y = y;
    shot.life = 100;
    shot.active = 1;
    shot.owner = owner;
    return shot;
}

// A live unit of a country with a hitbox of width x height at scale.
inline BattleSlot Target(double x, double y, double hp, int owner, int width = 30, int height = 40,
                         double scale = 1.0) {
    BattleSlot slot = army_test::Unit(x, y, hp);
    slot.unit.owner = owner;
    slot.unit.width = width;
    slot.unit.height = height;
    slot.unit.scale = scale;
    return slot;
}

// The first seed whose first draws, RandomUpTo(bound) in turn, give the values
// (a value below 0 takes any), found on the kit's own generator.
inline uint32_t SeedGiving(const std::vector<std::pair<int, int>>& draws) {
    for (uint32_t seed = 1;; ++seed) {
        KitRandom random(seed);
        bool fits = true;
        for (const auto& [bound, value] : draws) {
            // The kit draws nothing for a bound of 0.
            const int got = bound <= 0 ? 0 : static_cast<int>(random.UpTo(static_cast<uint32_t>(bound)));
            if (value >= 0 && got != value) fits = false;
        }
        if (fits) return seed;
    }
}

// The kit takes its seed when it starts.
inline void RestartKitWithSeed(uint32_t seed) {
    KitEnd();
    headless::SetSeed(seed);
    ASSERT_EQ(KitInit(), 0);
    headless::ClearRecord();
}

class ShotTest : public army_test::ArmyTest {
protected:
    void SetUp() override {
        army_test::ArmyTest::SetUp();
        EmptyShots();
        Projectiles.Init();
        headless::ClearRecord();
    }
};

}  // namespace shot_test
