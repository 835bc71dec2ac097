// Who stands in which cell of the unit sheets, and the sheets themselves.
#include "figures.h"
#include "painters.h"

#include <cstdio>
#include <cstring>

namespace artgen {

namespace {

// Country colours: the player's blue, the empire's purple and gold, the
// strays' leather, the police navy, the elves' green, the kingdom's red.
const Colour Blue{50, 90, 190}, Purple{105, 50, 150}, Gold{235, 195, 70}, Leather{130, 85, 50}, Navy{35, 45, 95},
    Green{50, 135, 60}, Red{185, 35, 45}, White{235, 235, 240}, Steel{175, 180, 195}, Black{40, 38, 45},
    Pink{235, 110, 160}, Blond{240, 215, 120};
const Colour DarkSkin{140, 95, 110}, PaleSkin{250, 220, 195};

// Ties a name from the unit tables to its looks. A row gives only the fields it sets, in the order
// Figure declares them, as C++20 requires; the rest keep Figure's own defaults, so a change to
// those defaults shows in every row that leaves the field out.
struct FigureOf {
    // Compared byte for byte with the name in UnitCuts, so spelling and encoding must match or the
    // cell gets a filler figure.
    const char* who;  // as the cut names it
    Figure figure;
};

// Every general and soldier type the unit tables cut, in its country's colours.
const FigureOf Figures[] = {
    {"マスター", {.hair = {120, 70, 30}, .hairStyle = HairStyle::Spiky, .main = Blue, .trim = Gold, .legs = {60, 55, 80},
      .weapon = Weapon::Sword, .cape = true, .capeColour = Red}},
    {"マスターの兵", {.head = Headgear::Helmet, .headColour = {120, 150, 220}, .main = Blue, .trim = White,
      .weapon = Weapon::Sword, .shield = true, .shieldColour = {40, 70, 160}}},
    {"ディラ", {.skin = {220, 170, 120}, .hair = {200, 50, 30}, .hairStyle = HairStyle::Spiky, .head = Headgear::Headband,
      .headColour = {230, 230, 220}, .main = Leather, .trim = {90, 60, 30}, .legs = {70, 50, 35},
      .weapon = Weapon::Axe}},
    {"ディラの兵", {.head = Headgear::Bandana, .headColour = {170, 60, 40}, .main = {150, 110, 70}, .trim = {90, 60, 30},
      .legs = {80, 70, 50}, .weapon = Weapon::Dagger}},
    {"魔導師", {.skin = PaleSkin, .head = Headgear::Hood, .headColour = {80, 35, 120}, .outfit = Outfit::Robe,
      .main = Purple, .trim = Gold, .weapon = Weapon::Staff, .gem = {255, 90, 200}}},
    {"賢者", {.hair = {225, 225, 235}, .hairStyle = HairStyle::Long, .head = Headgear::Circlet, .outfit = Outfit::Robe,
      .main = {200, 200, 215}, .trim = Gold, .weapon = Weapon::Staff, .gem = {120, 255, 160}, .beard = true}},
    {"皇帝", {.hair = {40, 30, 40}, .hairStyle = HairStyle::Short, .head = Headgear::Crown, .outfit = Outfit::Armour,
      .main = {120, 70, 170}, .trim = Gold, .weapon = Weapon::Sword, .weaponColour = {235, 210, 120}, .cape = true,
      .capeColour = {90, 20, 110}}},
    {"魔女っ子", {.hair = {250, 170, 60}, .hairStyle = HairStyle::Long, .head = Headgear::WitchHat,
      .headColour = {130, 40, 120}, .outfit = Outfit::Dress, .main = Pink, .trim = Gold, .weapon = Weapon::Wand,
      .gem = {255, 240, 90}, .small = true}},
    {"女軍人", {.hair = {60, 35, 25}, .hairStyle = HairStyle::Ponytail, .head = Headgear::Cap, .headColour = Navy,
      .outfit = Outfit::Uniform, .main = Navy, .trim = Gold, .legs = {30, 35, 70}, .boots = Black,
      .weapon = Weapon::Sword}},
    {"男軍人", {.hair = Black, .head = Headgear::Cap, .headColour = {45, 60, 120}, .outfit = Outfit::Uniform,
      .main = {45, 60, 120}, .trim = Gold, .legs = {30, 35, 70}, .boots = Black, .weapon = Weapon::Gun, .cape = true,
      .capeColour = {25, 30, 60}}},
    {"女軍人の兵", {.hair = {40, 25, 20}, .hairStyle = HairStyle::Long, .head = Headgear::Cap, .headColour = {70, 100, 170},
      .outfit = Outfit::Uniform, .main = {70, 100, 170}, .trim = White, .legs = Navy, .boots = Black,
      .weapon = Weapon::Dagger}},
    {"男軍人の兵", {.head = Headgear::Helmet, .headColour = {50, 60, 80}, .outfit = Outfit::Armour, .main = {60, 70, 90},
      .trim = {230, 220, 80}, .weapon = Weapon::Dagger, .shield = true, .shieldColour = {150, 170, 200}}},
    {"魔女っ子の兵", {.hair = {60, 40, 30}, .head = Headgear::WitchHat, .headColour = {60, 40, 110}, .outfit = Outfit::Dress,
      .main = {120, 80, 180}, .trim = {250, 220, 120}, .weapon = Weapon::Wand, .gem = {120, 255, 255},
      .small = true}},
    {"心", {.hair = {240, 120, 170}, .hairStyle = HairStyle::Long, .outfit = Outfit::Robe, .main = {250, 200, 220},
      .trim = Pink, .weapon = Weapon::Wand, .gem = Pink, .emblemHeart = true}},
    {"心の兵", {.hair = {200, 90, 140}, .main = {240, 150, 190}, .trim = White, .legs = {200, 120, 160},
      .emblemHeart = true, .small = true}},
    {"シャチ", {.skin = Black, .head = Headgear::OrcaHead, .outfit = Outfit::OrcaSuit, .main = Black, .legs = Black,
      .boots = {30, 30, 35}, .weapon = Weapon::Harpoon, .weaponColour = {220, 225, 235}, .cape = true,
      .capeColour = {40, 80, 150}}},
    {"シャチの兵", {.head = Headgear::Hood, .headColour = Black, .outfit = Outfit::OrcaSuit, .main = {50, 55, 65},
      .legs = {50, 55, 65}, .weapon = Weapon::Gun}},
    {"ケンドウ", {.head = Headgear::KendoMask, .outfit = Outfit::Gi, .main = {40, 50, 100}, .trim = {30, 35, 60},
      .legs = {35, 40, 80}, .boots = {230, 225, 210}, .weapon = Weapon::Shinai}},
    {"ケンドウの兵", {.hair = Black, .head = Headgear::Headband, .headColour = Red, .outfit = Outfit::Gi,
      .main = {235, 232, 220}, .trim = {40, 50, 100}, .legs = {40, 50, 100}, .boots = {230, 225, 210},
      .weapon = Weapon::Shinai}},
    {"魔導師の兵", {.head = Headgear::Hood, .headColour = {120, 70, 160}, .outfit = Outfit::Robe, .main = {140, 90, 180},
      .trim = {200, 170, 90}, .weapon = Weapon::Wand, .gem = {255, 120, 220}, .small = true}},
    {"賢者の兵", {.hairStyle = HairStyle::Bald, .outfit = Outfit::Robe, .main = {160, 150, 130}, .trim = {110, 90, 60},
      .weapon = Weapon::Staff, .gem = {150, 120, 80}}},
    {"皇帝の兵", {.head = Headgear::Helmet, .headColour = {130, 100, 160}, .outfit = Outfit::Armour, .main = {90, 60, 130},
      .trim = Gold, .weapon = Weapon::Spear}},
    {"エルフ男", {.skin = PaleSkin, .hair = Blond, .head = Headgear::Circlet, .main = Green, .trim = {150, 110, 50},
      .legs = {90, 70, 40}, .weapon = Weapon::Sword, .gem = {90, 230, 120}, .cape = true, .capeColour = {30, 95, 45},
      .elfEars = true}},
    {"エルフ男の兵", {.skin = PaleSkin, .head = Headgear::Hood, .headColour = {60, 120, 55}, .main = {90, 150, 70},
      .trim = {110, 80, 40}, .weapon = Weapon::Bow, .elfEars = true}},
    {"エルフ女", {.skin = PaleSkin, .hair = Blond, .hairStyle = HairStyle::Long, .outfit = Outfit::Dress,
      .main = {80, 170, 90}, .trim = White, .weapon = Weapon::Spear, .elfEars = true}},
    {"エルフ黒", {.skin = DarkSkin, .hair = {230, 230, 245}, .hairStyle = HairStyle::Long, .main = {60, 40, 80},
      .trim = {170, 60, 200}, .legs = {40, 30, 50}, .weapon = Weapon::Bow, .elfEars = true}},
    {"エルフ女の兵", {.skin = PaleSkin, .hair = {210, 190, 110}, .hairStyle = HairStyle::Ponytail, .main = {120, 190, 110},
      .trim = {230, 230, 200}, .legs = {90, 120, 60}, .weapon = Weapon::Spear, .elfEars = true}},
    {"エルフ黒の兵", {.skin = DarkSkin, .hair = {200, 200, 220}, .head = Headgear::Bandana, .headColour = {110, 40, 130},
      .main = {50, 35, 60}, .trim = {170, 60, 200}, .legs = {40, 30, 50}, .weapon = Weapon::Dagger, .elfEars = true}},
    {"国王", {.hair = {150, 110, 60}, .head = Headgear::Crown, .outfit = Outfit::Robe, .main = Red, .trim = White,
      .weapon = Weapon::Sceptre, .gem = {80, 160, 255}, .cape = true, .capeColour = {240, 235, 225}, .beard = true}},
    {"騎士", {.head = Headgear::Helmet, .headColour = {190, 195, 210}, .outfit = Outfit::Armour, .main = Steel,
      .trim = Red, .weapon = Weapon::Sword, .shield = true, .shieldColour = Red, .cape = true, .capeColour = Red}},
    {"国王の兵", {.head = Headgear::Helmet, .headColour = {200, 180, 90}, .outfit = Outfit::Tunic, .main = {200, 50, 50},
      .trim = Gold, .weapon = Weapon::Spear}},
    {"騎士の兵", {.hair = {160, 100, 50}, .outfit = Outfit::Armour, .main = {150, 150, 165}, .trim = {200, 60, 60},
      .weapon = Weapon::Sword, .shield = true, .shieldColour = {220, 200, 120}}},
};

}  // namespace

// Finds the named figure for the cell whose top left corner is at pixel x, y of the sheet. The cut
// table gives the name for the place, then Figures gives the looks for the name. When either step
// finds nothing it returns false and leaves *out untouched, and PaintUnitSheet turns to
// FillerFigure.
bool FigureForCell(int sheet, int x, int y, Figure* out) {
    for (const UnitCut& cut : UnitCuts) {
        // The corner must match exactly: a cut that starts even one pixel off the grid is never
        // found by the sheet's loop.
        if (cut.sheet != sheet || cut.x != x || cut.y != y) continue;
        // A name without a row in Figures does not end the search; the outer loop goes on to later
        // cuts of the same place.
        for (const FigureOf& m : Figures)
            if (std::strcmp(m.who, cut.who) == 0) {
                *out = m.figure;
                // The first match wins, so a place cut twice under two known names shows the
                // earlier one.
                return true;
            }
    }
    return false;
}

// Makes up a figure from draws that depend only on the sheet and the seed, so a cell looks the
// same on every run. Each draw takes the generator's next number in the order of the statements;
// one added or removed shifts the draws after it in every filler cell.
Figure FillerFigure(int sheet, uint32_t seed) {
    // The sheet number is mixed in so that the same cell starts differently on another sheet. The
    // arithmetic is unsigned, so an overflow would wrap and stay well defined. On sheet 1, a cell
    // seed of 6432 gives 51039754.
    Rng r(seed * 7919u + static_cast<uint32_t>(sheet) * 104729u + 17u);
    static const Colour Clothes[] = {Blue, Purple, Leather, Navy, Green, Red, Steel, Colour{120, 120, 60},
                                     Colour{170, 120, 60}, Colour{70, 130, 140}};
    static const Colour Hairs[] = {Colour{90, 60, 30}, Colour{40, 30, 30}, Blond, Colour{200, 60, 30},
                                   Colour{220, 220, 230}, Colour{90, 50, 120}};
    Figure f;
    // Range includes both ends, so each upper bound is the last index of its table: ten clothes
    // give 9. A table that changes length needs its bound changed too, and Clothes is drawn from
    // twice.
    f.main = Clothes[r.Range(0, 9)];
    f.trim = r.Range(0, 1) ? Gold : White;
    f.hair = Hairs[r.Range(0, 5)];
    // The casts here and below take whatever the enums number 0 to 4, so reordering HairStyle or
    // Outfit changes what fillers get. Figures uses seven outfits, so at least two of them never
    // turn up on a filler.
    f.hairStyle = static_cast<HairStyle>(r.Range(0, 4));
    f.outfit = static_cast<Outfit>(r.Range(0, 4));
    // A list instead of a cast, which leaves crowns, circlets, witch hats and the orca and kendo
    // heads to the named figures.
    static const Headgear Heads[] = {Headgear::None, Headgear::Helmet, Headgear::Hood, Headgear::Cap,
                                     Headgear::Bandana, Headgear::Headband};
    f.head = Heads[r.Range(0, 5)];
    // Drawn even for a bare head, which keeps the later draws in step whatever the headgear.
    f.headColour = Clothes[r.Range(0, 9)];
    static const Weapon Weapons[] = {Weapon::None, Weapon::Sword, Weapon::Spear, Weapon::Staff,
                                     Weapon::Axe, Weapon::Dagger, Weapon::Bow};
    f.weapon = Weapons[r.Range(0, 6)];
    // A shield comes up about one time in five, elf ears and small size one time in six each,
    // whatever the weapon and clothes.
    f.shield = r.Range(0, 4) == 0;
    f.elfEars = r.Range(0, 5) == 0;
    f.small = r.Range(0, 5) == 0;
    return f;
}

// A sheet of 12 by 8 cells; the cells the tables cut hold their figures and
// the others townsfolk and guards of the same world.
Canvas PaintUnitSheet(const Asset& a) {
    // This must be the number the cuts use for their sheet: unit3 looks up the cuts of sheet 3. A
    // name without a number leaves it at 0.
    int sheet = 0;
    std::sscanf(BaseName(a.file), "unit%d", &sheet);
    Canvas c(a.width, a.height);
    // Only whole cells are painted; a strip too narrow for one is left as the canvas began. x and
    // y count pixels and not cells, the same measure FigureForCell compares with the cuts.
    for (int y = 0; y + a.cellHeight <= a.height; y += a.cellHeight)
        for (int x = 0; x + a.cellWidth <= a.width; x += a.cellWidth) {
            Figure f;
            // The seed is made from the corner: the cell at x = 32, y = 64 gets 6432. No two cells
            // share a seed while the sheet is narrower than 100 cell heights.
            if (!FigureForCell(sheet, x, y, &f)) f = FillerFigure(sheet, static_cast<uint32_t>(y * 100 + x));
            c.Draw(DrawFigure(f), x, y);
        }
    return c;
}

}  // namespace artgen
