// The enemy countries' actions on their turn: rest, recruit or attack. The
// acting country is the one whose turn it is.
#include <cstdio>

#include "battle/battle.h"
#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/kit.h"
#include "shell/helpers.h"
#include "strategy/strategy.h"
#include "strategy/turn.h"
#include "strategy/unit_list.h"

namespace {

// Room for the longest country and general names in UTF-8.
constexpr int MessageBytes = 256;

// Rest and recruitment: the rule is applied at once to a random live general of
// the acting country, and announced whether or not the country could pay.
void ActAndAnnounce(CCountries& countries, void (CCountries::*rule)(int), const char* format) {
    const int c = Turn.currentCountry;
    if (c < 0 || c >= CountryCount) return;
    const int g = CCountries::PickUnit(c);
    if (g == -1) return;  // no live general: nobody to act, nothing to announce
    (countries.*rule)(g);
    char text[MessageBytes];
    snprintf(text, sizeof text, format, countries.country[c].name, GeneralTable[g].name);
    Strategy.ShowMessage(text);
}

}  // namespace

void CCountries::AiRest() { ActAndAnnounce(*this, &CCountries::Rest, "%sの%sが休息している！"); }

void CCountries::AiConscript() { ActAndAnnounce(*this, &CCountries::Employ, "%sの%sが徴兵しています！"); }

// Runs once per frame until the player presses a defender in the unit list.
void CCountries::AiAttack() {
    const int c = Turn.currentCountry;
    if (c < 0 || c >= CountryCount) return;
    CountryRecord& attacker = country[c];
    int a;
    if (attacker.actingGeneral == -1) {
        a = PickUnit(c);
        attacker.actingGeneral = a;
    } else {
        a = attacker.actingGeneral;
    }
    if (a < 0 || a >= UnitCount) {
        // A country without a live general cannot attack: its turn passes.
        attacker.actingGeneral = -1;
        Turn.currentCountry += 1;
        Turn.actionDecided = 0;
        Turn.EnableAllUnits();
        return;
    }

    UnitList.HandleInput();

    char text[MessageBytes];
    snprintf(text, sizeof text, "%sの%sが攻めてきた！迎撃するユニットを選んでください", attacker.name,
             GeneralTable[a].name);
    DrawMessageBox(400, 20, text, MakeColor(255, 255, 255), Gradations[0], 16, 200);

    if (SelectedGeneral != -1) {
        BattleScene.Run(SelectedGeneral, 0, a, c);
        SelectedGeneral = -1;
        attacker.hostility -= 1;
        attacker.actingGeneral = -1;
        Turn.currentCountry += 1;
        SelectedCountry = -1;
        Turn.actionDecided = 0;
        StopMusicFile();
        PlayMusicFile(StrategyMusic, 3);
    }

    Turn.EnableAllUnits();
}
