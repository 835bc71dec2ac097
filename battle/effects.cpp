#include "battle/effects.h"

CEffects Effects;

void CEffects::Clear() {
    for (EffectInstance& entry : entries) entry.active = 0;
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

void CEffects::Init() {}
void CEffects::UpdateDraw() {}
