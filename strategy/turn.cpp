// Whose turn it is, the enemy countries' decision, and the late entry of the
// empire and the kingdom.
#include "strategy/turn.h"

#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/kit.h"
#include "shell/helpers.h"
#include "strategy/unit_list.h"

CTurn Turn;
int EnemyChoice = 0;
unsigned char EmpireSpawned = 0;
unsigned char KingdomSpawned = 0;

namespace {

constexpr int EmpireEntryTurn = 50;

}  // namespace

void CTurn::Init() {
    turnCount = 0;
    turnImage = LoadImage("cg//turn.bmp", 0);
    currentCountry = 0;
    actionDecided = 0;
}

void CTurn::Advance() {
    currentCountry += 1;
    if (currentCountry >= CountryCount) {
        Countries.EndRound();
        currentCountry = 0;
    }
}

void CTurn::DrawInfo() {
    const int black = MakeColor(0, 0, 0);
    const CountryRecord& player = Countries.country[CountryPlayer];
    DrawTextFormat(0, 490, black, "税収%5d", player.tax);
    DrawTextFormat(0, 520, black, "訓練回数%2d回", player.armyTrainingUses);
    DrawTextFormat(0, 550, black, "所持金%5d", static_cast<int>(player.money));
    DrawTextFormat(0, 580, black, "ターン数 %2d", turnCount);
}

void CTurn::Process() {
    // Skip inactive countries, the player's own included; seven steps at most,
    // so that a map with no active country still ends one round per frame.
    for (int skips = 0; skips < CountryCount; ++skips) {
        if (Countries.country[currentCountry].active) break;
        Advance();
    }
    if (currentCountry == CountryPlayer) {
        UnitList.HandleInput();
    } else {
        EnemyTurn();
    }
}

void CTurn::EnemyTurn() {
    // Only the defender picked inside the attack itself counts on an enemy turn.
    SelectedGeneral = -1;
    if (actionDecided == 0) {
        if (RollPercent(Countries.country[currentCountry].hostility)) {
            EnemyChoice = ActionAttack;
        } else {
            EnemyChoice = RandomUpTo(1) + 1;
        }
        actionDecided = 1;
    }
    switch (EnemyChoice) {
        case ActionRest:
            Countries.AiRest();
            currentCountry += 1;
            actionDecided = 0;
            break;
        case ActionRecruit:
            Countries.AiConscript();
            currentCountry += 1;
            actionDecided = 0;
            break;
        case ActionAttack:
            // Advances the turn itself once the battle has been fought.
            Countries.AiAttack();
            break;
        default:
            break;
    }
    if (currentCountry >= CountryCount) {
        Countries.EndRound();
        currentCountry = 0;
    }
}

void CTurn::EnableAllUnits() {
    for (UnitRecord& general : GeneralTable) general.canAct = 1;
}

void CTurn::EndPlayerTurn() {
    Advance();
    turnCount += 1;
    EnableAllUnits();
    if (turnCount == EmpireEntryTurn && EmpireSpawned == 0) {
        Countries.country[CountryEmpire].active = 1;
        EmpireSpawned = 1;
    }
    if (Countries.country[CountryElf].active == 0 && KingdomSpawned == 0) {
        Countries.country[CountryKingdom].active = 1;
        KingdomSpawned = 1;
    }
}
