#include "shell/helpers.h"

#include "platform/kit.h"

int Gradations[7];
int MapTiles[120];

namespace {

// The edges of a centred rectangle, in double precision; callers truncate each
// edge on its own, only when an integer is needed.
struct CentredRect {
    double left;
    double top;
    double right;
    double bottom;
};

CentredRect MakeCentredRect(double cx, double cy, int w, int h, double scale) {
    const double halfW = w * scale * 0.5;
    const double halfH = h * scale * 0.5;
    return CentredRect{cx - halfW, cy - halfH, cx + halfW, cy + halfH};
}

// Truncation toward zero: a negative edge goes up (-0.5 gives 0).
int T(double v) { return static_cast<int>(v); }

}  // namespace

void DrawSprites(const Sprite* sprites, int count) {
    SetBlendMode(BlendNone, 255);
    for (int i = 0; i < count; ++i) {
        const Sprite& s = sprites[i];
        DrawImageRotated(s.x, s.y, s.scale, 0.0, s.image, 1, 0);
    }
}

void DrawCenteredFrame(double cx, double cy, int w, int h, double scale, int colour) {
    const CentredRect r = MakeCentredRect(cx, cy, w, h, scale);
    DrawRect(T(r.left), T(r.top + 1), T(r.right), T(r.bottom - 1), colour, 0);
}

void DrawHoverUnderline(double cx, double cy, int w, int h, double scale, int colour) {
    const CentredRect r = MakeCentredRect(cx, cy, w, h, scale);
    if (IsMouseIn(T(r.left), T(r.top), T(r.right), T(r.bottom))) {
        DrawRect(T(r.left + 2), T(r.bottom + 2), T(r.right - 2), T(r.bottom + 4), colour, 1);
    }
}

int LoadImageWithSize(const char* path, int* width, int* height) {
    const int image = LoadImage(path, 0);
    if (image == -1) return -1;
    // A picture whose size cannot be read stays loaded; nothing is released.
    if (GetImageSize(image, width, height) == -1) return -1;
    return image;
}

void LoadGradations() {
    static const char* const paths[7] = {
        "cg//gradation1.JPG", "cg//gradation2.JPG", "cg//gradation3.JPG", "cg//gradation4.JPG",
        "cg//gradation5.JPG", "cg//gradation6.JPG", "cg//gradation7.JPG",
    };
    for (int k = 0; k < 7; ++k) Gradations[k] = LoadImage(paths[k], 0);
}

void LoadMapTiles() { LoadImageTiles("map.png", 120, 15, 8, 32, 32, MapTiles, 0); }

bool IsMouseIn(int left, int top, int right, int bottom) {
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    return left <= x && x <= right && top <= y && y <= bottom;
}

bool IsPressedIn(int left, int top, int right, int bottom) {
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    const int buttons = GetMouseButtons();
    // The button's level, not a click: held over the rectangle counts every frame.
    return (buttons & MouseLeft) != 0 && left <= x && x <= right && top <= y && y <= bottom;
}

bool IsMouseInCentered(double cx, double cy, int w, int h, double scale) {
    const CentredRect r = MakeCentredRect(cx, cy, w, h, scale);
    return IsMouseIn(T(r.left), T(r.top), T(r.right), T(r.bottom));
}

bool CheckCenteredRect(double cx, double cy, int w, int h, double scale, unsigned char mode) {
    const CentredRect r = MakeCentredRect(cx, cy, w, h, scale);
    if (mode == 1) return IsPressedIn(T(r.left), T(r.top), T(r.right), T(r.bottom));
    if (mode == 0) return IsMouseIn(T(r.left), T(r.top), T(r.right), T(r.bottom));
    return false;
}

int RandRange(int low, int high) { return low + RandomUpTo(high - low); }

bool RollPercent(int percent) {
    // One draw on every call, whatever the percent: 1..99.
    const int roll = RandomUpTo(98) + 1;
    return percent >= roll;
}

bool CanAfford(int money, int cost) { return money >= cost; }
