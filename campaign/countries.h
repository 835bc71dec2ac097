// The seven countries and the strategy rules that act on them.
#pragma once

#include "shell/message_window.h"

enum CountryId {
    CountryPlayer = 0,
    CountryEmpire = 1,
    CountryStray = 2,
    CountryPolice = 3,
    CountryElf = 4,
    CountryAncient = 5,
    CountryKingdom = 6,
};

constexpr int CountryCount = 7;

inline bool IsCountryIndex(int country) { return country >= 0 && country < CountryCount; }

enum BattleMode { ModeNormal = 0, ModeCharge = 1, ModeGuard = 2 };

struct CountryRecord {
    unsigned char active;
    const char* name;
    int markerX;
    int markerY;
    double money;
    int actingGeneral;
    int battleMode;
    int specialGauge;
    unsigned char specialActive;
    int hostility;
    int tax;
    int armyTrainingUses;
    int markerImage;
};

class CCountries : public CMessageWindow {
public:
    CountryRecord country[CountryCount];

    void Init();
    void EndRound();
    int SumSoldiers(int country);
    int CountLiveUnits(int country);
    bool HasLiveUnit(int country);
    void DrawMarkers();
    static int PickUnit(int country);
    void Employ(int general);
    void Train(int general);
    void Rest(int general);
    void ArmyTrain(int country);
    void Appease(int general, int country);
    void Attack(int country);

    // Enemy countries' actions, for the country whose turn it is.
    void AiRest();
    void AiConscript();
    void AiAttack();

    // The battle special gauge of the player's country.
    void ResetBattleState();
    void UpdateSpecialGauge(int country);
    void ActivateSpecial(int country, int mode);
};

extern CCountries Countries;

// The player's selected general: the acting general of the player's country.
extern int& SelectedGeneral;

// The strategy music, started by the strategy screen and again after every battle.
inline constexpr const char* StrategyMusic = "music//bgm0018 guitar minor.mp3";
