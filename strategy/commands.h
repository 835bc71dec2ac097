// Picture buttons: the base CCommand and its five command groups.
#pragma once

#include "shell/message_window.h"

// One picture button. x and y are the centre of the picture, and width and height its size before
// scaling, so the box on screen is width * scale by height * scale around that point.
struct Button {
    int image;
    int x;
    int y;
    int width;
    int height;
    double scale;
    int alpha;
    const char* helpText;
};

class CCommand {
public:
    CMessageWindow helpWindow;
    // Each group has the same five slots and may fill fewer. The n passed to Draw says how many
    // are in use: the strategy screen draws four of MyCommand, two of EnemyCommand and one of
    // TurnEndCommand. It must not exceed 5.
    Button buttons[5];

    virtual void Init() = 0;
    virtual void Reserved1() {}
    virtual void Reserved2() {}

    void ShowHelp(int i, int textHeight);
    void GetButtonRect(double* left, double* top, double* right, double* bottom, int i);
    void Draw(int n);
};

class CMyCommand : public CCommand {
public:
    void Init() override;
    void Update(int n);
    void Execute(int i);
};

class CEnemyCommand : public CCommand {
public:
    void Init() override;
    void Update(int n);
    void Execute(int i);
};

class CBattleCommand : public CCommand {
public:
    void Init() override;
    void Update(int n);
    void Execute(int i);
};

class CJudgeToNakama : public CCommand {
public:
    void Init() override;
    bool Update(int n, int general);
    bool Choose(int i, int general);
};

class CTurnEndCommand : public CCommand {
public:
    void Init() override;
    void Update(int n);
    void Execute(int i);
};

// CStrategy::Run updates MyCommand, EnemyCommand and TurnEndCommand only on the player's turn but
// draws them every frame.
extern CMyCommand MyCommand;
extern CEnemyCommand EnemyCommand;
extern CBattleCommand BattleCommand;
extern CJudgeToNakama JudgeToNakama;
extern CTurnEndCommand TurnEndCommand;
