// The 24x32 pixel-art figures of the unit sheets: every general and every
// soldier type, made of hair, headgear, outfit and weapon, and facing left
// (the player's army is drawn unmirrored on the right of the battlefield).
#pragma once

#include "canvas.h"

namespace artgen {

enum class HairStyle { Short, Long, Spiky, Ponytail, Bald };
enum class Headgear { None, Helmet, Crown, WitchHat, Hood, KendoMask, Cap, OrcaHead, Bandana, Circlet, Headband };
enum class Outfit { Tunic, Robe, Armour, Dress, Uniform, Gi, OrcaSuit };
enum class Weapon { None, Sword, Spear, Staff, Wand, Bow, Gun, Shinai, Axe, Dagger, Sceptre, Harpoon };

struct Figure {
    Colour skin{240, 200, 160};
    Colour hair{90, 60, 30};
    HairStyle hairStyle = HairStyle::Short;
    Headgear head = Headgear::None;
    Colour headColour{150, 150, 160};
    Outfit outfit = Outfit::Tunic;
    Colour main{60, 90, 180};
    Colour trim{230, 200, 90};
    Colour legs{70, 60, 50};
    Colour boots{80, 50, 30};
    Weapon weapon = Weapon::None;
    Colour weaponColour{200, 205, 215};
    Colour gem{90, 220, 255};
    bool shield = false;
    Colour shieldColour{160, 40, 40};
    bool cape = false;
    Colour capeColour{180, 30, 40};
    bool elfEars = false;
    bool beard = false;
    bool emblemHeart = false;
    bool small = false;  // a shorter figure: children and apprentices
};

// The figure on a transparent 24x32 canvas, outlined.
Canvas DrawFigure(const Figure& f);

// The figure a cut of the unit tables shows, by its sheet and cell.
bool FigureForCell(int sheet, int x, int y, Figure* out);

// A filler figure for the cells no table cuts, varied by its seed.
Figure FillerFigure(int sheet, uint32_t seed);

}  // namespace artgen
