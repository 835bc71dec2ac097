/*
 * Gives each test a known starting point by putting the game's globals back to their start values
 * and then starting the kit, which is ended again after the test. The reset works in memory alone
 * and comes before the kit starts. The run-folder variant wraps the same steps in a change of
 * working directory, so the kit starts and ends inside that folder.
 */
#include "tests/support/game_fixture.h"

#include <unistd.h>

#include "battle/army.h"
#include "battle/battle.h"
#include "battle/damage_numbers.h"
#include "battle/effects.h"
#include "battle/projectiles.h"
#include "campaign/countries.h"
#include "campaign/units.h"
#include "shell/helpers.h"
#include "shell/hp_bar.h"
#include "shell/message_window.h"
#include "shell/scene.h"
#include "strategy/commands.h"
#include "strategy/country_panel.h"
#include "strategy/strategy.h"
#include "strategy/turn.h"
#include "strategy/unit_list.h"

template <class T, size_t N>
static void ZeroArray(T (&array)[N]) {
    // T{} also applies a type's default member values, so an element ends up as newly declared,
    // not necessarily all zero bytes.
    for (auto& item : array) item = T{};
}

void ResetGameState() {
    ZeroArray(GeneralTable);
    ZeroArray(SoldierTable);
    Countries = CCountries{};
    ZeroArray(Gradations);
    ZeroArray(MapTiles);
    FrameBarH = 0;
    FrameBarV = 0;
    // Some start values are not zero: this one, the two flags set to 1, and SelectedCountry at -1.
    BlinkAlpha = 255;
    BlinkFading = 1;
    // These classes have empty constructors, which zero nothing: clear the fields.
    ZeroArray(HpBar.sheet);
    ZeroArray(HpBar.back);
    ZeroArray(HpBar.fill);
    GameOverScene.picture = Sprite{};
    GameClearScene.picture = Sprite{};
    Strategy = CStrategy{};
    SelectedCountry = -1;
    FinalStage = 0;
    CountryPanel = CCountryPanel{};
    UnitList = CUnitList{};
    SelectionPulseAlpha = 0;
    SelectionPulseRising = 1;
    Turn = CTurn{};
    EnemyChoice = 0;
    EmpireSpawned = 0;
    KingdomSpawned = 0;
    MyCommand = CMyCommand{};
    EnemyCommand = CEnemyCommand{};
    BattleCommand = CBattleCommand{};
    JudgeToNakama = CJudgeToNakama{};
    TurnEndCommand = CTurnEndCommand{};
    ZeroArray(Effects.entries);
    ZeroArray(Effects.kinds);
    ZeroArray(DamageNumbers.entries);
    ZeroArray(DamageDigits);
    ZeroArray(HudDigits);
    ZeroArray(Projectiles.shots);
    ZeroArray(Projectiles.kinds);
    ZeroArray(PlayerArmy.slots);
    ZeroArray(EnemyArmy.slots);
    BattleScene.sun.x = BattleScene.sun.y = BattleScene.sun.dx = 0.0;
    BattleScene.sun.image = 0;
    BattleScene.background = 0;
    BattleScene.resultWritten = 0;
    BattleScene.battleOver = 0;
    ZeroArray(BattleScene.keys);
    ZeroArray(BattleHud.sprites);
}

void GameTest::SetUp() {
    headless::Install();
    headless::SetQuiet(true);
    ResetGameState();
    // A fatal failure here makes GoogleTest skip the test body.
    ASSERT_EQ(KitInit(), 0);
}

void GameTest::TearDown() { KitEnd(); }

void RunDirGameTest::SetUp() {
    // The old folder must be saved before the change, since TearDown returns to it.
    ASSERT_NE(getcwd(previousDir, sizeof previousDir), nullptr);
    ASSERT_EQ(chdir(PORTECA_RUN_DIR), 0) << "run folder missing: " << PORTECA_RUN_DIR;
    GameTest::SetUp();
}

void RunDirGameTest::TearDown() {
    // The kit ends while the run folder is still current; only then is the old folder restored.
    GameTest::TearDown();
    if (chdir(previousDir) != 0) ADD_FAILURE() << "cannot return to " << previousDir;
}
