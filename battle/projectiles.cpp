#include "battle/projectiles.h"

#include <cmath>

#include "battle/army.h"
#include "battle/damage_numbers.h"
#include "battle/effects.h"
#include "campaign/countries.h"
#include "platform/kit.h"
#include "shell/helpers.h"

CProjectiles Projectiles;

namespace {

// Every shot fired is a laser; Fire aims with these even before Init has run.
constexpr int LaserSpread = 40;
constexpr double LaserSpeed = 20.0;
constexpr int ShotLife = 100;
constexpr int BlockGauge = 833;
constexpr double DrawTurn = 1.57;   // the art points up; 1.57, not pi/2

struct KindRow {
    const char* path;
    int width;
    int height;
    double speed;
    double spin;
    int spread;
};

constexpr KindRow KindRows[] = {
    {"cg//tama1.bmp", 20, 20, 12.0, 0.0, 0},
    {"cg//fire.bmp", 32, 32, 14.0, 0.0, 0},
    {"cg//lazer.bmp", 32, 64, LaserSpeed, 0.0, LaserSpread},
    {"cg//weapon.bmp", 16, 64, 14.0, 0.3, 0},
};

}  // namespace

void CProjectiles::Clear() {
    for (Projectile& shot : shots) shot.active = 0;
}

// The images take the colour key already in force.
void CProjectiles::Init() {
    int i = 0;
    for (const KindRow& row : KindRows) {
        ProjectileKind& kind = kinds[i++];
        kind.width = row.width;
        kind.height = row.height;
        kind.image = LoadImage(row.path, 0);
        kind.speed = row.speed;
        kind.spin = row.spin;
        kind.spread = row.spread;
    }
}

// A full pool fires nothing: the shooter keeps its gauge and tries again next frame.
void CProjectiles::Fire(CArmy& own, int slot, CArmy& opposing) {
    if (slot < 0 || slot >= ArmySlots) return;
    BattleSlot& s = own.slots[slot];
    if (s.target < 0 || s.target >= ArmySlots) return;
    const BattleSlot& t = opposing.slots[s.target];
    for (Projectile& shot : shots) {
        if (shot.active) continue;
        shot.active = 1;
        shot.kind = ShotLaser;
        shot.damage = static_cast<int>(s.unit.attack);
        shot.life = ShotLife;
        shot.owner = s.unit.owner;
        s.gauge = 0;
        s.engaged = 0;
        shot.x = s.x;
        shot.y = s.y;
        // Aimed at where the target stands now, dead or alive.
        shot.angle = std::atan2(t.y - shot.y, t.x - shot.x);
        AddSpread(shot.angle, LaserSpread);
        shot.vx = std::cos(shot.angle) * LaserSpeed;
        shot.vy = std::sin(shot.angle) * LaserSpeed;
        return;
    }
}

// Turned one way for a 0 out of 0..2, the other way otherwise.
void CProjectiles::AddSpread(double& angle, int spread) {
    const int r = RandomUpTo(spread);
    const int s = RandomUpTo(2);
    if (s == 0) {
        angle += r / 100.0;
    } else {
        angle -= r / 100.0;
    }
}

void CProjectiles::Move() {
    for (Projectile& shot : shots) {
        if (!shot.active) continue;
        shot.x += shot.vx;
        shot.y += shot.vy;
        shot.angle += kinds[shot.kind].spin;
        shot.life -= 1;
        if (shot.life <= 0) shot.active = 0;
    }
}

void CProjectiles::Draw() {
    SetBlendMode(BlendAlpha, 255);
    for (const Projectile& shot : shots) {
        if (!shot.active) continue;
        DrawImageRotated(static_cast<int>(shot.x), static_cast<int>(shot.y), 1.0, shot.angle + DrawTurn,
                         kinds[shot.kind].image, 1, 0);
    }
}

// The hitbox never turns with the shot. A shot hits the first live unit of
// another country that it overlaps, lowest slot first, and ends there.
void CProjectiles::CheckHits(CArmy& target) {
    for (Projectile& shot : shots) {
        if (!shot.active) continue;
        const ProjectileKind& kind = kinds[shot.kind];
        const int pw = kind.width / 2;
        const int ph = kind.height / 2;
        for (BattleSlot& u : target.slots) {
            if (u.unit.owner == shot.owner || u.unit.hp <= 0) continue;
            const double hx = (u.unit.width / 2) * u.unit.scale;
            const double hy = (u.unit.height / 2) * u.unit.scale;
            if (!(shot.x + pw > u.x - hx && shot.x - pw < u.x + hx && shot.y + ph > u.y - hy &&
                  shot.y - ph < u.y + hy)) {
                continue;
            }
            // The spread comes before guard and block, unlike a melee blow.
            int d = ((90 + RandomUpTo(21)) * shot.damage) / 100;
            Effects.Spawn(shot.x, shot.y, EffectBurst);
            if (u.mode == ModeGuard) d = d / 2;
            if (RollPercent(u.unit.blockRate)) {
                d = d / 5;
                Effects.Spawn(u.x, u.y, EffectBlockLabel);
                Effects.Spawn(u.x, u.y, EffectBlockFlash);
                u.gauge += BlockGauge;
            }
            DamageNumbers.Spawn(u.x - 8.0, u.y, d);
            u.unit.hp -= d;
            if (u.unit.hp <= 0) u.state = SlotDying;
            shot.active = 0;
            break;
        }
    }
}
