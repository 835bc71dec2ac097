// The strategy screen: the game's main loop, from the end of the title to the
// game-over or game-clear scene, and the timed message of the enemy turns.
#include "strategy/strategy.h"

#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/helpers.h"
#include "shell/scene.h"
#include "strategy/commands.h"
#include "strategy/country_panel.h"
#include "strategy/turn.h"
#include "strategy/unit_list.h"

CStrategy Strategy;
int SelectedCountry = -1;
unsigned char FinalStage = 0;

namespace {

constexpr int MessageFrames = 60;
constexpr int Emperor = 8;

}  // namespace

void CStrategy::Load() {
    mapImage = LoadImage("cg//map1.bmp", 0);
    SetTransparentColor(255, 255, 255);
    goalImage = LoadImage("cg//goal.bmp", 0);
}

void CStrategy::Draw() {
    SetBlendMode(BlendNone, 255);
    DrawImageStretched(0, 0, 640, 480, mapImage, 0);
    DrawRect(640, 0, 800, 480, MakeColor(147, 154, 101), 1);
    DrawRect(0, 480, 800, 600, MakeColor(158, 124, 97), 1);
    Countries.DrawMarkers();
    Turn.DrawInfo();
    CountryPanel.Update();
    UnitList.Draw();
}

void CStrategy::Run() {
    PlayMusicFile(StrategyMusic, 3);
    UnitList.Init();
    SelectedGeneral = 0;
    SelectedCountry = -1;
    FinalStage = 0;
    Load();

    RunFrameLoop(keys, false, [this]() {
        Draw();
        UnitList.HandleInput();

        // The command groups are open only on the player's turn; the turn is
        // tested once, so a turn end does not close the other two this frame.
        if (Turn.currentCountry == CountryPlayer) {
            TurnEndCommand.Update(1);
            if (SelectedGeneral != -1) {
                MyCommand.Update(4);
                if (SelectedCountry != -1) EnemyCommand.Update(2);
            }
        }
        MyCommand.Draw(4);
        EnemyCommand.Draw(2);
        TurnEndCommand.Draw(1);

        // Once the emperor serves the player and the empire is gone, the
        // ancient country decides the game.
        if (GeneralTable[Emperor].owner == CountryPlayer && !Countries.country[CountryEmpire].active) {
            FinalStage = 1;
            Countries.country[CountryAncient].active = 1;
        }

        // Game over is tested first.
        if (Countries.CountLiveUnits(CountryPlayer) == 0) {
            GameOverScene.RunGameOver();
            return FrameStep::Leave;
        }
        if (Countries.CountLiveUnits(CountryEmpire) == 0 && FinalStage == 0) {
            GameClearScene.RunGameClear();
            return FrameStep::Leave;
        }
        if (Countries.CountLiveUnits(CountryAncient) == 0 && FinalStage == 1) {
            GameClearScene.RunGameClear();
            return FrameStep::Leave;
        }

        Turn.Process();
        return FrameStep::Show;
    });
}

// Presents at most 60 frames; the 61st is drawn and left for the caller's frame
// to present. Escape ends it after its frame has been shown.
void CStrategy::ShowMessage(const char* text) {
    unsigned char messageKeys[256];
    int n = 0;
    RunFrameLoop(messageKeys, true, [&]() {
        Draw();
        DrawMessageBox(400, 20, text, MakeColor(255, 255, 255), Gradations[0], 16, 200);
        if (n >= MessageFrames) return FrameStep::Leave;
        n = n + 1;
        return FrameStep::Show;
    });
}
