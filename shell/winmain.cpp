#include "shell/winmain.h"

#include "battle/battle.h"
#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/kit.h"
#include "shell/helpers.h"
#include "shell/hp_bar.h"
#include "shell/message_window.h"
#include "shell/scene.h"
#include "strategy/commands.h"
#include "strategy/strategy.h"
#include "strategy/turn.h"

void LoadGameObjects() {
    // No step sets a colour key of its own: each load takes the key the step
    // before it left.
    MessageWindow.Init();
    Countries.Init();
    InitSoldierTable();
    InitGeneralTable();
    Turn.Init();
    LoadMapTiles();
    LoadGradations();
    HpBar.Init();
    // Called on the objects themselves, not through their virtual tables.
    MyCommand.CMyCommand::Init();
    EnemyCommand.CEnemyCommand::Init();
    BattleCommand.CBattleCommand::Init();
    JudgeToNakama.CJudgeToNakama::Init();
    TurnEndCommand.CTurnEndCommand::Init();
    // Relies on the black that the turn-end button leaves.
    BattleHud.Init();
}

int WinMain() {
    ChangeWindowMode(1);
    SetScreenMode(800, 600, 32, 60);
    if (KitInit() == -1) return -1;
    SetWindowTitle("ポルテカＲＰＧ");
    SetDrawTarget(-2);

    LoadGameObjects();

    SetTextSize(23);
    CScene TitleScene;
    // However the title ended, the game goes on to the strategy screen.
    TitleScene.RunTitle();
    Strategy.Run();

    SetTextSize(23);
    KitEnd();
    return 0;
}
