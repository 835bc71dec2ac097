// The battle HUD: both armies' soldier counts, the player's money and special
// gauge over their pictures.
#include "battle/army.h"
#include "battle/battle.h"
#include "battle/damage_numbers.h"
#include "campaign/countries.h"
#include "platform/kit.h"

CBattleHud BattleHud;

namespace {

struct HudPicture {
    const char* path;
    int x;
    int y;
};

// Player's count, enemy's count, money and gauge, and a plain picture.
constexpr HudPicture HudPictures[4] = {
    {"cg//moji1.bmp", 520, 570},
    {"cg//moji1.bmp", 280, 570},
    {"cg//money.bmp", 660, 120},
    {"cg//strategy.bmp", 660, 85},
};

}  // namespace

// Loaded once at start-up, under the black key the command buttons leave.
void CBattleHud::Init() {
    for (int i = 0; i < 4; ++i) sprites[i].image = LoadImage(HudPictures[i].path, 0);
    for (int i = 0; i < 4; ++i) {
        sprites[i].x = HudPictures[i].x;
        sprites[i].y = HudPictures[i].y;
        sprites[i].scale = 0.4;
    }
}

void CBattleHud::Draw() {
    DrawSprites(sprites, 4);
    DrawHudNumber(PlayerArmy.CountSoldiers(), 428, sprites[0].y, 1.0);
    DrawHudNumber(EnemyArmy.CountSoldiers(), 348, sprites[1].y, 1.0);
    const int colour = MakeColor(250, 250, 250);
    const CountryRecord& player = Countries.country[CountryPlayer];
    DrawTextFormat(690, sprites[2].y - 10, colour, "%5d", static_cast<int>(player.money));
    DrawTextFormat(690, sprites[2].y - 45, colour, "%5d", player.specialGauge);
}
