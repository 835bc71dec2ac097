// The unit list in the bottom panel: the player's living generals, one cell
// each, selected by holding the left button on a cell.
#include "strategy/unit_list.h"

#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/kit.h"
#include "shell/helpers.h"

CUnitList UnitList;
int SelectionPulseAlpha = 0;
unsigned char SelectionPulseRising = 1;

namespace {

constexpr int CellCount = 10;

}  // namespace

void CUnitList::Init() {
    for (int k = 0; k < CellCount; ++k) {
        cells[k].top = 480;
        cells[k].left = 200 + 100 * k;
        cells[k].bottom = 600;
        cells[k].right = 300 + 100 * k;
        cells[k].general = -1;
    }
}

void CUnitList::Draw() {
    SetTextSize(16);
    const int black = MakeColor(0, 0, 0);
    DrawTextFormat(110, 480, black, "名前");
    DrawTextFormat(110, 500, black, "HP/最大");
    DrawTextFormat(110, 520, black, "兵数/最大");
    DrawTextFormat(110, 540, black, "兵種");
    DrawTextFormat(110, 560, black, "隊列");

    // Refill from the player's living generals in table order. The cells past
    // the last one written stay empty: the count changes by at most one a frame.
    int write = 0;
    for (int g = 0; g < UnitCount && write < CellCount; ++g) {
        cells[write].general = -1;
        if (GeneralTable[g].owner == CountryPlayer && GeneralTable[g].hp > 0) {
            cells[write].general = g;
            ++write;
        }
    }

    for (int k = 0; k < CellCount; ++k) {
        const ListCell& cell = cells[k];
        if (!IsLiveGeneral(cell.general)) continue;
        const UnitRecord& unit = GeneralTable[cell.general];
        DrawSelection(cell.general);
        DrawTextFormat(cell.left, cell.top, black, "%s", unit.name);
        DrawTextFormat(cell.left, cell.top + 20, black, "%d/%d", static_cast<int>(unit.hp),
                       static_cast<int>(unit.maxHp));
        DrawTextFormat(cell.left, cell.top + 40, black, "%d/%d", unit.soldiers, unit.maxSoldiers);
        DrawTextFormat(cell.left, cell.top + 80, black, unit.formation == FormationFront ? "前衛" : "後衛");
        if (unit.canAct == 0) {
            SetBlendMode(BlendAlpha, 100);
            DrawRect(cell.left, cell.top, cell.right, cell.bottom, MakeColor(150, 60, 60), 1);
            SetBlendMode(BlendNone, 255);
        }
    }
}

void CUnitList::DrawSelection(int general) {
    if (GetMouseButtons() & MouseRight) SelectedGeneral = -1;
    if (general == SelectedGeneral) {
        if (SelectionPulseRising == 1) {
            SelectionPulseAlpha += 3;
            if (SelectionPulseAlpha > 80) SelectionPulseRising = 0;
        } else {
            SelectionPulseAlpha -= 3;
            if (SelectionPulseAlpha < 20) SelectionPulseRising = 1;
        }
        SetBlendMode(BlendAlpha, SelectionPulseAlpha);
        for (const ListCell& cell : cells) {
            if (cell.general == SelectedGeneral) {
                DrawImageStretched(cell.left, cell.top, cell.right, cell.bottom, Gradations[5], 0);
            }
        }
    }
    SetBlendMode(BlendNone, 255);
}

void CUnitList::HandleInput() {
    if (SelectedGeneral != -1 && !IsLiveGeneral(SelectedGeneral)) SelectedGeneral = -1;
    const int yellow = MakeColor(255, 255, 0);
    for (const ListCell& cell : cells) {
        if (IsMouseIn(cell.left, cell.top, cell.right - 1, cell.bottom)) {
            if (cell.general == -1) continue;
            DrawRect(cell.left, cell.top + 1, cell.right, cell.bottom - 1, yellow, 0);
        }
        // The press rectangle takes the right edge too: on that column the next
        // cell, tested later, wins.
        if (IsPressedIn(cell.left, cell.top, cell.right, cell.bottom) && IsLiveGeneral(cell.general) &&
            GeneralTable[cell.general].canAct == 1) {
            SelectedGeneral = cell.general;
        }
    }
}
