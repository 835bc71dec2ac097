// The battle scene: set-up, the frame loop with the simulation in its fixed
// order, the end test, the write-back of the outcome and the recruit offer.
#include "battle/battle.h"

#include <cstdio>

#include "battle/army.h"
#include "battle/damage_numbers.h"
#include "battle/effects.h"
#include "battle/projectiles.h"
#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/hp_bar.h"
#include "strategy/commands.h"

CBattle BattleScene;

// Runs the whole battle before it returns; the outcome is left in GeneralTable and Countries.
void CBattle::Run(int playerGeneral, int playerCountry, int enemyGeneral, int enemyCountry) {
    // Both callers pass a live general of each side; anything else has no
    // army to fight with.
    if (!IsGeneralIndex(playerGeneral) || !IsGeneralIndex(enemyGeneral) || !IsCountryIndex(playerCountry) ||
        !IsCountryIndex(enemyCountry))
        return;

    StopMusicFile();
    char path[32];
    std::snprintf(path, sizeof path, "music\\d%d.mp3", enemyCountry);
    PlayMusicFile(path, 3);

    Init(playerGeneral, playerCountry, enemyGeneral, enemyCountry);
    // BattleScene outlives a single battle, so both flags still hold the last one's values here.
    resultWritten = 0;
    battleOver = 0;

    const LoopEnd end = RunFrameLoop(keys, true, [&] {
        // Once the battle is decided, gauges, attacks and the sun stop, while fades and shots
        // carry on behind the recruit offer.
        if (!battleOver) {
            PlayerArmy.FillGauges();
            EnemyArmy.FillGauges();
            Countries.UpdateSpecialGauge(playerCountry);
            // The enemy army gets no such call and stays in the ModeNormal that Reset gave it.
            PlayerArmy.ApplyMode(playerCountry);
            // The player's units choose first, so when both sides are ready in one frame they can
            // pin an enemy before it picks a target.
            PlayerArmy.Think(EnemyArmy);
            EnemyArmy.Think(PlayerArmy);
            sun.Update();
        }
        PlayerArmy.UpdateDying();
        EnemyArmy.UpdateDying();
        // Shots move before they are tested, so a new one is first tested 20 pixels away from its
        // shooter.
        Projectiles.Move();
        Projectiles.CheckHits(PlayerArmy);
        Projectiles.CheckHits(EnemyArmy);
        Draw();
        if (!battleOver) {
            BattleCommand.Update(3);
            BattleCommand.Draw(3);
        }
        return CheckEnd(playerGeneral, playerCountry, enemyGeneral, enemyCountry) ? FrameStep::Leave
                                                                                   : FrameStep::Show;
    });
    // Only the battle's own end keeps the kit running.
    if (end != LoopEnd::Body) KitEnd();
}

void CBattle::Init(int playerGeneral, int, int enemyGeneral, int) {
    LoadHudDigits();
    PlayerArmy.Reset();
    PlayerArmy.PlaceGeneral(playerGeneral, 1);
    EnemyArmy.Reset();
    EnemyArmy.PlaceGeneral(enemyGeneral, 0);
    Effects.Clear();
    Effects.Init();
    DamageNumbers.LoadDigits();
    DamageNumbers.Clear();
    // The shots take the black key that the digits leave.
    Projectiles.Init();
    Projectiles.Clear();
    sun.Load();
    sun.Init();
    Countries.ResetBattleState();
    SetTextSize(21);
    // Loaded under the sun's white key, drawn without it.
    background = LoadImage("cg//BattleMap1.jpg", 0);
}

void CBattle::Draw() {
    // Later drawings cover earlier ones: the units stand on the map, shots and bars lie over them,
    // and the HUD comes last.
    SetBlendMode(BlendNone, 255);
    DrawImageStretched(0, 0, 800, 600, background, 0);
    PlayerArmy.Draw(1);
    EnemyArmy.Draw(0);
    Projectiles.Draw();
    HpBar.DrawArmy(&PlayerArmy);
    HpBar.DrawArmy(&EnemyArmy);
    Effects.UpdateDraw();
    DamageNumbers.UpdateDraw();
    sun.Draw();
    BattleHud.Draw();
}

bool CBattle::CheckEnd(int playerGeneral, int playerCountry, int enemyGeneral, int enemyCountry) {
    const bool ended = sun.IsTimeUp() || PlayerArmy.IsWiped() || EnemyArmy.IsWiped();
    if (!ended) return false;
    // This point is reached every frame while the recruit offer is open; without the flag
    // armyTrainingUses would grow each time.
    if (resultWritten == 0) {
        WriteBackResult(playerGeneral, playerCountry, enemyGeneral, enemyCountry);
        resultWritten = 1;
    }
    return JudgeRecruit(enemyGeneral);
}

void CBattle::WriteBackResult(int playerGeneral, int playerCountry, int enemyGeneral, int enemyCountry) {
    // Copies the whole record, including the soldier count from before the battle, so the
    // survivors must be filled in afterwards.
    GeneralTable[playerGeneral] = PlayerArmy.slots[0].unit;
    GeneralTable[enemyGeneral] = EnemyArmy.slots[0].unit;
    GeneralTable[playerGeneral].soldiers = PlayerArmy.CountSoldiers();
    GeneralTable[enemyGeneral].soldiers = EnemyArmy.CountSoldiers();

    if (!Countries.HasLiveUnit(playerCountry)) Countries.country[playerCountry].active = 0;
    if (!Countries.HasLiveUnit(enemyCountry)) {
        CountryRecord& enemy = Countries.country[enemyCountry];
        CountryRecord& player = Countries.country[CountryPlayer];
        enemy.active = 0;
        // The tax is taken over before it is zeroed. For the kingdom, that zero is what
        // JudgeRecruit reads as its fall.
        player.tax += enemy.tax;
        player.armyTrainingUses += 1;
        enemy.tax = 0;
    }
}

// True leaves the battle, false keeps the loop going for another frame of the offer. The general's
// hp is read from GeneralTable, so the write-back has to come first.
bool CBattle::JudgeRecruit(int enemyGeneral) {
    battleOver = 1;
    if (Countries.CountLiveUnits(CountryPlayer) >= 5) return true;
    const UnitRecord& general = GeneralTable[enemyGeneral];
    // The empire's generals can be won only once the kingdom has fallen.
    if (general.owner == CountryEmpire && Countries.country[CountryKingdom].tax != 0) return true;
    if (general.owner == CountryAncient) return true;
    // A general still alive at the end, for instance when time ran out, cannot be won.
    if (general.hp > 0) return true;
    JudgeToNakama.Draw(2);
    return JudgeToNakama.Update(2, enemyGeneral);
}
