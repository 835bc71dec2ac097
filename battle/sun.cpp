// The sun that crosses the top of the battle screen from right to left: the
// battle's time limit.
#include "battle/battle.h"
#include "platform/kit.h"

void CSun::Load() {
    SetTransparentColor(255, 255, 255);
    image = LoadImage("cg//sun.bmp", 0);
}

void CSun::Init() {
    x = 800.0;
    y = 32.0;
    dx = -0.3;
}

void CSun::Update() { Move(); }

void CSun::Move() { x += dx; }

bool CSun::IsTimeUp() const { return x <= -32.0; }

void CSun::Draw() {
    DrawImageRotated(static_cast<int>(x), static_cast<int>(y), 2.0, 0.0, image, 1, 0);
}
