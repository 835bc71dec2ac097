/*
 * Builds the two fixed tables of generals and soldier types from constant start rows and gives the
 * used records their sprites. Each init function first runs FillTable, which resets every field
 * and zeroes the image handles, and then LoadSprites, which stores the new handles; in the other
 * order the handles would be wiped. A record, its start row and its place in the load sequence are
 * tied together by index alone, so moving a row means changing LoadSprites too. The last record is
 * a blank that never gets an image.
 */
#include "campaign/units.h"

#include <cstdio>

#include "platform/kit.h"

// Filled by InitGeneralTable; until that has run every HP is 0, so IsLiveGeneral is false for
// every index.
UnitRecord GeneralTable[UnitCount];
UnitRecord SoldierTable[UnitCount];

namespace {

// CutCell cuts with this size, not with a row's own width and height, so a row that uses a sheet
// must say 24 x 32 as well.
constexpr int CellWidth = 24;
constexpr int CellHeight = 32;
// Sheets are numbered 0 to 13, and 13 is the highest number a start row uses.
constexpr int SheetCount = 14;

// The starting values of one record and where its sprite comes from. A sheet of
// -1 means a bitmap of its own, loaded by the load sequence.
struct UnitStart {
    const char* name;
    double maxHp;
    double attack;
    int blockRate;
    double speed;
    int maxSoldiers;
    int owner;
    int formation;
    int attackKind;
    // An index into the loaded sheets for records that are cut; the negative values are only
    // markers, since LoadSprites picks the way to load by record index and doesn't test them.
    int sheet;
    // Pixel offsets within the sheet, not cell numbers: 264, 224 is column 11, row 7 of 24 x 32
    // cells, counted from 0.
    int cellX;
    int cellY;
    int width;
    int height;
    double scale;
};

constexpr int Front = FormationFront;
constexpr int Rear = FormationRear;
constexpr int Melee = AttackMelee;
constexpr int Ranged = AttackRanged;
constexpr int OwnBitmap = -1;
// Marks the blank last row, which the load sequence passes over.
constexpr int NoImage = -2;

// clang-format off
const UnitStart GeneralStart[UnitCount] = {
    // name           maxHp   attack blk speed  maxS owner form   kind    sheet      x    y    w    h    scale
    {"マスター",     4000,   70,   50, 100,    8,  0, Front, Melee,   0,        48,  96,  24,  32, 1.25},
    {"カニ",         7000,   150,  60, 30,     7,  0, Front, Melee,   OwnBitmap, 0,   0,   64,  64, 0.8},
    {"UFO",          4500,   40,   20, 1320,   31, 10, Rear,  Melee,   OwnBitmap, 0,   0,   64,  64, 0.6},
    {"ディラ",       12500,  680,  35, 400,    7,  2, Front, Melee,   0,        264, 224, 24,  32, 1.3},
    {"シャチ",       15400,  500,  5,  80,     28, 2, Rear,  Ranged,  6,        72,  96,  24,  32, 1.3},
    {"ケンドウ",     8000,   140,  20, 120,    32, 2, Front, Melee,   7,        120, 224, 24,  32, 1.3},
    {"魔導師",       6000,   30,   6,  2200,   35, 1, Rear,  Ranged,  1,        192, 96,  24,  32, 1.3},
    {"賢者",         9000,   120,  10, 70,     44, 1, Rear,  Melee,   1,        264, 224, 24,  32, 1.3},
    {"皇帝",         30000,  320,  40, 120,    40, 1, Front, Melee,   1,        216, 96,  24,  32, 1.4},
    {"女軍人",       4500,   70,   23, 105,    17, 3, Rear,  Melee,   3,        144, 96,  24,  32, 1.3},
    {"男軍人",       7000,   100,  25, 100,    14, 3, Rear,  Melee,   3,        120, 224, 24,  32, 1.3},
    {"エルフ男",     6000,   150,  35, 120,    13, 4, Front, Melee,   10,       144, 224, 24,  32, 1.3},
    {"エルフ女",     5500,   135,  32, 130,    13, 4, Front, Melee,   12,       48,  96,  24,  32, 1.3},
    {"エルフ黒",     2500,   240,  20, 110,    12, 4, Rear,  Ranged,  12,       192, 96,  24,  32, 1.3},
    {"竜",           77777,  2000, 30, 50,     3,  5, Rear,  Melee,   OwnBitmap, 0,   0,   136, 88, 1.2},
    {"ゴーレム",     50000,  1000, 50, 70,     5,  5, Rear,  Ranged,  OwnBitmap, 0,   0,   128, 104, 0.9},
    {"心",           22500,  140,  20, 110,    15, 15, Front, Melee,   5,        120, 96,  24,  32, 1.3},
    {"国王",         15000,  140,  25, 99,     20, 6, Front, Melee,   13,       72,  96,  24,  32, 1.3},
    {"騎士",         21500,  450,  42, 50,     25, 6, Front, Melee,   13,       216, 224, 24,  32, 1.3},
    {"魔女っ子",     6000,   120,  10, 110,    20, 6, Front, Ranged,  2,        264, 96,  24,  32, 1.3},
    {"",             0,      0,    0,  0,      0,  0, Front, Melee,   NoImage,  0,   0,   24,  32, 0.0},
};

// Soldier types have no name, no soldier counts and no formation.
const UnitStart SoldierStart[UnitCount] = {
    // name    maxHp   attack blk speed maxS owner form   kind    sheet      x    y    w   h   scale
    {nullptr,  300,    40,   20, 40,   0,  0,  Front, Melee,   0,        192, 96,  24, 32, 1.1},
    {nullptr,  400,    60,   30, 20,   0,  0,  Front, Melee,   OwnBitmap, 0,   0,   24, 32, 0.4},
    {nullptr,  1340,   3125, 10, 370,  0,  10, Front, Melee,   OwnBitmap, 0,   0,   24, 32, 0.4},
    {nullptr,  500,    50,   5,  40,   0,  2,  Front, Melee,   0,        48,  224, 24, 32, 1.1},
    {nullptr,  700,    70,   5,  35,   0,  2,  Front, Ranged,  6,        144, 96,  24, 32, 1.1},
    {nullptr,  700,    70,   20, 40,   0,  2,  Front, Melee,   7,        48,  224, 24, 32, 1.1},
    {nullptr,  900,    60,   20, 40,   0,  1,  Front, Melee,   8,        216, 224, 24, 32, 1.1},
    {nullptr,  1000,   70,   10, 30,   0,  1,  Front, Melee,   8,        144, 224, 24, 32, 1.1},
    {nullptr,  700,    100,  10, 40,   0,  1,  Front, Melee,   8,        120, 224, 24, 32, 1.1},
    {nullptr,  600,    65,   10, 40,   0,  3,  Front, Melee,   3,        48,  96,  24, 32, 1.1},
    {nullptr,  520,    55,   8,  35,   0,  3,  Front, Melee,   3,        192, 224, 24, 32, 1.1},
    {nullptr,  200,    25,   5,  50,   0,  4,  Front, Melee,   10,       72,  224, 24, 32, 1.1},
    {nullptr,  230,    30,   5,  50,   0,  4,  Front, Melee,   12,       0,   224, 24, 32, 1.1},
    {nullptr,  200,    30,   5,  50,   0,  4,  Front, Melee,   12,       216, 224, 24, 32, 1.1},
    {nullptr,  10000,  350,  20, 80,   0,  5,  Front, Melee,   OwnBitmap, 0,   0,   24, 32, 0.7},
    {nullptr,  7000,   150,  17, 180,  0,  5,  Front, Melee,   OwnBitmap, 0,   0,   24, 32, 0.8},
    {nullptr,  1200,   30,   5,  50,   0,  15, Front, Melee,   5,        144, 224, 24, 32, 1.1},
    {nullptr,  770,    77,   15, 40,   0,  6,  Front, Melee,   13,       144, 96,  24, 32, 1.1},
    {nullptr,  450,    50,   3,  40,   0,  6,  Front, Melee,   13,       144, 224, 24, 32, 1.1},
    {nullptr,  600,    20,   5,  55,   0,  6,  Front, Ranged,  4,        0,   224, 24, 32, 1.1},
    {nullptr,  0,      0,    0,  0,    0,  0,  Front, Melee,   NoImage,  0,   0,   24, 32, 1.1},
};
// clang-format on

// A monster bitmap and the colour key it is loaded under.
struct MonsterBitmap {
    // The key differs from bitmap to bitmap, so it travels with the path and has to be set just
    // before that bitmap is loaded.
    const char* path;
    int red;
    int green;
    int blue;
};

// Records 14 and 15 of each table.
const MonsterBitmap SoldierMonsters[2] = {
    {"cg//mon1.bmp", 129, 121, 125},
    {"cg//mon_076.bmp", 105, 113, 137},
};
const MonsterBitmap GeneralMonsters[2] = {
    {"cg//mon_255.bmp", 107, 140, 148},
    {"cg//mon2.bmp", 129, 121, 125},
};

// Expects UnitCount rows in start and overwrites every field, so a second call puts a used table
// back to its starting values. Defence isn't in the rows: records 0 to 19 share one value and
// record 20 takes lastDefence, which is 0.0 for soldiers and 1.0 for generals.
void FillTable(UnitRecord* table, const UnitStart* start, double defence, double lastDefence) {
    for (int i = 0; i < UnitCount; ++i) {
        const UnitStart& s = start[i];
        UnitRecord& r = table[i];
        r.name = s.name;
        r.hp = 0.0;
        r.maxHp = s.maxHp;
        r.attack = s.attack;
        r.defence = i == UnitCount - 1 ? lastDefence : defence;
        r.blockRate = s.blockRate;
        r.speed = s.speed;
        r.soldiers = 0;
        r.maxSoldiers = s.maxSoldiers;
        // Stays 0 until LoadSprites stores a handle; for record 20 it stays 0 for good.
        r.image = 0;
        r.width = s.width;
        r.height = s.height;
        r.owner = s.owner;
        r.scale = s.scale;
        r.attackKind = s.attackKind;
        r.formation = s.formation;
        r.canAct = 0;
    }
    // Everyone starts at full HP. The blank row has a maximum of 0, so its HP is 0 and
    // IsLiveGeneral rejects index 20.
    for (int i = 0; i < UnitCount; ++i) table[i].hp = table[i].maxHp;
}

// Only for rows whose sheet is 0 or more, because the number indexes sheets unchecked. General 9,
// for example, is cut from sheet 3 at 144, 96.
void CutCell(UnitRecord* table, const UnitStart* start, const int* sheets, int i) {
    table[i].image = CutImage(start[i].cellX, start[i].cellY, CellWidth, CellHeight, sheets[start[i].sheet]);
}

// The load sequence both tables share; only the general table puts the sheets'
// colour key back before its last cuts.
void LoadSprites(UnitRecord* table, const UnitStart* start, const MonsterBitmap* monsters,
                 bool restoreSheetKey) {
    int sheets[SheetCount];
    char path[64];

    // The colour key is kit-wide state that holds until it is set again, so each change below must
    // stay ahead of the load it is meant for.
    SetTransparentColor(0, 117, 117);
    for (int k = 0; k < SheetCount; ++k) {
        snprintf(path, sizeof path, "cg\\unit%d.bmp", k);
        sheets[k] = LoadImage(path, 0);
    }
    CutCell(table, start, sheets, 0);
    SetTransparentColor(166, 202, 240);
    table[1].image = LoadImage("cg//enemy3.bmp", 0);
    SetTransparentColor(0, 0, 0);
    table[2].image = LoadImage("cg//UFO.bmp", 0);
    SetTransparentColor(0, 117, 117);
    // Records 3 to 13 come from the sheets; 1, 2, 14 and 15 have bitmaps of their own, which is
    // why the cuts are split into separate ranges.
    for (int i = 3; i <= 13; ++i) CutCell(table, start, sheets, i);
    for (int m = 0; m < 2; ++m) {
        SetTransparentColor(monsters[m].red, monsters[m].green, monsters[m].blue);
        table[14 + m].image = LoadImage(monsters[m].path, 0);
    }
    // This also decides which key is left in force afterwards: 0, 117, 117 after the generals, but
    // the second monster's 105, 113, 137 after the soldier types.
    if (restoreSheetKey) SetTransparentColor(0, 117, 117);
    for (int i = 16; i <= 19; ++i) CutCell(table, start, sheets, i);
}

}  // namespace

void InitSoldierTable() {
    FillTable(SoldierTable, SoldierStart, 1.0, 0.0);
    LoadSprites(SoldierTable, SoldierStart, SoldierMonsters, false);
}

// FillTable leaves soldiers and canAct at 0, so the loop then gives each general a full troop,
// such as 31 for record 2, and lets it act. The blank record gets canAct too, but with 0 HP it
// still doesn't count as live.
void InitGeneralTable() {
    FillTable(GeneralTable, GeneralStart, 1.0, 1.0);
    for (int i = 0; i < UnitCount; ++i) {
        GeneralTable[i].soldiers = GeneralTable[i].maxSoldiers;
        GeneralTable[i].canAct = 1;
    }
    LoadSprites(GeneralTable, GeneralStart, GeneralMonsters, true);
}
