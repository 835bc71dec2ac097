/*
 * Builds a small left-facing figure by painting opaque layers from back to front on a transparent
 * canvas, so the order of the calls decides what hides what. DrawFigure sets the vertical offset
 * and passes it to the weapon, hair and headgear helpers, which share its fixed pixel grid.
 * Weapons are split over two passes, one before the body and one after the front hand. The outline
 * comes last because it follows the finished silhouette.
 */
#include "figures.h"

namespace artgen {

namespace {

Colour Dark(Colour c, double f = 0.72) { return Scale(c, f); }
Colour Light(Colour c, double t = 0.3) { return Lighten(c, t); }

// Shaded block: lit from the upper left, the usual pixel-art light.
void Block(Canvas& c, int x0, int y0, int x1, int y1, Colour col) {
    c.Rect(x0, y0, x1, y1, col);
    c.Rect(x1, y0, x1, y1, Dark(col, 0.8));
    c.Rect(x0, y1, x1, y1, Dark(col, 0.8));
    c.Rect(x0, y0, x0, y1 - 1, Light(col, 0.18));
}

// Handles the weapons that pass behind the body; the others fall to default and are left to
// DrawWeaponFront. For the spear, harpoon and staff, dy moves the head while the foot stays at row
// 30, so a small figure's spear shaft runs from row 6 instead of 3.
void DrawWeaponBehind(Canvas& c, const Figure& f, int dy) {
    const Colour w = f.weaponColour, wood{130, 85, 45};
    switch (f.weapon) {
    case Weapon::Spear:
        c.Rect(4, 3 + dy, 4, 30, wood);
        c.Rect(3, 1 + dy, 5, 3 + dy, w);
        c.Set(4, 0 + dy, Light(w, 0.4));
        break;
    case Weapon::Harpoon:
        c.Rect(4, 4 + dy, 4, 30, Colour{90, 90, 100});
        c.Rect(3, 2 + dy, 5, 4 + dy, w);
        c.Set(2, 4 + dy, w);
        c.Set(6, 4 + dy, w);
        c.Set(4, 1 + dy, w);
        break;
    case Weapon::Staff:
        c.Rect(4, 6 + dy, 4, 30, wood);
        // Centred on pixel (4, 4 + dy), radius 2.6 gives a five by five block without its corners.
        // It is painted after the shaft and covers the shaft's top pixel.
        c.Disc(4.5, 4.5 + dy, 2.6, 2.6, f.gem);
        c.Set(3, 3 + dy, Light(f.gem, 0.7));
        break;
    case Weapon::Sceptre:
        c.Rect(4, 10 + dy, 4, 24, f.trim);
        // The smaller radius of 2.2 gives a three by three block with one extra pixel on each
        // side, so the trim at row 5 sits right on its tip.
        c.Disc(4.5, 8.5 + dy, 2.2, 2.2, f.gem);
        c.Set(4, 5 + dy, f.trim);
        break;
    case Weapon::Bow:
        for (int y = 11; y <= 29; ++y) {
            // The bow's ends, rows 11 to 13 and 27 to 29, sit one column nearer the string than
            // its middle, which gives the curve. The whole bow moves by dy / 2, which is 1 for a
            // small figure.
            const int x = (y < 14 || y > 26) ? 3 : 2;
            c.Set(x, y + dy / 2, wood);
        }
        c.Rect(4, 12 + dy / 2, 4, 28 + dy / 2, Colour{230, 230, 210});
        break;
    default:
        break;
    }
}

void DrawWeaponFront(Canvas& c, const Figure& f, int dy) {
    const Colour w = f.weaponColour;
    // Must match the row where DrawFigure paints the hand, top + 5, or the grips drift away from
    // it.
    const int hy = 20 + dy;  // the front hand
    switch (f.weapon) {
    case Weapon::Sword:
        c.Rect(4, hy - 11, 5, hy - 2, w);
        c.Rect(4, hy - 11, 4, hy - 3, Light(w, 0.5));
        c.Set(4, hy - 12, Light(w, 0.5));
        c.Rect(2, hy - 1, 7, hy - 1, f.trim);
        break;
    case Weapon::Dagger:
        c.Rect(4, hy - 6, 5, hy - 2, w);
        c.Rect(3, hy - 1, 6, hy - 1, Colour{120, 80, 40});
        break;
    case Weapon::Axe:
        c.Rect(4, hy - 10, 4, hy + 4, Colour{120, 80, 40});
        c.Rect(0, hy - 10, 3, hy - 6, w);
        // Narrower but one row taller at both ends than the rectangle before it, so together they
        // form a blade with clipped corners.
        c.Rect(1, hy - 11, 2, hy - 5, w);
        c.Rect(0, hy - 9, 0, hy - 7, Light(w, 0.5));
        break;
    case Weapon::Wand:
        c.Line(5, hy, 2, hy - 7, Colour{140, 90, 60});
        c.Set(2, hy - 8, f.gem);
        c.Set(1, hy - 8, Light(f.gem, 0.5));
        c.Set(3, hy - 8, Light(f.gem, 0.5));
        c.Set(2, hy - 9, Light(f.gem, 0.5));
        // Completes a cross around the gem and replaces the last pixel of the stick, so it has to
        // follow the line.
        c.Set(2, hy - 7, Light(f.gem, 0.5));
        break;
    case Weapon::Gun:
        c.Rect(0, hy - 1, 6, hy, Colour{60, 62, 70});
        c.Rect(0, hy - 1, 1, hy - 1, Colour{120, 120, 130});
        c.Rect(5, hy + 1, 6, hy + 2, Colour{50, 40, 35});
        break;
    case Weapon::Shinai:
        c.Line(6, hy, 0, hy - 13, Colour{225, 205, 150});
        // Starts the grip below the hand and repaints the blade's first pixel at (6, hy) red.
        c.Line(7, hy + 1, 6, hy, Colour{200, 40, 40});
        c.Rect(4, hy - 3, 5, hy - 3, Colour{60, 50, 40});
        break;
    default:
        break;
    }
}

// The face looks left, so length is added on the right, from column 13 or 14 onwards. This runs
// after the face and covers its top two rows, 6 and 7, in the styles other than Bald.
void DrawHair(Canvas& c, const Figure& f, int dy) {
    const Colour h = f.hair;
    switch (f.hairStyle) {
    case HairStyle::Bald:
        break;
    case HairStyle::Short:
        c.Rect(8, 4 + dy, 16, 7 + dy, h);
        c.Rect(14, 7 + dy, 16, 11 + dy, h);
        c.Rect(9, 4 + dy, 13, 4 + dy, Light(h, 0.25));
        break;
    case HairStyle::Spiky:
        c.Rect(8, 4 + dy, 16, 7 + dy, h);
        c.Rect(14, 7 + dy, 17, 11 + dy, h);
        // Three tufts, at columns 8, 11 and 14, each two pixels wide with a one-pixel gap.
        for (int x = 8; x <= 16; x += 3) c.Rect(x, 2 + dy, x + 1, 3 + dy, h);
        c.Set(18, 6 + dy, h);
        c.Set(7, 6 + dy, h);
        c.Rect(9, 4 + dy, 12, 4 + dy, Light(h, 0.3));
        break;
    case HairStyle::Long:
        c.Rect(8, 4 + dy, 16, 7 + dy, h);
        // Reaches row 18 + dy, four rows into the torso, which works because the torso is already
        // painted.
        c.Rect(13, 6 + dy, 17, 18 + dy, h);
        c.Rect(16, 10 + dy, 17, 18 + dy, Dark(h, 0.85));
        c.Rect(9, 4 + dy, 13, 4 + dy, Light(h, 0.3));
        break;
    case HairStyle::Ponytail:
        c.Rect(8, 4 + dy, 16, 7 + dy, h);
        c.Rect(14, 7 + dy, 16, 10 + dy, h);
        c.Rect(17, 6 + dy, 18, 14 + dy, h);
        // The tie replaces the top left pixel of the tail, so it comes after it.
        c.Set(17, 6 + dy, f.trim);
        break;
    }
}

// Painted over the hair, so whatever hair a piece does not cover stays visible around it. OrcaHead
// and KendoMask have to draw a complete head, because DrawFigure leaves out the face for them.
void DrawHeadgear(Canvas& c, const Figure& f, int dy) {
    const Colour g = f.headColour;
    switch (f.head) {
    case Headgear::None:
        break;
    case Headgear::Helmet:
        Block(c, 7, 3 + dy, 16, 8 + dy, g);
        c.Rect(14, 8 + dy, 16, 11 + dy, Dark(g, 0.85));
        // This bar covers the front eye at column 9 and leaves the one at column 12 visible.
        c.Rect(9, 8 + dy, 9, 10 + dy, Dark(g, 0.85));
        c.Rect(10, 2 + dy, 14, 2 + dy, f.trim);
        break;
    case Headgear::Crown:
        c.Rect(8, 3 + dy, 15, 5 + dy, f.trim);
        c.Set(8, 2 + dy, f.trim);
        c.Set(11, 1 + dy, f.trim);
        c.Set(11, 2 + dy, f.trim);
        c.Set(15, 2 + dy, f.trim);
        c.Set(11, 4 + dy, f.gem);
        c.Set(9, 4 + dy, Colour{220, 40, 60});
        c.Set(14, 4 + dy, Colour{60, 200, 90});
        break;
    case Headgear::WitchHat:
        c.Rect(4, 5 + dy, 19, 6 + dy, g);
        c.Rect(8, 2 + dy, 15, 4 + dy, g);
        c.Rect(10, 0 + dy, 14, 1 + dy, g);
        // With dy 0 the tip starts at row -1 and that row is clipped away; on a small figure both
        // rows show.
        c.Rect(15, -1 + dy, 17, 0 + dy, g);
        c.Rect(8, 4 + dy, 15, 4 + dy, f.trim);
        c.Set(11, 2 + dy, f.gem);
        break;
    case Headgear::Hood:
        Block(c, 7, 3 + dy, 17, 8 + dy, g);
        c.Rect(13, 8 + dy, 17, 15 + dy, g);
        // The front edge runs down over the nose pixel at column 7.
        c.Rect(7, 8 + dy, 7, 12 + dy, g);
        c.Rect(16, 8 + dy, 17, 15 + dy, Dark(g, 0.85));
        break;
    case Headgear::KendoMask:
        Block(c, 7, 4 + dy, 16, 14 + dy, Colour{40, 45, 80});
        c.Rect(8, 7 + dy, 12, 13 + dy, Colour{30, 30, 40});
        // Bars at rows 7, 9, 11 and 13; the dark rows between them and the upright at column 10
        // make the grille.
        for (int y = 7; y <= 13; y += 2) c.Rect(8, y + dy, 12, y + dy, Colour{200, 205, 215});
        c.Rect(10, 7 + dy, 10, 13 + dy, Colour{200, 205, 215});
        c.Rect(15, 9 + dy, 19, 10 + dy, Colour{220, 60, 60});
        break;
    case Headgear::Cap:
        c.Rect(7, 3 + dy, 16, 6 + dy, g);
        c.Rect(5, 7 + dy, 9, 7 + dy, Colour{30, 30, 35});
        c.Rect(7, 6 + dy, 16, 6 + dy, Colour{30, 30, 35});
        c.Set(10, 4 + dy, f.trim);
        c.Set(10, 5 + dy, f.trim);
        break;
    case Headgear::OrcaHead:
        Block(c, 6, 3 + dy, 16, 13 + dy, Colour{30, 32, 40});
        c.Rect(5, 9 + dy, 7, 12 + dy, Colour{30, 32, 40});
        c.Rect(6, 11 + dy, 12, 13 + dy, Colour{240, 240, 245});
        c.Rect(12, 6 + dy, 14, 7 + dy, Colour{240, 240, 245});
        c.Rect(13, 0 + dy, 14, 2 + dy, Colour{30, 32, 40});
        c.Rect(12, 1 + dy, 15, 3 + dy, Colour{30, 32, 40});
        break;
    case Headgear::Bandana:
        c.Rect(8, 4 + dy, 16, 6 + dy, g);
        c.Rect(17, 5 + dy, 19, 6 + dy, g);
        c.Rect(18, 7 + dy, 19, 8 + dy, Dark(g));
        break;
    case Headgear::Circlet:
        c.Rect(8, 5 + dy, 16, 5 + dy, f.trim);
        c.Set(9, 5 + dy, f.gem);
        break;
    case Headgear::Headband:
        c.Rect(8, 5 + dy, 16, 6 + dy, g);
        c.Rect(17, 6 + dy, 19, 6 + dy, g);
        c.Set(19, 7 + dy, g);
        break;
    }
}

}  // namespace

Canvas DrawFigure(const Figure& f) {
    Canvas c(24, 32);
    // Feet stay on the same rows for both sizes, so the shift is taken out of the legs: their
    // visible part is rows 24 to 28 normally and 27 to 28 when small.
    const int dy = f.small ? 3 : 0;   // the short figure's head and body sit lower
    const int top = 15 + dy;          // top of the torso
    const bool long_ = f.outfit == Outfit::Robe || f.outfit == Outfit::Dress;

    // Goes first so that the body covers its inner columns and the rest shows behind the back.
    if (f.cape) {
        c.Rect(14, top, 19, 29, f.capeColour);
        c.Rect(18, top + 2, 19, 29, Dark(f.capeColour));
        c.Rect(15, 29, 19, 29, Dark(f.capeColour));
    }
    DrawWeaponBehind(c, f, dy);

    // The back arm.
    c.Rect(16, top + 1, 17, top + 6, Dark(f.main, 0.8));
    c.Rect(16, top + 7, 17, top + 7, f.skin);

    // Legs, or the skirt of a long garment.
    if (long_) {
        for (int y = top + 7; y <= 30; ++y) {
            // Integer division widens the skirt one column on the left every four rows, and half
            // as fast on the right. At normal size it starts at columns 8 to 16 and ends at 6 to
            // 17 on row 30.
            const int spread = (y - top - 7) / 4;
            c.Rect(8 - spread, y, 16 + spread / 2, y, f.main);
            c.Set(16 + spread / 2, y, Dark(f.main, 0.8));
        }
        c.Rect(7, 30, 9, 31, f.boots);
        c.Rect(12, 30, 14, 31, Dark(f.boots, 0.8));
        c.Rect(8, 29, 16, 29, f.trim);
    } else {
        // Armour covers the legs in the main colour, so the figure's own legs colour has no effect
        // with it.
        const Colour legs = f.outfit == Outfit::Armour ? f.main : f.legs;
        c.Rect(9, top + 9, 11, 28, legs);
        c.Rect(13, top + 9, 15, 28, Dark(legs, 0.8));
        c.Rect(8, 29, 11, 31, f.boots);
        c.Rect(12, 29, 15, 31, Dark(f.boots, 0.8));
        c.Rect(8, 29, 11, 29, Light(f.boots, 0.2));
    }

    // Torso.
    Block(c, 8, top, 16, top + 8, f.main);
    switch (f.outfit) {
    case Outfit::Armour:
        // The pads stick out one column on each side of the torso. The front arm later covers part
        // of the left one, leaving its top row and the pixel at column 9 below it.
        c.Rect(7, top, 9, top + 1, Light(f.main, 0.35));
        c.Rect(15, top, 17, top + 1, Light(f.main, 0.2));
        c.Rect(10, top + 2, 13, top + 5, Light(f.main, 0.25));
        c.Rect(8, top + 8, 16, top + 8, f.trim);
        break;
    case Outfit::Uniform:
        c.Rect(11, top, 12, top + 7, Dark(f.main, 0.75));
        c.Set(11, top + 2, f.trim);
        c.Set(11, top + 5, f.trim);
        c.Rect(8, top, 9, top, f.trim);
        c.Rect(15, top, 16, top, f.trim);
        c.Rect(8, top + 8, 16, top + 8, Colour{40, 30, 25});
        break;
    case Outfit::Gi:
        c.Line(9, top, 12, top + 4, Dark(f.main, 0.7));
        c.Rect(8, top + 7, 16, top + 8, f.trim);
        break;
    case Outfit::OrcaSuit:
        c.Rect(8, top + 2, 12, top + 8, Colour{240, 240, 245});
        break;
    case Outfit::Robe:
    case Outfit::Dress:
        c.Rect(11, top, 12, top + 8, f.trim);
        break;
    case Outfit::Tunic:
        c.Rect(8, top + 7, 16, top + 7, f.trim);
        c.Set(10, top + 7, Light(f.trim, 0.5));
        break;
    }
    // Painted over the outfit's trim. Below the two lobes the rows narrow from five pixels to
    // three to one.
    if (f.emblemHeart) {
        c.Rect(10, top + 2, 11, top + 3, Colour{240, 70, 120});
        c.Rect(13, top + 2, 14, top + 3, Colour{240, 70, 120});
        c.Rect(10, top + 4, 14, top + 4, Colour{240, 70, 120});
        c.Rect(11, top + 5, 13, top + 5, Colour{240, 70, 120});
        c.Set(12, top + 6, Colour{240, 70, 120});
    }

    // Head: facing left, the nose one pixel past the face.
    if (f.head != Headgear::OrcaHead && f.head != Headgear::KendoMask) {
        Block(c, 8, 6 + dy, 15, 13 + dy, f.skin);
        c.Set(7, 10 + dy, f.skin);
        c.Rect(9, 9 + dy, 9, 10 + dy, Colour{30, 25, 40});
        c.Rect(12, 9 + dy, 12, 10 + dy, Colour{30, 25, 40});
        c.Set(10, 12 + dy, Dark(f.skin, 0.7));
        // Ears go on before the hair, so short hair hides columns 15 and 16 and leaves column 17
        // and the tip at 18.
        if (f.elfEars) {
            c.Rect(15, 8 + dy, 17, 9 + dy, f.skin);
            c.Set(18, 7 + dy, f.skin);
        }
        if (f.beard) {
            c.Rect(8, 11 + dy, 14, 15 + dy, Colour{235, 235, 240});
            c.Rect(9, 16 + dy, 12, 17 + dy, Colour{220, 220, 228});
            // The beard has just covered the mouth, so it is painted again in a lighter tone.
            c.Set(10, 12 + dy, Colour{200, 180, 170});
        }
        DrawHair(c, f, dy);
    }
    DrawHeadgear(c, f, dy);

    // The front arm, the hand at (5, 20).
    c.Rect(6, top + 1, 8, top + 4, f.main);
    c.Rect(5, top + 4, 7, top + 4, f.main);
    c.Rect(5, top + 5, 6, top + 5, f.skin);
    DrawWeaponFront(c, f, dy);
    if (f.shield) {
        // Last of the layers, so it hides the hand and the lower part of a held weapon. At normal
        // size it covers rows 17 to 25, and a sword shows from row 8 to 16 above it.
        Block(c, 2, top + 2, 7, top + 10, f.shieldColour);
        c.Rect(4, top + 4, 5, top + 8, f.trim);
        c.Rect(3, top + 5, 6, top + 6, f.trim);
    }
    // Needs the complete figure, since it fills empty pixels beside painted ones; anything added
    // later would have no outline. Parts that touch the canvas edge get none on that side.
    c.Outline(0.3);
    return c;
}

}  // namespace artgen
