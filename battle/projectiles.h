// The one pool of shots that both armies fire.
#pragma once

class CArmy;

// Indexes CProjectiles::kinds, so it has to match the order of KindRows.
enum ProjectileKindId { ShotBall = 0, ShotFire = 1, ShotLaser = 2, ShotWeapon = 3 };

struct Projectile {
    int kind;
    int damage;
    double angle;
    double x;
    double y;
    double vx;
    double vy;
    // Frames left; a laser's 100 at 20 pixels each carry it 2000 pixels.
    int life;
    unsigned char active;
    // The shooter's country; CheckHits compares it so that shots pass through their own side.
    int owner;
};

struct ProjectileKind {
    int width;
    int height;
    int image;
    double speed;
    double spin;
    // Hundredths of a radian: 40 turns a shot by up to 0.4 either way.
    int spread;
};

constexpr int ProjectilePoolSize = 200;

class CProjectiles {
public:
    Projectile shots[ProjectilePoolSize];
    ProjectileKind kinds[10];

    CProjectiles() {}
    ~CProjectiles() {}
    void Clear();
    void Init();
    void Fire(CArmy& own, int slot, CArmy& opposing);
    void AddSpread(double& angle, int spread);
    void Move();
    void Draw();
    void CheckHits(CArmy& target);
};

extern CProjectiles Projectiles;
