// The unit list in the bottom panel: the player's living generals.
#pragma once

struct ListCell {
    int top;
    int left;
    int bottom;
    int right;
    int general;
};

class CUnitList {
public:
    ListCell cells[10];

    void Init();
    void Draw();
    void DrawSelection(int general);
    void HandleInput();
};

extern CUnitList UnitList;
extern int SelectionPulseAlpha;            // 0 at program start
extern unsigned char SelectionPulseRising; // 1 at program start
