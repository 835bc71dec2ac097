/*
 * Sets up the seven countries, applies what each round's end brings, and carries out the orders
 * that spend money on generals or send one to battle. Generals and countries are joined by the
 * owner field in GeneralTable, so a country's troops are found by scanning that table. Orders make
 * their checks first and return with nothing changed when one fails; otherwise they take the price
 * and alter the records in place. Init has to run before the rest, since it supplies the money,
 * the hostility and the active flags the rules read.
 */
#include "campaign/countries.h"

#include "battle/battle.h"
#include "campaign/units.h"
#include "platform/kit.h"
#include "shell/helpers.h"
#include "strategy/strategy.h"

CCountries Countries;
// An alias, not a copy: assigning to it writes the player record's actingGeneral, and the reverse.
// It relies on the player being index 0.
int& SelectedGeneral = Countries.country[0].actingGeneral;

namespace {

// Starting values for one country. The rows of StartTable are matched to countries by position, so
// they must stay in CountryId order.
struct CountryStart {
    const char* name;
    int markerX;
    int markerY;
    double money;
    int tax;
    int hostility;
};

// The player's marker lies off the map and is never drawn.
const CountryStart StartTable[CountryCount] = {
    {"自軍", 98, -415, 3000, 500, 0},
    {"帝国", 537, 354, 500000, 0, 30},
    {"野良", 414, 212, 200000, 500, 0},
    {"警察", 114, 258, 150000, 500, 0},
    {"エルフ", 410, 419, 124000, 400, 0},
    {"古代", 128, 60, 999999, 9999, 0},
    {"王国", 268, 337, 700000, 600, 10},
};

// Limits only the places bought one at a time in Employ; refilling a troop stops at its own
// maxSoldiers.
constexpr int MaxEmploySoldiers = 50;
constexpr int EmployCost = 500;
constexpr int TrainCost = 200;
constexpr int RestCost = 300;
constexpr int ArmyTrainCost = 2000;
constexpr int AppeaseCost = 300;

// A live general of the given country.
bool ServesCountry(int general, int c) { return GeneralTable[general].hp > 0 && GeneralTable[general].owner == c; }

// A live general whose owner is a real country, so that its country can pay.
bool IsPayingGeneral(int general) { return IsLiveGeneral(general) && IsCountryIndex(GeneralTable[general].owner); }

// The paying country's money, truncated as every cost test takes it.
bool CanPay(const CountryRecord& payer, int cost) { return CanAfford(static_cast<int>(payer.money), cost); }

}  // namespace

void CCountries::Init() {
    for (int c = 0; c < CountryCount; ++c) {
        country[c].money = StartTable[c].money;
        country[c].name = StartTable[c].name;
        country[c].markerX = StartTable[c].markerX;
        country[c].markerY = StartTable[c].markerY;
    }
    SetTransparentColor(255, 255, 255);
    for (int c = 0; c < CountryCount; ++c) {
        country[c].actingGeneral = -1;
        country[c].markerImage = LoadImage("cg//goal.bmp", 0);
    }
    for (int c = 0; c < CountryCount; ++c) {
        country[c].tax = StartTable[c].tax;
        country[c].hostility = StartTable[c].hostility;
    }
    // Has to follow the loop that sets each actingGeneral to -1; the player thus begins with
    // general 0 selected.
    country[CountryPlayer].actingGeneral = 0;
    for (int c = 0; c < CountryCount; ++c) {
        country[c].active = 1;
        country[c].armyTrainingUses = 1;
    }
    // These three override the loop above. While inactive, a country has no marker drawn, cannot
    // be attacked and gains no hostility in EndRound.
    country[CountryEmpire].active = 0;
    country[CountryAncient].active = 0;
    country[CountryKingdom].active = 0;
}

// Live generals of all owners regain one soldier, but only the player collects tax here: 3000 with
// a tax of 500 becomes 3500. Hostility has no upper limit in this step.
void CCountries::EndRound() {
    for (int i = 0; i < UnitCount; ++i) {
        UnitRecord& g = GeneralTable[i];
        if (g.hp > 0 && g.soldiers != g.maxSoldiers) g.soldiers += 1;
    }
    if (country[CountryPolice].active == 1) country[CountryPolice].hostility += 2;
    if (country[CountryAncient].active == 1) country[CountryAncient].hostility += 10;
    country[CountryPlayer].money += country[CountryPlayer].tax;
    if (country[CountryEmpire].active == 1) country[CountryEmpire].hostility += 3;
}

int CCountries::SumSoldiers(int c) {
    int sum = 0;
    for (int i = 0; i < UnitCount; ++i) {
        if (ServesCountry(i, c)) sum += GeneralTable[i].soldiers;
    }
    return sum;
}

int CCountries::CountLiveUnits(int c) {
    int count = 0;
    for (int i = 0; i < UnitCount; ++i) {
        if (ServesCountry(i, c)) ++count;
    }
    return count;
}

bool CCountries::HasLiveUnit(int c) {
    for (int i = 0; i < UnitCount; ++i) {
        if (ServesCountry(i, c)) return true;
    }
    return false;
}

void CCountries::DrawMarkers() {
    if (SelectedCountry != -1 && IsCountryIndex(SelectedCountry)) {
        const CountryRecord& s = country[SelectedCountry];
        // Drawn before the markers, so that the selected country's marker lies over its frame.
        DrawCenteredFrame(static_cast<double>(s.markerX), static_cast<double>(s.markerY), 32, 64, 1.0,
                          MakeColor(255, 255, 255));
    }
    for (int c = 1; c < CountryCount; ++c) {
        if (country[c].active != 0) {
            DrawImageRotated(country[c].markerX, country[c].markerY, 1.0, 0.0, country[c].markerImage, 1, 0);
        }
    }
}

// Random draws give the country's live generals equal chances, but may miss a country with few of
// them. After 100 misses a scan takes the lowest index, so -1 means that no live general serves
// the country.
int CCountries::PickUnit(int c) {
    for (int tries = 0; tries < 100; ++tries) {
        const int k = RandomUpTo(UnitCount - 1);
        if (ServesCountry(k, c)) return k;
    }
    for (int i = 0; i < UnitCount; ++i) {
        if (ServesCountry(i, c)) return i;
    }
    return -1;
}

// Below full strength, a flat price buys up to ten soldiers; at full strength, it buys a larger
// maximum. The general's action is spent only once the price is paid.
void CCountries::Employ(int general) {
    if (!IsPayingGeneral(general)) return;
    UnitRecord& g = GeneralTable[general];
    CountryRecord& payer = country[g.owner];
    if (g.soldiers == g.maxSoldiers) {
        if (g.maxSoldiers >= MaxEmploySoldiers) return;
        // A full troop buys one more place, dearer the larger the troop.
        const int cost = EmployCost + 250 * (g.maxSoldiers / 10);
        if (!CanPay(payer, cost)) return;
        payer.money -= cost;
        g.maxSoldiers += 1;
        g.canAct = 0;
        g.soldiers = g.maxSoldiers;
    } else {
        if (!CanPay(payer, EmployCost)) return;
        payer.money -= EmployCost;
        g.soldiers += 10;
        g.canAct = 0;
        // The price is the same when fewer than ten fit: 45 of 50 goes to 55 and is cut back to
        // 50.
        if (g.soldiers > g.maxSoldiers) g.soldiers = g.maxSoldiers;
    }
}

void CCountries::Train(int general) {
    if (!IsPayingGeneral(general)) return;
    UnitRecord& g = GeneralTable[general];
    CountryRecord& payer = country[g.owner];
    if (!CanPay(payer, TrainCost)) return;
    payer.money -= TrainCost;
    g.canAct = 0;
    g.maxHp += 100;
    // Raised together with maxHp, so the wound keeps its size: 350 of 500 becomes 450 of 600.
    g.hp += 100;
    g.attack += 10;
    g.speed += 0.5;
}

void CCountries::Rest(int general) {
    if (!IsPayingGeneral(general)) return;
    UnitRecord& g = GeneralTable[general];
    CountryRecord& payer = country[g.owner];
    if (!CanPay(payer, RestCost)) return;
    payer.money -= RestCost;
    // Heals half of the maximum, not half of what is missing: 100 of 500 becomes 350, while 400
    // would become 650 and is held at 500.
    g.hp += 0.5 * g.maxHp;
    if (g.hp > g.maxHp) g.hp = g.maxHp;
    g.canAct = 0;
}

// Strengthens the soldiers, not the generals: the SoldierTable entry shares its index with the
// general it belongs to. The price is paid once however many generals serve, no general's action
// is spent, and Init grants each country a single use.
void CCountries::ArmyTrain(int c) {
    if (!IsCountryIndex(c)) return;
    CountryRecord& payer = country[c];
    if (payer.armyTrainingUses <= 0 || !CanPay(payer, ArmyTrainCost)) return;
    for (int i = 0; i < UnitCount; ++i) {
        if (ServesCountry(i, c)) {
            UnitRecord& s = SoldierTable[i];
            s.hp += 100;
            s.maxHp += 100;
            s.attack += 10;
            s.blockRate += 1;
            s.speed += 1.0;
        }
    }
    payer.armyTrainingUses -= 1;
    payer.money -= ArmyTrainCost;
}

void CCountries::Appease(int general, int c) {
    // The empire and the ancient country cannot be appeased; they are turned away before any money
    // is taken.
    if (c == CountryEmpire || c == CountryAncient) return;
    if (!IsCountryIndex(c) || !IsLiveGeneral(general)) return;
    CountryRecord& player = country[CountryPlayer];
    if (!CanPay(player, AppeaseCost)) return;
    player.money -= AppeaseCost;
    country[c].hostility -= 10;
    // Hostility stops at zero, so 5 becomes 0 and the rest of the reduction is lost.
    if (country[c].hostility < 0) country[c].hostility = 0;
    GeneralTable[general].canAct = 0;
}

void CCountries::Attack(int c) {
    // HasLiveUnit also guarantees that PickUnit below finds a defender, so its result can be used
    // as an index.
    if (c == -1 || !IsCountryIndex(c) || country[c].active == 0 || !HasLiveUnit(c)) return;
    if (!IsLiveGeneral(SelectedGeneral)) return;
    const int defender = PickUnit(c);
    country[c].actingGeneral = defender;
    // The action must be spent while SelectedGeneral still holds an index, as it is set to -1
    // after the battle.
    GeneralTable[SelectedGeneral].canAct = 0;
    country[c].hostility += 5;
    BattleScene.Run(SelectedGeneral, 0, defender, c);
    // Both sides' acting generals are cleared only after Run returns, then the strategy music
    // starts again.
    SelectedGeneral = -1;
    country[c].actingGeneral = -1;
    StopMusicFile();
    PlayMusicFile(StrategyMusic, 3);
}
