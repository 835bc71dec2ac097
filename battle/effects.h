// The pool of battle effects.
#pragma once

// The values index both KindTable and CEffects::kinds, so a new kind needs its row at the same
// place.
enum EffectKindId {
    EffectBurst = 0,
    EffectBlockFlash = 1,
    EffectLevelUp = 2,
    EffectHit = 3,
    EffectGaugeFull = 4,
    EffectSpecialOn = 5,
    EffectBlockLabel = 6,
    EffectPillar = 7,
};

struct EffectInstance {
    unsigned char active;
    int kind;
    double x;
    double y;
    int frame;
    // Frames the present image has been shown; back to 0 when the image changes.
    int timer;
    int alpha;
    double scale;
};

struct EffectKind {
    int imageCount;
    int framesPerImage;
    double dx;
    double dy;
    // Lowers alpha by 5 a frame; additive kinds are drawn at 255 regardless.
    unsigned char fade;
    // Indexed by frame, so imageCount must not exceed 20.
    int images[20];
    unsigned char additive;
    double startScale;
    double scaleChange;
};

constexpr int EffectPoolSize = 200;

class CEffects {
public:
    EffectInstance entries[EffectPoolSize];
    EffectKind kinds[8];

    CEffects() {}
    ~CEffects() {}
    void Clear();
    void Init();
    void Spawn(double x, double y, int kind);
    void UpdateDraw();
};

extern CEffects Effects;
