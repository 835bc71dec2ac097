// The battle scene: one real-time fight of the player's general against an
// enemy general, with its time-limit sun and its HUD.
#pragma once

#include "shell/helpers.h"

class CSun {
public:
    double x;
    double y;
    // Pixels per frame; at the -0.3 set by Init, the way from 800 to -32 takes about 2774 updates.
    double dx;
    int image;

    CSun() {}
    ~CSun() {}
    void Load();
    void Init();
    void Update();
    void Move();
    bool IsTimeUp() const;
    void Draw();
};

class CBattle {
public:
    CSun sun;
    int background;
    unsigned char resultWritten;
    // Set by JudgeRecruit at the end of the deciding frame, so it takes effect from the next one.
    unsigned char battleOver;
    unsigned char keys[256];

    CBattle() {}
    ~CBattle() {}
    void Run(int playerGeneral, int playerCountry, int enemyGeneral, int enemyCountry);
    void Init(int playerGeneral, int playerCountry, int enemyGeneral, int enemyCountry);
    void Draw();
    bool CheckEnd(int playerGeneral, int playerCountry, int enemyGeneral, int enemyCountry);
    void WriteBackResult(int playerGeneral, int playerCountry, int enemyGeneral, int enemyCountry);
    bool JudgeRecruit(int enemyGeneral);
};

class CBattleHud {
public:
    // In the order of HudPictures; Draw takes the height of its numbers from entries 0, 1 and 2,
    // so the order matters.
    Sprite sprites[4];

    CBattleHud() {}
    ~CBattleHud() {}
    void Init();
    void Draw();
};

extern CBattle BattleScene;
extern CBattleHud BattleHud;
