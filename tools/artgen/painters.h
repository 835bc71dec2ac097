// The painters: each makes one picture of the table at its size. Transparent
// pixels become the picture's colour key when it is written.
#pragma once

#include "asset_table.h"
#include "canvas.h"

namespace artgen {

// Title and end scenes, shared backgrounds and bars.
Canvas PaintTitle(const Asset& a);
Canvas PaintGameOver(const Asset& a);
Canvas PaintGameClear(const Asset& a);
Canvas PaintGradation(const Asset& a);
Canvas PaintFrameBar(const Asset& a);
Canvas PaintBar(const Asset& a);
Canvas PaintTurnLabel(const Asset& a);

// Command buttons, HUD labels and digits.
Canvas PaintButton(const Asset& a);
Canvas PaintDigits(const Asset& a);
Canvas PaintWordLabel(const Asset& a);

// Units and monsters.
Canvas PaintUnitSheet(const Asset& a);
Canvas PaintMonster(const Asset& a);

// Maps and places.
Canvas PaintStrategyMap(const Asset& a);
Canvas PaintMapTiles(const Asset& a);
Canvas PaintGoal(const Asset& a);
Canvas PaintBattlefield(const Asset& a);

// Battle effects, shots and the sun.
Canvas PaintEffectSheet(const Asset& a);
Canvas PaintShot(const Asset& a);
Canvas PaintSun(const Asset& a);

// The file name of a path in the run folder, without its folder.
const char* BaseName(const char* file);

}  // namespace artgen
