#include "battle/effects.h"

#include "platform/kit.h"

CEffects Effects;

namespace {

struct KindStart {
    int imageCount;
    int framesPerImage;
    double dy;
    unsigned char fade;
    unsigned char additive;
    double startScale;
    double scaleChange;
};

// By kind id. A fading kind is gone from sight after 51 frames but keeps its
// entry for its full time.
const KindStart KindTable[8] = {
    {14, 1, 0.0, 0, 1, 1.0, 0.0},        // EffectBurst
    {14, 1, 0.0, 0, 1, 1.0, 0.0},        // EffectBlockFlash
    {1, 100, -1.0, 0, 0, 1.0, 0.0},      // EffectLevelUp
    {8, 1, 0.0, 0, 0, 0.65, 0.0},        // EffectHit
    {1, 150, 0.0, 1, 0, 0.0, 0.03},      // EffectGaugeFull
    {1, 150, 0.0, 1, 0, 2.0, -0.045},    // EffectSpecialOn
    {1, 120, -0.7, 1, 0, 0.6, 0.0},      // EffectBlockLabel
    {8, 1, 0.0, 0, 1, 1.0, 0.0},         // EffectPillar
};

}  // namespace

void CEffects::Clear() {
    for (EffectInstance& entry : entries) entry.active = 0;
}

void CEffects::Init() {
    for (int k = 0; k < 8; ++k) {
        const KindStart& start = KindTable[k];
        EffectKind& kind = kinds[k];
        kind.imageCount = start.imageCount;
        kind.framesPerImage = start.framesPerImage;
        kind.dx = 0.0;
        kind.dy = start.dy;
        kind.fade = start.fade;
        for (int& image : kind.images) image = 0;
        kind.additive = start.additive;
        kind.startScale = start.startScale;
        kind.scaleChange = start.scaleChange;
    }
    // The first three sheets take the colour key the battle set-up left: black.
    LoadImageTiles("cg//effect2.bmp", 14, 8, 2, 96, 96, kinds[EffectBurst].images, 0);
    LoadImageTiles("cg//effect3.bmp", 14, 8, 2, 96, 96, kinds[EffectBlockFlash].images, 0);
    LoadImageTiles("cg//LEVELUP.bmp", 1, 1, 1, 144, 30, kinds[EffectLevelUp].images, 0);
    SetTransparentColor(72, 72, 72);
    LoadImageTiles("cg//efe1.bmp", 8, 8, 1, 96, 96, kinds[EffectHit].images, 0);
    SetTransparentColor(0, 0, 0);
    LoadImageTiles("cg//effect4.bmp", 1, 1, 1, 256, 256, kinds[EffectGaugeFull].images, 0);
    LoadImageTiles("cg//effect4.bmp", 1, 1, 1, 256, 256, kinds[EffectSpecialOn].images, 0);
    LoadImageTiles("cg//BLOCK.bmp", 1, 1, 1, 143, 46, kinds[EffectBlockLabel].images, 0);
    SetTransparentColor(255, 255, 255);
    LoadImageTiles("cg//efe_than.bmp", 8, 8, 1, 64, 240, kinds[EffectPillar].images, 0);
}

// Takes the first free entry; a full pool drops the effect.
void CEffects::Spawn(double x, double y, int kind) {
    if (kind < 0 || kind >= 8) return;
    for (EffectInstance& entry : entries) {
        if (entry.active) continue;
        entry.active = 1;
        entry.kind = kind;
        entry.x = x;
        entry.y = y;
        entry.alpha = 255;
        entry.frame = 0;
        entry.timer = 0;
        entry.scale = kinds[kind].startScale;
        return;
    }
}

// Draws before it moves, so the first drawing shows the spawn values; an entry
// is freed in the frame that shows its last image for the last time.
void CEffects::UpdateDraw() {
    for (EffectInstance& entry : entries) {
        if (!entry.active) continue;
        const EffectKind& kind = kinds[entry.kind];
        entry.timer = entry.timer + 1;
        if (kind.additive) {
            SetBlendMode(BlendAdd, 255);
        } else {
            SetBlendMode(BlendAlpha, entry.alpha);
        }
        DrawImageRotated(static_cast<int>(entry.x), static_cast<int>(entry.y), entry.scale, 0.0,
                         kind.images[entry.frame], 1, 0);
        entry.x = entry.x + kind.dx;
        entry.y = entry.y + kind.dy;
        entry.scale = entry.scale + kind.scaleChange;
        if (kind.fade) entry.alpha = entry.alpha - 5;
        if (entry.timer >= kind.framesPerImage) {
            entry.frame = entry.frame + 1;
            entry.timer = 0;
        }
        if (entry.frame >= kind.imageCount) entry.active = 0;
    }
    SetBlendMode(BlendNone, 255);
}
