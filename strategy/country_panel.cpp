// The country panel: marker hover and selection on the map, the selected
// country's lines and icons in the right panel, the player's icons in the
// bottom panel, and the status panel of the icon under the mouse.
#include "strategy/country_panel.h"

#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/kit.h"
#include "shell/helpers.h"
#include "shell/hp_bar.h"
#include "strategy/strategy.h"

CCountryPanel CountryPanel;

namespace {

// The hover test, the frame and the press test all use this one box around markerX and markerY, so
// the area that lights up is the area that can be pressed.
constexpr int MarkerWidth = 32;
constexpr int MarkerHeight = 64;

}  // namespace

// Runs inside CStrategy::Draw, after the map and its markers, and both draws and takes input.
// Because ShowMessage calls the same Draw, the selection can also change while a timed message is
// up.
void CCountryPanel::Update() {
    hoverColour = MakeColor(140, 140, 140);
    // Country 0 is left out, so this loop can neither highlight nor select it.
    for (int c = 1; c < CountryCount; ++c) {
        const CountryRecord& record = Countries.country[c];
        if (!record.active) continue;
        const double cx = record.markerX;
        const double cy = record.markerY;
        if (IsMouseInCentered(cx, cy, MarkerWidth, MarkerHeight, 1.0) && c != SelectedCountry) {
            DrawCenteredFrame(cx, cy, MarkerWidth, MarkerHeight, 1.0, hoverColour);
        }
        // Each press overwrites the selection, so where two marker boxes overlap the higher index
        // wins. The lines and icons below already show the new choice in this frame.
        if (CheckCenteredRect(cx, cy, MarkerWidth, MarkerHeight, 1.0, 1)) SelectedCountry = c;
    }
    // After the markers, so that the right button wins over a press.
    if (GetMouseButtons() & MouseRight) SelectedCountry = -1;
    DrawCountryInfo(SelectedCountry);
    // Called even with nothing selected, because the player's icons in the bottom panel are drawn
    // whatever the argument is.
    DrawUnitIcons(SelectedCountry);
}

// The guard has to come before the table access: SelectedCountry is -1 while nothing is selected.
void CCountryPanel::DrawCountryInfo(int country) {
    if (!IsCountryIndex(country)) return;
    const CountryRecord& record = Countries.country[country];
    const int white = MakeColor(255, 255, 255);
    DrawTextFormat(640, 2, white, "%s", record.name);
    DrawTextFormat(640, 30, white, "兵士数%d人", Countries.SumSoldiers(country));
    DrawTextFormat(640, 60, white, "敵対度%d", record.hostility);
    DrawTextFormat(640, 90, white, "税収%d", record.tax);
}

// Makes two passes over GeneralTable, one for the given country's living generals and one for the
// player's. Both go through drawIcon and share statusOpened, so at most one status panel opens per
// call.
void CCountryPanel::DrawUnitIcons(int country) {
    const int yellow = MakeColor(255, 255, 0);
    bool statusOpened = false;  // only the first hovered icon opens the panel

    auto drawIcon = [&](int general, int left, int top, int right, int bottom) {
        const UnitRecord& unit = GeneralTable[general];
        DrawImageStretched(left, top, right, bottom, unit.image, 1);
        // The icon is 35 wide, so left + 17 is its middle. The soldiers bar goes 7 pixels below
        // the HP bar.
        HpBar.DrawBar(static_cast<int>(unit.hp), static_cast<int>(unit.maxHp), BarHp, left + 17, bottom);
        HpBar.DrawBar(unit.soldiers, unit.maxSoldiers, BarSoldiers, left + 17, bottom + 7);
        // Neighbouring icons share an edge coordinate, such as x = 675 between the first two, so
        // the flag also settles which of them gets the frame and the panel.
        if (IsMouseIn(left, top, right, bottom) && !statusOpened) {
            DrawRect(left, top, right, bottom, yellow, 0);
            DrawUnitStatus(300, 70, general);
            statusOpened = true;
        }
    };

    if (IsCountryIndex(country)) {
        int n = 0;
        for (int g = 0; g < UnitCount; ++g) {
            if (!(GeneralTable[g].hp > 0) || GeneralTable[g].owner != country) continue;
            // n counts only the icons drawn, so skipped generals leave no gaps in the three
            // columns. The fifth icon, n = 4, is in column 1 of row 1: left 675, bottom 200. Rows
            // are 45 apart for a 35 pixel icon, which leaves room for the bars.
            const int left = 640 + 35 * (n % 3);
            const int bottom = 155 + 45 * (n / 3);
            drawIcon(g, left, bottom - 35, left + 35, bottom);
            ++n;
        }
    }

    int n = 0;
    for (int g = 0; g < UnitCount; ++g) {
        if (!(GeneralTable[g].hp > 0) || GeneralTable[g].owner != CountryPlayer) continue;
        // Steps by 100 like the cells of CUnitList, which start at x = 200. Both lists take the
        // player's living generals in table order, so icon n stands in the cell of the same
        // general.
        drawIcon(g, 234 + 100 * n, 550, 269 + 100 * n, 585);
        ++n;
    }
}

// x and y are the top left corner of a panel 190 wide and 400 high. One index serves both tables:
// the general and his soldiers have the same position in each.
void CCountryPanel::DrawUnitStatus(int x, int y, int general) {
    if (general < 0 || general >= UnitCount) return;
    const UnitRecord& unit = GeneralTable[general];
    const UnitRecord& soldier = SoldierTable[general];
    const int grey = MakeColor(230, 230, 230);

    SetBlendMode(BlendAlpha, 225);
    DrawImageStretched(x, y, x + 190, y + 400, Gradations[3], 0);
    // Blending stays set until changed, so it is put back before the text and everything drawn
    // later.
    SetBlendMode(BlendNone, 255);

    // Drawn at the size the previous frame left, before the rows set their own.
    DrawCenteredText(x + 95, y + 7, unit.name, grey);
    DrawCenteredText(x + 95, y + 220, "兵士", grey);
    SetTextSize(14);

    // The order must match both value arrays below. The soldiers' block reuses the first six
    // labels; the last two apply to generals only.
    static const char* const GeneralLabels[8] = {"最大体力", "体力",     "攻撃力",     "防御力",
                                                 "スピード", "ブロック率", "最大兵士数", "兵士数"};
    static const int GeneralRows[8] = {40, 60, 80, 100, 120, 140, 170, 190};
    // The casts drop any fraction, since %d needs an int.
    const int generalValues[8] = {static_cast<int>(unit.maxHp),   static_cast<int>(unit.hp),
                                  static_cast<int>(unit.attack),  static_cast<int>(unit.defence),
                                  static_cast<int>(unit.speed),   unit.blockRate,
                                  unit.maxSoldiers,               unit.soldiers};
    for (int r = 0; r < 8; ++r) DrawCenteredText(x + 45, y + GeneralRows[r], GeneralLabels[r], grey);
    for (int r = 0; r < 8; ++r) DrawTextFormat(x + 120, y + GeneralRows[r], grey, "%d", generalValues[r]);

    static const int SoldierRows[6] = {250, 270, 290, 310, 330, 350};
    const int soldierValues[6] = {static_cast<int>(soldier.maxHp),  static_cast<int>(soldier.hp),
                                  static_cast<int>(soldier.attack), static_cast<int>(soldier.defence),
                                  static_cast<int>(soldier.speed),  soldier.blockRate};
    for (int r = 0; r < 6; ++r) DrawCenteredText(x + 45, y + SoldierRows[r], GeneralLabels[r], grey);
    for (int r = 0; r < 6; ++r) DrawTextFormat(x + 120, y + SoldierRows[r], grey, "%d", soldierValues[r]);
}
