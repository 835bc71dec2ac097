// Drawing, input, random and money helpers that every screen shares.
#pragma once

// One picture placed on the screen, drawn centred.
struct Sprite {
    int image;
    int x;
    int y;
    double scale;
};

extern int Gradations[7];   // "cg//gradation1.JPG" .. "cg//gradation7.JPG"
extern int MapTiles[120];   // the tiles of "map.png"; never drawn

void DrawSprites(const Sprite* sprites, int count);
void DrawCenteredFrame(double cx, double cy, int w, int h, double scale, int colour);
void DrawHoverUnderline(double cx, double cy, int w, int h, double scale, int colour);

int LoadImageWithSize(const char* path, int* width, int* height);
void LoadGradations();
void LoadMapTiles();

bool IsMouseIn(int left, int top, int right, int bottom);
bool IsPressedIn(int left, int top, int right, int bottom);
bool IsMouseInCentered(double cx, double cy, int w, int h, double scale);
bool CheckCenteredRect(double cx, double cy, int w, int h, double scale, unsigned char mode);

int RandRange(int low, int high);
bool RollPercent(int percent);
bool CanAfford(int money, int cost);
