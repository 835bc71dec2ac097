// The picture buttons: the base CCommand and its five command groups. A button
// acts in every frame in which the left button is held over it; what stops it
// from repeating is the state that its command changes.
#include "strategy/commands.h"

#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/kit.h"
#include "shell/helpers.h"
#include "strategy/strategy.h"
#include "strategy/turn.h"

CMyCommand MyCommand;
CEnemyCommand EnemyCommand;
CBattleCommand BattleCommand;
CJudgeToNakama JudgeToNakama;
CTurnEndCommand TurnEndCommand;

namespace {

constexpr int ButtonCount = 5;
constexpr int DrawnAlpha = 110;   // what Draw adds: an untouched button is translucent
constexpr int OpenAlpha = 200;    // what an Update adds: opaque after the kit's clamp
constexpr int StrategyHelpLine = 16;
constexpr int BattleHelpLine = 19;

// Fills a button whose size comes from its picture; a failed load leaves the
// size as it was (zero).
void SetSizedButton(Button& b, const char* path, int x, int y, double scale, const char* help) {
    b.image = LoadImageWithSize(path, &b.width, &b.height);
    b.x = x;
    b.y = y;
    b.scale = scale;
    b.helpText = help;
}

void SetFixedButton(Button& b, const char* path, int x, int y, int width, int height, double scale,
                    const char* help) {
    b.image = LoadImage(path, 0);
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    b.scale = scale;
    b.helpText = help;
}

int Limit(int n) { return n < ButtonCount ? n : ButtonCount; }

// The white bar under a button while the pointer is over it.
void DrawBar(const Button& b) {
    DrawHoverUnderline(b.x, b.y, b.width, b.height, b.scale, MakeColor(255, 255, 255));
}

// A button's rectangle truncated toward zero, as the mouse tests take it.
struct HitBox {
    int left;
    int top;
    int right;
    int bottom;

    bool Over() const { return IsMouseIn(left, top, right, bottom); }
    bool Held() const { return IsPressedIn(left, top, right, bottom); }
};

HitBox HitBoxOf(CCommand& group, int i) {
    double left, top, right, bottom;
    group.GetButtonRect(&left, &top, &right, &bottom, i);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

}  // namespace

// ---- CCommand

void CCommand::GetButtonRect(double* left, double* top, double* right, double* bottom, int i) {
    const Button& b = buttons[i];
    *left = b.x - b.width * b.scale / 2;
    *top = b.y - b.height * b.scale / 2;
    *right = b.x + b.width * b.scale / 2;
    *bottom = b.y + b.height * b.scale / 2;
}

void CCommand::ShowHelp(int i, int textHeight) {
    helpWindow.DrawMessageBox(400, 20, buttons[i].helpText, MakeColor(255, 255, 255), Gradations[0],
                              textHeight, 200);
}

void CCommand::Draw(int n) {
    for (int i = 0; i < Limit(n); ++i) {
        Button& b = buttons[i];
        b.alpha += DrawnAlpha;
        SetBlendMode(BlendAlpha, b.alpha);
        DrawImageRotated(b.x, b.y, b.scale, 0.0, b.image, 1, 0);
        b.alpha = 0;
    }
    SetBlendMode(BlendNone, 255);
}

// ---- CMyCommand: the commands for the selected general

void CMyCommand::Init() {
    SetTransparentColor(0, 0, 0);
    SetSizedButton(buttons[0], "cg//employ.bmp", 685, 360, 0.7,
                   "兵士を10人補充・金500 最大時には一人増加 消費（金500+最大兵士数の十の位の数字×250）");
    SetSizedButton(buttons[1], "cg//training.bmp", 760, 360, 0.7, "隊長のＨＰ・攻撃力・素早さＵＰ　金200消費");
    SetSizedButton(buttons[2], "cg//inn.bmp", 760, 413, 0.7, "HP50パーセント回復 金300消費");
    SetSizedButton(buttons[3], "cg//armytraining.bmp", 685, 413, 0.7,
                   "兵士のステータスを大幅にアップ　敵国を滅ぼすと使用回数が増える 仲間全員に効果 金2000消費");
    SetSizedButton(buttons[4], "cg//turnend.bmp", 720, 530, 0.7, "ターン終了");
}

void CMyCommand::Update(int n) {
    SetBlendMode(BlendNone, 255);
    for (int i = 0; i < Limit(n); ++i) {
        Button& b = buttons[i];
        if (CheckCenteredRect(b.x, b.y, b.width, b.height, b.scale, 1)) Execute(i);
        if (CheckCenteredRect(b.x, b.y, b.width, b.height, b.scale, 0)) ShowHelp(i, StrategyHelpLine);
        DrawBar(b);
        b.alpha += OpenAlpha;
    }
}

void CMyCommand::Execute(int i) {
    if (SelectedGeneral == -1) return;
    switch (i) {
        case 0: Countries.Employ(SelectedGeneral); break;
        case 1: Countries.Train(SelectedGeneral); break;
        case 2: Countries.Rest(SelectedGeneral); break;
        case 3: Countries.ArmyTrain(CountryPlayer); break;
        default: return;
    }
    // Cleared whether or not the command could be paid.
    SelectedGeneral = -1;
}

// ---- CEnemyCommand: the commands against the selected country

void CEnemyCommand::Init() {
    SetTransparentColor(0, 0, 0);
    SetSizedButton(buttons[0], "cg//tobattle.bmp", 720, 230, 0.7,
                   "ユニットを選択してから(下の名前をクリック)このボタンを押すと攻め込む");
    SetSizedButton(buttons[1], "cg//sorry.bmp", 718, 275, 0.7, "金300を払って敵対度10を下げる");
}

void CEnemyCommand::Update(int n) {
    for (int i = 0; i < Limit(n); ++i) {
        const HitBox box = HitBoxOf(*this, i);
        Button& b = buttons[i];
        b.alpha += OpenAlpha;
        DrawBar(b);
        if (box.Over()) ShowHelp(i, StrategyHelpLine);
        // Goes on with the next button also after a whole battle.
        if (box.Held()) Execute(i);
    }
}

void CEnemyCommand::Execute(int i) {
    if (SelectedGeneral == -1) return;
    switch (i) {
        case 0:
            Countries.Attack(SelectedCountry);
            SelectedCountry = -1;
            break;
        case 1:
            Countries.Appease(SelectedGeneral, SelectedCountry);
            SelectedGeneral = -1;
            break;
        default:
            break;
    }
}

// ---- CBattleCommand: the specials of a battle

void CBattleCommand::Init() {
    SetTransparentColor(0, 0, 0);
    SetFixedButton(buttons[0], "cg//11command1.bmp", 555, 150, 165, 85, 0.4, "");
    SetFixedButton(buttons[1], "cg//command2.bmp", 500, 200, 165, 85, 0.4, "金300消費して威力2.5倍の突進！");
    SetFixedButton(buttons[2], "cg//command3.bmp", 600, 200, 165, 85, 0.4, "金500消費してダメージを半分に抑える");
    SetFixedButton(buttons[3], "cg//moji1.bmp", 520, 570, 184, 73, 0.4, "");
    SetFixedButton(buttons[4], "cg//moji1.bmp", 280, 570, 184, 73, 0.4, "");
}

// Button 0 is the label: never polled.
void CBattleCommand::Update(int n) {
    for (int i = 1; i < Limit(n); ++i) {
        const HitBox box = HitBoxOf(*this, i);
        if (Countries.country[CountryPlayer].specialGauge == 1000) buttons[i].alpha = 255;
        if (box.Over()) ShowHelp(i, BattleHelpLine);
        if (box.Held()) Execute(i);
    }
}

void CBattleCommand::Execute(int i) {
    switch (i) {
        case 1: Countries.ActivateSpecial(CountryPlayer, ModeCharge); break;
        case 2: Countries.ActivateSpecial(CountryPlayer, ModeGuard); break;
        default: break;
    }
}

// ---- CJudgeToNakama: the recruit offer after a battle

void CJudgeToNakama::Init() {
    SetTransparentColor(0, 0, 0);
    SetFixedButton(buttons[0], "cg//ToNakama1.bmp", 250, 300, 248, 60, 0.8, "仲間にする");
    SetFixedButton(buttons[1], "cg//ToNakama2.bmp", 550, 300, 284, 64, 0.8, "仲間にしない");
    buttons[0].alpha = 255;
    buttons[1].alpha = 255;
}

// The offer shows no help box: its buttons say what they do.
bool CJudgeToNakama::Update(int n, int general) {
    for (int i = 0; i < Limit(n); ++i) {
        const HitBox box = HitBoxOf(*this, i);
        buttons[i].alpha = 255;
        DrawBar(buttons[i]);
        if (box.Held() && Choose(i, general)) return true;
    }
    return false;
}

bool CJudgeToNakama::Choose(int i, int general) {
    switch (i) {
        case 0:
            if (IsGeneralIndex(general)) {
                UnitRecord& unit = GeneralTable[general];
                // A capacity below zero would never be reached again: the round's
                // refill would grow the troop without end.
                unit.maxSoldiers -= 5;
                if (unit.maxSoldiers < 0) unit.maxSoldiers = 0;
                unit.owner = CountryPlayer;
                unit.hp = 1.0;
                unit.soldiers = 0;
                unit.canAct = 0;
                SoldierTable[general].owner = CountryPlayer;
            }
            return true;
        case 1:
            return true;
        default:
            return false;
    }
}

// ---- CTurnEndCommand: the end of the player's turn

void CTurnEndCommand::Init() {
    SetTransparentColor(0, 0, 0);
    SetSizedButton(buttons[0], "cg//turnend.bmp", 750, 580, 0.5, "ターン終了");
}

void CTurnEndCommand::Update(int n) {
    SetBlendMode(BlendNone, 255);
    for (int i = 0; i < Limit(n); ++i) {
        const HitBox box = HitBoxOf(*this, i);
        DrawBar(buttons[i]);
        buttons[i].alpha = 255;
        if (box.Over()) ShowHelp(i, StrategyHelpLine);
        if (box.Held()) Execute(i);
    }
}

void CTurnEndCommand::Execute(int i) {
    if (i == 0) Turn.EndPlayerTurn();
}
