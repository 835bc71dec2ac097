// The player's special gauge in battle: it fills, and a full gauge buys a
// charge or a guard that lasts while the gauge drains.
#include "battle/effects.h"
#include "campaign/countries.h"
#include "shell/helpers.h"
#include "strategy/commands.h"

namespace {

// Gauge points moved by one call to UpdateSpecialGauge, up or down: an empty gauge fills in 500
// calls, and a full one drains in 500.
constexpr int GaugeStep = 2;
constexpr int GaugeFull = 1000;
constexpr int ChargeCost = 300;
constexpr int GuardCost = 500;

void SpawnAtButton(int button, int kind) {
    const Button& b = BattleCommand.buttons[button];
    Effects.Spawn(static_cast<double>(b.x), static_cast<double>(b.y), kind);
}

}  // namespace

void CCountries::ResetBattleState() {
    for (CountryRecord& record : country) {
        record.battleMode = ModeNormal;
        record.specialGauge = 0;
        record.specialActive = 0;
    }
}

void CCountries::UpdateSpecialGauge(int id) {
    if (id < 0 || id >= CountryCount) return;
    CountryRecord& record = country[id];
    if (record.specialActive == 1) {
        record.specialGauge -= GaugeStep;
        if (record.specialGauge <= 0) {
            record.battleMode = ModeNormal;
            record.specialActive = 0;
        }
    } else if (record.specialGauge >= GaugeFull) {
        record.specialGauge = GaugeFull;
    } else {
        record.specialGauge += GaugeStep;
        // A gauge that is already full takes the branch above, so this test passes only on the
        // call that completes the filling, from 998 to 1000, and the two button effects spawn once
        // per filling.
        if (record.specialGauge >= GaugeFull) {
            SpawnAtButton(1, EffectGaugeFull);
            SpawnAtButton(2, EffectGaugeFull);
        }
    }
}

void CCountries::ActivateSpecial(int id, int mode) {
    if (id < 0 || id >= CountryCount) return;
    int cost;
    int button;
    if (mode == ModeCharge) {
        cost = ChargeCost;
        button = 1;
    } else if (mode == ModeGuard) {
        cost = GuardCost;
        button = 2;
    } else {
        return;
    }
    CountryRecord& record = country[id];
    // Buying leaves the gauge at 1000, because that stock is also the duration: once specialActive
    // is set, UpdateSpecialGauge drains it and returns the country to ModeNormal at zero. Charge
    // and guard therefore last equally long and differ here only in price and button.
    if (record.specialGauge >= GaugeFull && CanAfford(static_cast<int>(record.money), cost)) {
        record.specialActive = 1;
        record.money -= cost;
        record.battleMode = mode;
        SpawnAtButton(button, EffectSpecialOn);
    }
}
