// Starting values of the two unit tables and the order in which their sprites load.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"

namespace {

// Checks what InitSoldierTable and InitGeneralTable leave behind, comparing GeneralTable and
// SoldierTable record by record with expected rows that share their index. One fixture runs with
// no image files present, so it covers the numbers, the ownership rules and the sequence of kit
// calls taken from the headless record. The other fixture writes its own bitmaps into a temporary
// folder and makes that the current directory, so a sprite can be traced to its source by size or
// colour. Each test fills the tables it reads by calling the init functions itself.
constexpr int F = FormationFront;
constexpr int R = FormationRear;
constexpr int M = AttackMelee;
constexpr int S = AttackRanged;

// One expected general. maxHp and maxSoldiers each serve for two fields of the record, because hp
// and soldiers must start at their maximum: record 0 must hold 4000 in both hp fields and 8 in
// both soldier fields.
struct GeneralRow {
    const char* name;
    double maxHp;
    double attack;
    int blockRate;
    double speed;
    int maxSoldiers;
    int owner;
    int formation;
    int attackKind;
    int width;
    int height;
    double scale;
};

// clang-format off
const GeneralRow ExpectedGenerals[UnitCount] = {
    {"マスター", 4000, 70, 50, 100, 8, 0, F, M, 24, 32, 1.25},
    {"カニ", 7000, 150, 60, 30, 7, 0, F, M, 64, 64, 0.8},
    {"UFO", 4500, 40, 20, 1320, 31, 10, R, M, 64, 64, 0.6},
    {"ディラ", 12500, 680, 35, 400, 7, 2, F, M, 24, 32, 1.3},
    {"シャチ", 15400, 500, 5, 80, 28, 2, R, S, 24, 32, 1.3},
    {"ケンドウ", 8000, 140, 20, 120, 32, 2, F, M, 24, 32, 1.3},
    {"魔導師", 6000, 30, 6, 2200, 35, 1, R, S, 24, 32, 1.3},
    {"賢者", 9000, 120, 10, 70, 44, 1, R, M, 24, 32, 1.3},
    {"皇帝", 30000, 320, 40, 120, 40, 1, F, M, 24, 32, 1.4},
    {"女軍人", 4500, 70, 23, 105, 17, 3, R, M, 24, 32, 1.3},
    {"男軍人", 7000, 100, 25, 100, 14, 3, R, M, 24, 32, 1.3},
    {"エルフ男", 6000, 150, 35, 120, 13, 4, F, M, 24, 32, 1.3},
    {"エルフ女", 5500, 135, 32, 130, 13, 4, F, M, 24, 32, 1.3},
    {"エルフ黒", 2500, 240, 20, 110, 12, 4, R, S, 24, 32, 1.3},
    {"竜", 77777, 2000, 30, 50, 3, 5, R, M, 136, 88, 1.2},
    {"ゴーレム", 50000, 1000, 50, 70, 5, 5, R, S, 128, 104, 0.9},
    {"心", 22500, 140, 20, 110, 15, 15, F, M, 24, 32, 1.3},
    {"国王", 15000, 140, 25, 99, 20, 6, F, M, 24, 32, 1.3},
    {"騎士", 21500, 450, 42, 50, 25, 6, F, M, 24, 32, 1.3},
    {"魔女っ子", 6000, 120, 10, 110, 20, 6, F, S, 24, 32, 1.3},
    {"", 0, 0, 0, 0, 0, 0, F, M, 24, 32, 0.0},
};
// clang-format on

struct SoldierRow {
    // Expected for both maxHp and hp, as with the generals.
    double maxHp;
    double attack;
    int blockRate;
    double speed;
    // Must equal the owner of the general at the same index, which a test of its own checks; index
    // 16 has 15 in both tables.
    int owner;
    int attackKind;
    double scale;
};

// clang-format off
const SoldierRow ExpectedSoldiers[UnitCount] = {
    {300, 40, 20, 40, 0, M, 1.1},
    {400, 60, 30, 20, 0, M, 0.4},
    {1340, 3125, 10, 370, 10, M, 0.4},
    {500, 50, 5, 40, 2, M, 1.1},
    {700, 70, 5, 35, 2, S, 1.1},
    {700, 70, 20, 40, 2, M, 1.1},
    {900, 60, 20, 40, 1, M, 1.1},
    {1000, 70, 10, 30, 1, M, 1.1},
    {700, 100, 10, 40, 1, M, 1.1},
    {600, 65, 10, 40, 3, M, 1.1},
    {520, 55, 8, 35, 3, M, 1.1},
    {200, 25, 5, 50, 4, M, 1.1},
    {230, 30, 5, 50, 4, M, 1.1},
    {200, 30, 5, 50, 4, M, 1.1},
    {10000, 350, 20, 80, 5, M, 0.7},
    {7000, 150, 17, 180, 5, M, 0.8},
    {1200, 30, 5, 50, 15, M, 1.1},
    {770, 77, 15, 40, 6, M, 1.1},
    {450, 50, 3, 40, 6, M, 1.1},
    {600, 20, 5, 55, 6, S, 1.1},
    {0, 0, 0, 0, 0, M, 1.1},
};
// clang-format on

// Where each record's sprite comes from: a sheet cell, or a bitmap of its own.
struct SpriteRow {
    int sheet;  // -1: own bitmap, -2: no image
    // Left and top edge of the cell in pixels, not a column and row number: 48, 96 is column 48 /
    // 24 = 2 and row 96 / 32 = 3. Both stay 0 for records that are not cut from a sheet.
    int cellX;
    int cellY;
    const char* bitmap;
    // The transparent colour that must be in force when the bitmap is loaded. It has a meaning
    // only where sheet is -1; the zeros in the other rows do not stand for a black key.
    int keyRed, keyGreen, keyBlue;
};

// clang-format off
const SpriteRow GeneralSprites[UnitCount] = {
    {0, 48, 96, nullptr, 0, 0, 0},
    {-1, 0, 0, "cg//enemy3.bmp", 166, 202, 240},
    {-1, 0, 0, "cg//UFO.bmp", 0, 0, 0},
    {0, 264, 224, nullptr, 0, 0, 0},
    {6, 72, 96, nullptr, 0, 0, 0},
    {7, 120, 224, nullptr, 0, 0, 0},
    {1, 192, 96, nullptr, 0, 0, 0},
    {1, 264, 224, nullptr, 0, 0, 0},
    {1, 216, 96, nullptr, 0, 0, 0},
    {3, 144, 96, nullptr, 0, 0, 0},
    {3, 120, 224, nullptr, 0, 0, 0},
    {10, 144, 224, nullptr, 0, 0, 0},
    {12, 48, 96, nullptr, 0, 0, 0},
    {12, 192, 96, nullptr, 0, 0, 0},
    {-1, 0, 0, "cg//mon_255.bmp", 107, 140, 148},
    {-1, 0, 0, "cg//mon2.bmp", 129, 121, 125},
    {5, 120, 96, nullptr, 0, 0, 0},
    {13, 72, 96, nullptr, 0, 0, 0},
    {13, 216, 224, nullptr, 0, 0, 0},
    {2, 264, 96, nullptr, 0, 0, 0},
    {-2, 0, 0, nullptr, 0, 0, 0},
};
// Records 1 and 2 load the same bitmaps as the generals with those indexes, but 14 and 15 use
// other files than their generals do. That is why removing mon2.bmp makes general 15 fail and
// leaves soldier type 15 alone.
const SpriteRow SoldierSprites[UnitCount] = {
    {0, 192, 96, nullptr, 0, 0, 0},
    {-1, 0, 0, "cg//enemy3.bmp", 166, 202, 240},
    {-1, 0, 0, "cg//UFO.bmp", 0, 0, 0},
    {0, 48, 224, nullptr, 0, 0, 0},
    {6, 144, 96, nullptr, 0, 0, 0},
    {7, 48, 224, nullptr, 0, 0, 0},
    {8, 216, 224, nullptr, 0, 0, 0},
    {8, 144, 224, nullptr, 0, 0, 0},
    {8, 120, 224, nullptr, 0, 0, 0},
    {3, 48, 96, nullptr, 0, 0, 0},
    {3, 192, 224, nullptr, 0, 0, 0},
    {10, 72, 224, nullptr, 0, 0, 0},
    {12, 0, 224, nullptr, 0, 0, 0},
    {12, 216, 224, nullptr, 0, 0, 0},
    {-1, 0, 0, "cg//mon1.bmp", 129, 121, 125},
    {-1, 0, 0, "cg//mon_076.bmp", 105, 113, 137},
    {5, 144, 224, nullptr, 0, 0, 0},
    {13, 144, 96, nullptr, 0, 0, 0},
    {13, 144, 224, nullptr, 0, 0, 0},
    {4, 0, 224, nullptr, 0, 0, 0},
    {-2, 0, 0, nullptr, 0, 0, 0},
};
// clang-format on

class UnitTablesTest : public GameTest {};

// Expects hp and soldiers at their maximum, defence 1 and canAct 1 for each general, including the
// empty record 20, which differs here only by its row of zeros, its empty name and its image.
TEST_F(UnitTablesTest, GeneralsStartWithTheirTableValues) {
    InitSoldierTable();
    InitGeneralTable();
    for (int i = 0; i < UnitCount; ++i) {
        const GeneralRow& want = ExpectedGenerals[i];
        const UnitRecord& got = GeneralTable[i];
        SCOPED_TRACE("general " + std::to_string(i));
        // An ASSERT leaves the whole test, so a null name stops the loop and the later records go
        // unchecked. Record 20 passes because its name is an empty string, not null.
        ASSERT_NE(got.name, nullptr);
        EXPECT_STREQ(got.name, want.name);
        EXPECT_EQ(got.maxHp, want.maxHp);
        EXPECT_EQ(got.hp, want.maxHp);
        EXPECT_EQ(got.attack, want.attack);
        EXPECT_EQ(got.defence, 1.0);
        EXPECT_EQ(got.blockRate, want.blockRate);
        EXPECT_EQ(got.speed, want.speed);
        EXPECT_EQ(got.maxSoldiers, want.maxSoldiers);
        EXPECT_EQ(got.soldiers, want.maxSoldiers);
        EXPECT_EQ(got.owner, want.owner);
        EXPECT_EQ(got.formation, want.formation);
        EXPECT_EQ(got.attackKind, want.attackKind);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        // The doubles are compared exactly, with no tolerance. That works because both sides come
        // from the same literals; a scale kept as a float would fail, since 1.3f is not equal to
        // 1.3.
        EXPECT_EQ(got.scale, want.scale);
        EXPECT_EQ(int(got.canAct), 1);
        // No game file lies in the test's folder: every load fails, record 20 loads none.
        EXPECT_EQ(got.image, i == 20 ? 0 : -1);
    }
}

// Fields that SoldierRow does not list are the same for all soldier types and are checked against
// constants: no name, no soldiers, formation 0, a 24 by 32 box and canAct 0. A new soldier type
// with other values there needs a new column in the row.
TEST_F(UnitTablesTest, SoldierTypesStartWithTheirTableValues) {
    InitSoldierTable();
    InitGeneralTable();
    for (int i = 0; i < UnitCount; ++i) {
        const SoldierRow& want = ExpectedSoldiers[i];
        const UnitRecord& got = SoldierTable[i];
        SCOPED_TRACE("soldier type " + std::to_string(i));
        EXPECT_EQ(got.name, nullptr);
        EXPECT_EQ(got.maxHp, want.maxHp);
        EXPECT_EQ(got.hp, want.maxHp);
        EXPECT_EQ(got.attack, want.attack);
        // Record 20 has defence 0 here, while the general with the same index has 1.
        EXPECT_EQ(got.defence, i == 20 ? 0.0 : 1.0);
        EXPECT_EQ(got.blockRate, want.blockRate);
        EXPECT_EQ(got.speed, want.speed);
        EXPECT_EQ(got.soldiers, 0);
        EXPECT_EQ(got.maxSoldiers, 0);
        EXPECT_EQ(got.owner, want.owner);
        EXPECT_EQ(got.formation, 0);
        EXPECT_EQ(got.attackKind, want.attackKind);
        // Monster bitmaps too keep the 24 by 32 box.
        EXPECT_EQ(got.width, 24);
        EXPECT_EQ(got.height, 32);
        EXPECT_EQ(got.scale, want.scale);
        EXPECT_EQ(int(got.canAct), 0);
        EXPECT_EQ(got.image, i == 20 ? 0 : -1);
    }
}

TEST_F(UnitTablesTest, OwnersOfSoldierTypesMatchTheirGenerals) {
    InitSoldierTable();
    InitGeneralTable();
    for (int i = 0; i < UnitCount; ++i) EXPECT_EQ(SoldierTable[i].owner, GeneralTable[i].owner) << i;
}

// Record 20 shares owner 0 with the player, so the owner alone cannot keep it out of the counts
// and picks. What sets it apart is its hp of 0, which is why that is checked first.
TEST_F(UnitTablesTest, RecordTwentyIsNeverAliveNorCounted) {
    Countries.Init();
    InitSoldierTable();
    InitGeneralTable();
    EXPECT_FALSE(GeneralTable[20].hp > 0);
    EXPECT_FALSE(SoldierTable[20].hp > 0);
    // Record 20 carries owner 0 but the player starts with only マスター and カニ.
    EXPECT_EQ(Countries.CountLiveUnits(0), 2);
    // The maxSoldiers of generals 0 and 1, the two that belong to owner 0. Record 20 would add
    // nothing to this sum in any case, so it is the count of 2 above that shows it is left out.
    EXPECT_EQ(Countries.SumSoldiers(0), 8 + 7);
    // Asks many times, as a single pick that happens to be another unit would prove little.
    // Nothing is reset between the calls.
    for (int n = 0; n < 2000; ++n) EXPECT_NE(CCountries::PickUnit(0), 20);
}

// Generals 2 and 16 are alive, with 4500 and 22500 hp, but their owners 10 and 15 match no country
// index. The test therefore depends on CountryCount staying at 10 or below; a country with index
// 10 would take over general 2.
TEST_F(UnitTablesTest, GeneralsTwoAndSixteenBelongToNoCountry) {
    InitSoldierTable();
    InitGeneralTable();
    for (int general : {2, 16}) {
        EXPECT_GT(GeneralTable[general].hp, 0);
        for (int c = 0; c < CountryCount; ++c) EXPECT_NE(GeneralTable[general].owner, c) << general;
    }
    // Checks the result of the owner rule as well: whichever country asks, neither of the two may
    // be picked.
    for (int c = 0; c < CountryCount; ++c) {
        for (int n = 0; n < 200; ++n) {
            const int k = CCountries::PickUnit(c);
            EXPECT_NE(k, 2);
            EXPECT_NE(k, 16);
        }
    }
}

// One load-sequence step as the kit recorded it.
std::string Step(const headless::KitCall& call) {
    // Long enough for the short lines built here; snprintf would cut a longer path off instead of
    // writing past the end.
    char text[256];
    if (call.op == "SetTransparentColor") {
        snprintf(text, sizeof text, "key %d %d %d", int(call.args.at(0)), int(call.args.at(1)),
                 int(call.args.at(2)));
    } else if (call.op == "LoadImage") {
        snprintf(text, sizeof text, "load %s", call.text.c_str());
    } else {
        // Reached for CutImage only because LoadSteps filters the calls first; any other call
        // passed in would be labelled a cut too. The text holds x, y, width and height but not the
        // sheet, so soldier types 4 and 17 both give "cut 144 96 24 32" although they use sheets 6
        // and 13. The colour test on real sheets tells those apart.
        snprintf(text, sizeof text, "cut %d %d %d %d", int(call.args.at(0)), int(call.args.at(1)),
                 int(call.args.at(2)), int(call.args.at(3)));
    }
    return text;
}

// Reduces the kit's record to the three calls that matter for loading and keeps their order. Other
// recorded calls are skipped, so they can come and go without breaking the order tests.
std::vector<std::string> LoadSteps() {
    std::vector<std::string> steps;
    for (const headless::KitCall& call : headless::Record()) {
        if (call.op == "SetTransparentColor" || call.op == "LoadImage" || call.op == "CutImage") {
            steps.push_back(Step(call));
        }
    }
    return steps;
}

// The common start of both sequences: one key, then sheets 0 to 13, which makes 15 steps. Each
// init function loads all the sheets itself, even those its own table never cuts from. The doubled
// backslash is a single one in the path, unlike the two slashes in the paths of the monster
// bitmaps.
std::vector<std::string> SheetLoads() {
    std::vector<std::string> steps = {"key 0 117 117"};
    for (int k = 0; k < 14; ++k) steps.push_back("load cg\\unit" + std::to_string(k) + ".bmp");
    return steps;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The loads fail here for lack of files, yet the full list of cuts is still expected: a failed
// sheet must not make the init function skip steps. Record 20 adds no step at all.
TEST_F(UnitTablesTest, SoldierTableLoadsInItsOrder) {
    // Drops the calls recorded so far, so that the comparison starts with the first call of the
    // init function.
    headless::ClearRecord();
    InitSoldierTable();
    std::vector<std::string> want = SheetLoads();
    Append(want, {
                     "cut 192 96 24 32",  // 0
                     "key 166 202 240", "load cg//enemy3.bmp",
                     "key 0 0 0", "load cg//UFO.bmp",
                     "key 0 117 117",
                     "cut 48 224 24 32",   // 3
                     "cut 144 96 24 32",   // 4
                     "cut 48 224 24 32",   // 5
                     "cut 216 224 24 32",  // 6
                     "cut 144 224 24 32",  // 7
                     "cut 120 224 24 32",  // 8
                     "cut 48 96 24 32",    // 9
                     "cut 192 224 24 32",  // 10
                     "cut 72 224 24 32",   // 11
                     "cut 0 224 24 32",    // 12
                     "cut 216 224 24 32",  // 13
                     "key 129 121 125", "load cg//mon1.bmp",
                     "key 105 113 137", "load cg//mon_076.bmp",
                     // no key set again before the last cuts
                     "cut 144 224 24 32",  // 16
                     "cut 144 96 24 32",   // 17
                     "cut 144 224 24 32",  // 18
                     "cut 0 224 24 32",    // 19
                 });
    EXPECT_EQ(LoadSteps(), want);
    // The key 105, 113, 137 of the last monster bitmap, packed as red, green, blue. It stays in
    // force after the function returns, so an image loaded next would take it unless a key is set
    // first.
    EXPECT_EQ(headless::TransparentColor(), 0x697189u);
}

// Differs from the soldier table in its ending: the sheet key is set again after the two late
// monster bitmaps, before the cut for record 16. Running this function second, as the other tests
// do, therefore also replaces the key the soldier table leaves.
TEST_F(UnitTablesTest, GeneralTableLoadsInItsOrderAndLeavesTheSheetKey) {
    headless::ClearRecord();
    InitGeneralTable();
    std::vector<std::string> want = SheetLoads();
    Append(want, {
                     "cut 48 96 24 32",  // 0
                     "key 166 202 240", "load cg//enemy3.bmp",
                     "key 0 0 0", "load cg//UFO.bmp",
                     "key 0 117 117",
                     "cut 264 224 24 32",  // 3
                     "cut 72 96 24 32",    // 4
                     "cut 120 224 24 32",  // 5
                     "cut 192 96 24 32",   // 6
                     "cut 264 224 24 32",  // 7
                     "cut 216 96 24 32",   // 8
                     "cut 144 96 24 32",   // 9
                     "cut 120 224 24 32",  // 10
                     "cut 144 224 24 32",  // 11
                     "cut 48 96 24 32",    // 12
                     "cut 192 96 24 32",   // 13
                     "key 107 140 148", "load cg//mon_255.bmp",
                     "key 129 121 125", "load cg//mon2.bmp",
                     "key 0 117 117",
                     "cut 120 96 24 32",   // 16
                     "cut 72 96 24 32",    // 17
                     "cut 216 224 24 32",  // 18
                     "cut 264 96 24 32",   // 19
                 });
    EXPECT_EQ(LoadSteps(), want);
    // The sheet key 0, 117, 117 in packed form.
    EXPECT_EQ(headless::TransparentColor(), 0x007575u);
}

// ---- Sprites cut from real sheets ----------------------------------------------

// Every 24 by 32 cell of sheet k is filled with a colour that names k and the cell.
int CellRed(int sheet) { return 20 + 15 * sheet; }
// The three colour parts must stay below 256 and differ for each sheet, column and row. The
// largest are 20 + 15 * 13 = 215 for red, 20 + 15 * 11 = 185 for green and 20 + 25 * 7 = 195 for
// blue. Red is never below 20, so no cell can match the sheet key, whose red is 0.
int CellGreen(int cellX) { return 20 + 15 * (cellX / 24); }
int CellBlue(int cellY) { return 20 + 25 * (cellY / 32); }

// Writes an uncompressed 24-bit BMP. colourAt receives x and y counted from the top left and
// returns the colour as 0xRRGGBB.
void WriteBmp(const std::filesystem::path& path, int width, int height, auto colourAt) {
    // BMP rows are padded to a multiple of four bytes. A width of 10 needs 30 bytes and gets (30 +
    // 3) / 4 * 4 = 32; the padding stays zero.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int dataBytes = rowBytes * height;
    // 54 bytes is the 14-byte file header plus the 40-byte info header. Starting from zeros leaves
    // the compression field at 0, which means plain pixels.
    std::vector<unsigned char> file(54 + dataBytes, 0);
    // Stores the value with its lowest byte first, as BMP requires, whatever the byte order of the
    // machine.
    auto put32 = [&](int at, int v) {
        for (int b = 0; b < 4; ++b) file[at + b] = static_cast<unsigned char>(v >> (8 * b));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, 54 + dataBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    file[26] = 1;
    file[28] = 24;
    put32(34, dataBytes);
    for (int y = 0; y < height; ++y) {
        // A positive height means the rows are stored from the bottom up, so picture row 0 goes to
        // the end of the file. Without the flip, the cells in row 0 and row 7 of a sheet would
        // change places.
        unsigned char* row = &file[54 + (height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x) {
            const unsigned rgb = colourAt(x, y);
            // Pixels are stored as blue, green, red.
            row[3 * x + 0] = rgb & 0xff;
            row[3 * x + 1] = (rgb >> 8) & 0xff;
            row[3 * x + 2] = (rgb >> 16) & 0xff;
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// Each monster bitmap has a size of its own, so a loaded image tells its file.
struct MonsterFile {
    const char* name;
    int width;
    int height;
};
// Must contain each bitmap named in the two sprite tables, and no two sizes may be equal, or a
// sprite loaded from the wrong file would pass.
const MonsterFile MonsterFiles[] = {
    {"enemy3.bmp", 10, 11}, {"UFO.bmp", 12, 13},     {"mon1.bmp", 14, 15},
    {"mon_076.bmp", 16, 17}, {"mon_255.bmp", 18, 19}, {"mon2.bmp", 20, 21},
};

class UnitSpritesTest : public GameTest {
protected:
    // The order matters: the old directory is saved before it is changed, and the files are all
    // written before the folder becomes current. The load calls use relative paths such as
    // cg//UFO.bmp, so they find these files only from inside the folder.
    void SetUp() override {
        GameTest::SetUp();
        previous = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("porteca-units-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, so that old files
        // cannot stand in for missing ones.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "cg");
        for (int k = 0; k < 14; ++k) {
            // 288 by 256 pixels gives 12 columns of 24 and 8 rows of 32, enough for the largest
            // cell used, 264, 224.
            WriteBmp(folder / "cg" / ("unit" + std::to_string(k) + ".bmp"), 288, 256, [k](int x, int y) {
                return unsigned(CellRed(k) << 16 | CellGreen(x / 24 * 24) << 8 | CellBlue(y / 32 * 32));
            });
        }
        for (const MonsterFile& m : MonsterFiles) {
            WriteBmp(folder / "cg" / m.name, m.width, m.height, [](int, int) { return 0x808080u; });
        }
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        // Leaves the folder before deleting it, since some systems refuse to remove the current
        // directory.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        GameTest::TearDown();
    }
    std::filesystem::path previous;
    std::filesystem::path folder;
};

// Draws the image alone and reads the colour at its centre.
unsigned CentreColour(int image) {
    ClearFrame();
    // Transparency is off, so the pixel comes from the image whatever its key. A cell has one
    // colour throughout, so it does not matter which pixel next to the centre is hit.
    DrawImageRotated(400, 300, 1.0, 0.0, image, 0, 0);
    return headless::PixelAt(400, 300) & 0xffffffu;
}

// Picks the check by the kind of row: handle 0 for no image, the size for a bitmap of its own, and
// size plus colour for a sheet cell. The asserts leave only this helper, so after a failure in one
// table the caller still goes on to the other.
void ExpectSprites(const UnitRecord* table, const SpriteRow* rows, const char* tableName) {
    for (int i = 0; i < UnitCount; ++i) {
        const SpriteRow& row = rows[i];
        const int image = table[i].image;
        SCOPED_TRACE(std::string(tableName) + " " + std::to_string(i));
        if (row.sheet == -2) {
            EXPECT_EQ(image, 0);
        } else if (row.sheet == -1) {
            int w = 0, h = 0;
            ASSERT_EQ(GetImageSize(image, &w, &h), 0);
            // Removes the four characters "cg//" to get the bare name used in MonsterFiles.
            const std::string name = std::string(row.bitmap).substr(4);
            bool found = false;
            for (const MonsterFile& m : MonsterFiles) {
                if (name == m.name) {
                    EXPECT_EQ(w, m.width);
                    EXPECT_EQ(h, m.height);
                    found = true;
                }
            }
            // Without this, a bitmap missing from MonsterFiles would match nothing and pass with
            // its size unchecked.
            EXPECT_TRUE(found);
        } else {
            int w = 0, h = 0;
            ASSERT_EQ(GetImageSize(image, &w, &h), 0);
            EXPECT_EQ(w, 24);
            EXPECT_EQ(h, 32);
            // General 17 comes from sheet 13, cell 72, 96: red 215, green 20 + 15 * 3 = 65, blue
            // 20 + 25 * 3 = 95, so 0xd7415f is wanted. A wrong sheet changes the red, a wrong
            // column the green and a wrong row the blue.
            const unsigned want =
                unsigned(CellRed(row.sheet) << 16 | CellGreen(row.cellX) << 8 | CellBlue(row.cellY));
            EXPECT_EQ(CentreColour(image), want) << "sheet " << row.sheet << " cell (" << row.cellX << ", "
                                                 << row.cellY << ")";
        }
    }
}

TEST_F(UnitSpritesTest, EachRecordShowsItsOwnCellOrBitmap) {
    InitSoldierTable();
    InitGeneralTable();
    ExpectSprites(GeneralTable, GeneralSprites, "general");
    ExpectSprites(SoldierTable, SoldierSprites, "soldier type");
}

// The files must be removed before the init calls, which do the loading. Sheet 12 serves records
// 12 and 13 in both tables, and mon2.bmp serves general 15 alone. The comparison works both ways:
// those images must be -1 and the others must not be, record 20 included with its 0.
TEST_F(UnitSpritesTest, AMissingSheetFailsOnlyTheRecordsCutFromIt) {
    std::filesystem::remove(folder / "cg" / "unit12.bmp");
    std::filesystem::remove(folder / "cg" / "mon2.bmp");
    InitSoldierTable();
    InitGeneralTable();
    for (int i = 0; i < UnitCount; ++i) {
        const bool generalFails = GeneralSprites[i].sheet == 12 || i == 15;
        const bool soldierFails = SoldierSprites[i].sheet == 12;
        EXPECT_EQ(GeneralTable[i].image == -1, generalFails) << "general " << i;
        EXPECT_EQ(SoldierTable[i].image == -1, soldierFails) << "soldier type " << i;
    }
}

// Each monster bitmap takes the colour key set just before it: its colour-key
// pixels are left out when drawn with transparency.
TEST_F(UnitSpritesTest, MonsterBitmapsTakeTheKeySetJustBeforeThem) {
    for (int i = 0; i < UnitCount; ++i) {
        const SpriteRow& row = GeneralSprites[i];
        if (row.sheet != -1) continue;
        const unsigned key = unsigned(row.keyRed << 16 | row.keyGreen << 8 | row.keyBlue);
        // Replaces the bitmap from SetUp with one of 8 by 8 whose left half has the key colour and
        // whose right half is grey. The grey 0x808080 equals none of the keys, so it must remain
        // visible.
        WriteBmp(folder / "cg" / std::string(row.bitmap).substr(4), 8, 8,
                 [key](int x, int) { return x < 4 ? key : 0x808080u; });
    }
    InitGeneralTable();
    for (int i = 0; i < UnitCount; ++i) {
        if (GeneralSprites[i].sheet != -1) continue;
        SCOPED_TRACE("general " + std::to_string(i));
        ClearFrame();
        // The background needs a colour of its own: the key of UFO.bmp is black, and on a black
        // frame a key pixel drawn by mistake would look the same as one left out.
        DrawRect(0, 0, 800, 600, MakeColor(1, 2, 3), 1);
        DrawImageRotated(400, 300, 1.0, 0.0, GeneralTable[i].image, 1, 0);
        // The image is centred on x = 400 and reaches about four pixels to each side, so 397 falls
        // in the key half and 402 in the grey half.
        EXPECT_EQ(headless::PixelAt(397, 300) & 0xffffffu, 0x010203u);  // key pixel left out
        EXPECT_EQ(headless::PixelAt(402, 300) & 0xffffffu, 0x808080u);
    }
}

}  // namespace
