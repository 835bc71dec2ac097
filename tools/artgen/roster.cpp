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

Figure Master() {
    Figure f;
    f.hairStyle = HairStyle::Spiky;
    f.hair = Colour{120, 70, 30};
    f.main = Blue;
    f.trim = Gold;
    f.legs = Colour{60, 55, 80};
    f.weapon = Weapon::Sword;
    f.cape = true;
    f.capeColour = Red;
    return f;
}

Figure MasterSoldier() {
    Figure f;
    f.head = Headgear::Helmet;
    f.headColour = Colour{120, 150, 220};
    f.main = Blue;
    f.trim = White;
    f.weapon = Weapon::Sword;
    f.shield = true;
    f.shieldColour = Colour{40, 70, 160};
    return f;
}

Figure Dira() {
    Figure f;
    f.hairStyle = HairStyle::Spiky;
    f.hair = Colour{200, 50, 30};
    f.skin = Colour{220, 170, 120};
    f.main = Leather;
    f.trim = Colour{90, 60, 30};
    f.legs = Colour{70, 50, 35};
    f.weapon = Weapon::Axe;
    f.head = Headgear::Headband;
    f.headColour = Colour{230, 230, 220};
    return f;
}

Figure DiraSoldier() {
    Figure f;
    f.head = Headgear::Bandana;
    f.headColour = Colour{170, 60, 40};
    f.main = Colour{150, 110, 70};
    f.trim = Colour{90, 60, 30};
    f.legs = Colour{80, 70, 50};
    f.weapon = Weapon::Dagger;
    return f;
}

Figure Orca() {
    Figure f;
    f.head = Headgear::OrcaHead;
    f.outfit = Outfit::OrcaSuit;
    f.main = Black;
    f.legs = Black;
    f.boots = Colour{30, 30, 35};
    f.skin = Black;
    f.weapon = Weapon::Harpoon;
    f.weaponColour = Colour{220, 225, 235};
    f.cape = true;
    f.capeColour = Colour{40, 80, 150};
    return f;
}

Figure OrcaSoldier() {
    Figure f;
    f.head = Headgear::Hood;
    f.headColour = Black;
    f.main = Colour{50, 55, 65};
    f.outfit = Outfit::OrcaSuit;
    f.legs = Colour{50, 55, 65};
    f.weapon = Weapon::Gun;
    return f;
}

Figure Kendo() {
    Figure f;
    f.head = Headgear::KendoMask;
    f.outfit = Outfit::Gi;
    f.main = Colour{40, 50, 100};
    f.trim = Colour{30, 35, 60};
    f.legs = Colour{35, 40, 80};
    f.boots = Colour{230, 225, 210};
    f.weapon = Weapon::Shinai;
    return f;
}

Figure KendoSoldier() {
    Figure f;
    f.outfit = Outfit::Gi;
    f.main = Colour{235, 232, 220};
    f.trim = Colour{40, 50, 100};
    f.legs = Colour{40, 50, 100};
    f.boots = Colour{230, 225, 210};
    f.hair = Black;
    f.head = Headgear::Headband;
    f.headColour = Red;
    f.weapon = Weapon::Shinai;
    return f;
}

Figure Sorcerer() {
    Figure f;
    f.outfit = Outfit::Robe;
    f.main = Purple;
    f.trim = Gold;
    f.head = Headgear::Hood;
    f.headColour = Colour{80, 35, 120};
    f.skin = PaleSkin;
    f.weapon = Weapon::Staff;
    f.gem = Colour{255, 90, 200};
    return f;
}

Figure Sage() {
    Figure f;
    f.outfit = Outfit::Robe;
    f.main = Colour{200, 200, 215};
    f.trim = Purple;
    f.hairStyle = HairStyle::Long;
    f.hair = Colour{225, 225, 235};
    f.beard = true;
    f.head = Headgear::Circlet;
    f.trim = Gold;
    f.weapon = Weapon::Staff;
    f.gem = Colour{120, 255, 160};
    return f;
}

Figure Emperor() {
    Figure f;
    f.outfit = Outfit::Armour;
    f.main = Colour{120, 70, 170};
    f.trim = Gold;
    f.hairStyle = HairStyle::Short;
    f.hair = Colour{40, 30, 40};
    f.head = Headgear::Crown;
    f.cape = true;
    f.capeColour = Colour{90, 20, 110};
    f.weapon = Weapon::Sword;
    f.weaponColour = Colour{235, 210, 120};
    return f;
}

Figure WitchGirl() {
    Figure f;
    f.small = true;
    f.outfit = Outfit::Dress;
    f.main = Pink;
    f.trim = White;
    f.hairStyle = HairStyle::Long;
    f.hair = Colour{250, 170, 60};
    f.head = Headgear::WitchHat;
    f.headColour = Colour{130, 40, 120};
    f.trim = Gold;
    f.weapon = Weapon::Wand;
    f.gem = Colour{255, 240, 90};
    return f;
}

Figure PoliceWoman() {
    Figure f;
    f.outfit = Outfit::Uniform;
    f.main = Navy;
    f.trim = Gold;
    f.legs = Colour{30, 35, 70};
    f.boots = Black;
    f.hairStyle = HairStyle::Ponytail;
    f.hair = Colour{60, 35, 25};
    f.head = Headgear::Cap;
    f.headColour = Navy;
    f.weapon = Weapon::Sword;
    return f;
}

Figure PoliceMan() {
    Figure f;
    f.outfit = Outfit::Uniform;
    f.main = Colour{45, 60, 120};
    f.trim = Gold;
    f.legs = Colour{30, 35, 70};
    f.boots = Black;
    f.head = Headgear::Cap;
    f.headColour = Colour{45, 60, 120};
    f.hair = Black;
    f.weapon = Weapon::Gun;
    f.cape = true;
    f.capeColour = Colour{25, 30, 60};
    return f;
}

Figure PoliceWomanSoldier() {
    Figure f;
    f.outfit = Outfit::Uniform;
    f.main = Colour{70, 100, 170};
    f.trim = White;
    f.legs = Navy;
    f.boots = Black;
    f.hairStyle = HairStyle::Long;
    f.hair = Colour{40, 25, 20};
    f.head = Headgear::Cap;
    f.headColour = Colour{70, 100, 170};
    f.weapon = Weapon::Dagger;
    return f;
}

Figure PoliceManSoldier() {
    Figure f;
    f.outfit = Outfit::Armour;
    f.main = Colour{60, 70, 90};
    f.trim = Colour{230, 220, 80};
    f.head = Headgear::Helmet;
    f.headColour = Colour{50, 60, 80};
    f.shield = true;
    f.shieldColour = Colour{150, 170, 200};
    f.weapon = Weapon::Dagger;
    return f;
}

Figure ElfMan() {
    Figure f;
    f.elfEars = true;
    f.skin = PaleSkin;
    f.hair = Blond;
    f.main = Green;
    f.trim = Colour{150, 110, 50};
    f.legs = Colour{90, 70, 40};
    f.weapon = Weapon::Sword;
    f.head = Headgear::Circlet;
    f.gem = Colour{90, 230, 120};
    f.cape = true;
    f.capeColour = Colour{30, 95, 45};
    return f;
}

Figure ElfWoman() {
    Figure f;
    f.elfEars = true;
    f.skin = PaleSkin;
    f.hairStyle = HairStyle::Long;
    f.hair = Blond;
    f.outfit = Outfit::Dress;
    f.main = Colour{80, 170, 90};
    f.trim = White;
    f.weapon = Weapon::Spear;
    return f;
}

Figure DarkElf() {
    Figure f;
    f.elfEars = true;
    f.skin = DarkSkin;
    f.hairStyle = HairStyle::Long;
    f.hair = Colour{230, 230, 245};
    f.main = Colour{60, 40, 80};
    f.trim = Colour{170, 60, 200};
    f.legs = Colour{40, 30, 50};
    f.weapon = Weapon::Bow;
    return f;
}

Figure ElfManSoldier() {
    Figure f;
    f.elfEars = true;
    f.skin = PaleSkin;
    f.head = Headgear::Hood;
    f.headColour = Colour{60, 120, 55};
    f.main = Colour{90, 150, 70};
    f.trim = Colour{110, 80, 40};
    f.weapon = Weapon::Bow;
    return f;
}

Figure ElfWomanSoldier() {
    Figure f;
    f.elfEars = true;
    f.skin = PaleSkin;
    f.hairStyle = HairStyle::Ponytail;
    f.hair = Colour{210, 190, 110};
    f.main = Colour{120, 190, 110};
    f.trim = Colour{230, 230, 200};
    f.legs = Colour{90, 120, 60};
    f.weapon = Weapon::Spear;
    return f;
}

Figure DarkElfSoldier() {
    Figure f;
    f.elfEars = true;
    f.skin = DarkSkin;
    f.hair = Colour{200, 200, 220};
    f.head = Headgear::Bandana;
    f.headColour = Colour{110, 40, 130};
    f.main = Colour{50, 35, 60};
    f.trim = Colour{170, 60, 200};
    f.legs = Colour{40, 30, 50};
    f.weapon = Weapon::Dagger;
    return f;
}

Figure Heart() {
    Figure f;
    f.outfit = Outfit::Robe;
    f.main = Colour{250, 200, 220};
    f.trim = Pink;
    f.hairStyle = HairStyle::Long;
    f.hair = Colour{240, 120, 170};
    f.emblemHeart = true;
    f.weapon = Weapon::Wand;
    f.gem = Pink;
    return f;
}

Figure HeartSoldier() {
    Figure f;
    f.small = true;
    f.main = Colour{240, 150, 190};
    f.trim = White;
    f.hair = Colour{200, 90, 140};
    f.emblemHeart = true;
    f.legs = Colour{200, 120, 160};
    return f;
}

Figure SorcererSoldier() {
    Figure f;
    f.small = true;
    f.outfit = Outfit::Robe;
    f.main = Colour{140, 90, 180};
    f.trim = Colour{200, 170, 90};
    f.head = Headgear::Hood;
    f.headColour = Colour{120, 70, 160};
    f.weapon = Weapon::Wand;
    f.gem = Colour{255, 120, 220};
    return f;
}

Figure SageSoldier() {
    Figure f;
    f.outfit = Outfit::Robe;
    f.main = Colour{160, 150, 130};
    f.trim = Colour{110, 90, 60};
    f.hairStyle = HairStyle::Bald;
    f.weapon = Weapon::Staff;
    f.gem = Colour{150, 120, 80};
    return f;
}

Figure EmperorSoldier() {
    Figure f;
    f.outfit = Outfit::Armour;
    f.main = Colour{90, 60, 130};
    f.trim = Gold;
    f.head = Headgear::Helmet;
    f.headColour = Colour{130, 100, 160};
    f.weapon = Weapon::Spear;
    return f;
}

Figure King() {
    Figure f;
    f.outfit = Outfit::Robe;
    f.main = Red;
    f.trim = White;
    f.head = Headgear::Crown;
    f.hair = Colour{150, 110, 60};
    f.beard = true;
    f.cape = true;
    f.capeColour = Colour{240, 235, 225};
    f.weapon = Weapon::Sceptre;
    f.gem = Colour{80, 160, 255};
    return f;
}

Figure Knight() {
    Figure f;
    f.outfit = Outfit::Armour;
    f.main = Steel;
    f.trim = Red;
    f.head = Headgear::Helmet;
    f.headColour = Colour{190, 195, 210};
    f.shield = true;
    f.shieldColour = Red;
    f.weapon = Weapon::Sword;
    f.cape = true;
    f.capeColour = Red;
    return f;
}

Figure KingSoldier() {
    Figure f;
    f.outfit = Outfit::Tunic;
    f.main = Colour{200, 50, 50};
    f.trim = Gold;
    f.head = Headgear::Helmet;
    f.headColour = Colour{200, 180, 90};
    f.weapon = Weapon::Spear;
    return f;
}

Figure KnightSoldier() {
    Figure f;
    f.outfit = Outfit::Armour;
    f.main = Colour{150, 150, 165};
    f.trim = Colour{200, 60, 60};
    f.hair = Colour{160, 100, 50};
    f.weapon = Weapon::Sword;
    f.shield = true;
    f.shieldColour = Colour{220, 200, 120};
    return f;
}

Figure WitchSoldier() {
    Figure f;
    f.small = true;
    f.outfit = Outfit::Dress;
    f.main = Colour{120, 80, 180};
    f.trim = Colour{250, 220, 120};
    f.hair = Colour{60, 40, 30};
    f.head = Headgear::WitchHat;
    f.headColour = Colour{60, 40, 110};
    f.weapon = Weapon::Wand;
    f.gem = Colour{120, 255, 255};
    return f;
}

struct FigureOf {
    const char* who;  // as the cut names it
    Figure (*make)();
};

const FigureOf Makers[] = {
    {"マスター", Master},         {"マスターの兵", MasterSoldier},     {"ディラ", Dira},
    {"ディラの兵", DiraSoldier},  {"魔導師", Sorcerer},                {"賢者", Sage},
    {"皇帝", Emperor},            {"魔女っ子", WitchGirl},             {"女軍人", PoliceWoman},
    {"男軍人", PoliceMan},        {"女軍人の兵", PoliceWomanSoldier},  {"男軍人の兵", PoliceManSoldier},
    {"魔女っ子の兵", WitchSoldier}, {"心", Heart},                     {"心の兵", HeartSoldier},
    {"シャチ", Orca},             {"シャチの兵", OrcaSoldier},         {"ケンドウ", Kendo},
    {"ケンドウの兵", KendoSoldier}, {"魔導師の兵", SorcererSoldier},   {"賢者の兵", SageSoldier},
    {"皇帝の兵", EmperorSoldier}, {"エルフ男", ElfMan},                {"エルフ男の兵", ElfManSoldier},
    {"エルフ女", ElfWoman},       {"エルフ黒", DarkElf},               {"エルフ女の兵", ElfWomanSoldier},
    {"エルフ黒の兵", DarkElfSoldier}, {"国王", King},                  {"騎士", Knight},
    {"国王の兵", KingSoldier},    {"騎士の兵", KnightSoldier},
};

}  // namespace

bool FigureForCell(int sheet, int x, int y, Figure* out) {
    for (const UnitCut& cut : UnitCuts) {
        if (cut.sheet != sheet || cut.x != x || cut.y != y) continue;
        for (const FigureOf& m : Makers)
            if (std::strcmp(m.who, cut.who) == 0) {
                *out = m.make();
                return true;
            }
    }
    return false;
}

Figure FillerFigure(int sheet, uint32_t seed) {
    Rng r(seed * 7919u + static_cast<uint32_t>(sheet) * 104729u + 17u);
    static const Colour Clothes[] = {Blue, Purple, Leather, Navy, Green, Red, Steel, Colour{120, 120, 60},
                                     Colour{170, 120, 60}, Colour{70, 130, 140}};
    static const Colour Hairs[] = {Colour{90, 60, 30}, Colour{40, 30, 30}, Blond, Colour{200, 60, 30},
                                   Colour{220, 220, 230}, Colour{90, 50, 120}};
    Figure f;
    f.main = Clothes[r.Range(0, 9)];
    f.trim = r.Range(0, 1) ? Gold : White;
    f.hair = Hairs[r.Range(0, 5)];
    f.hairStyle = static_cast<HairStyle>(r.Range(0, 4));
    f.outfit = static_cast<Outfit>(r.Range(0, 4));
    static const Headgear Heads[] = {Headgear::None, Headgear::Helmet, Headgear::Hood, Headgear::Cap,
                                     Headgear::Bandana, Headgear::Headband};
    f.head = Heads[r.Range(0, 5)];
    f.headColour = Clothes[r.Range(0, 9)];
    static const Weapon Weapons[] = {Weapon::None, Weapon::Sword, Weapon::Spear, Weapon::Staff,
                                     Weapon::Axe, Weapon::Dagger, Weapon::Bow};
    f.weapon = Weapons[r.Range(0, 6)];
    f.shield = r.Range(0, 4) == 0;
    f.elfEars = r.Range(0, 5) == 0;
    f.small = r.Range(0, 5) == 0;
    return f;
}

// A sheet of 12 by 8 cells; the cells the tables cut hold their figures and
// the others townsfolk and guards of the same world.
Canvas PaintUnitSheet(const Asset& a) {
    int sheet = 0;
    std::sscanf(BaseName(a.file), "unit%d", &sheet);
    Canvas c(a.width, a.height);
    for (int y = 0; y + a.cellHeight <= a.height; y += a.cellHeight)
        for (int x = 0; x + a.cellWidth <= a.width; x += a.cellWidth) {
            Figure f;
            if (!FigureForCell(sheet, x, y, &f)) f = FillerFigure(sheet, static_cast<uint32_t>(y * 100 + x));
            c.Draw(DrawFigure(f), x, y);
        }
    return c;
}

}  // namespace artgen
